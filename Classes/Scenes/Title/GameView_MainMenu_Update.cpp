// The title's chain in loading mode, once per start: the configuration
// folder, the backend host check, "getVersion", the forced-update prompt,
// the unpack of a package fetched on an earlier start (phase 1), and the
// hand-over to the start-up logic with the fetch of the next package in the
// background (phase 2).

#include <memory>

#include <rapidjson/document.h>

#include "GameData/GameData.h"
#include "GameLogic/GameModel.h"
#include "Platform/NetManager.h"
#include "Platform/PlatJsonWriter.h"
#include "Scenes/Title/GameAssetsManager.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Plat.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "ui/ImageView.h"

namespace {

const char* const kHostLookup = "getIpByHostname";
const char* const kVersionFunction = "getVersion";
// The host resolved.
constexpr int kHostFound = 0;

// The existence check, the removal, the creation and the update manager all use this one string,
// so they stay on the same folder.
std::string configFolder() { return eng::FileUtils::withTrailingSlash(Vesk_IO::file_get_cfgPath("")); }

// The object member, or null when it is missing or no object.
const rapidjson::Value* objectMember(const rapidjson::Value& object, const char* key) {
    // RapidJSON's FindMember may only be called on an object; a reply that is an array or a number
    // stops here.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsObject() ? &found->value : nullptr;
}

// The caller must pass an object, as the type is not checked here. The callers below take theirs
// from objectMember, which guarantees it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// An integer member into `field`; a member of another type leaves it.
void takeInt(const rapidjson::Value& object, const char* key, int& field) {
    const rapidjson::Value* value = member(object, key);
    // IsInt accepts only whole numbers that fit an int: 1 is taken, while "1", 1.5 and true leave
    // the field as it was.
    if (value != nullptr && value->IsInt()) {
        field = value->GetInt();
    }
}

bool isHttps(const std::string& url) {
    static const char kScheme[] = "https://";
    if (url.size() <= sizeof kScheme - 1) {
        return false;
    }
    for (size_t i = 0; i < sizeof kScheme - 1; ++i) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

// The "url" of an address member of the reply; empty when the member is no
// object, has no text "url", or names no https address (one log line).
std::string addressOf(const rapidjson::Value& reply, const char* key, const std::string& kept) {
    const rapidjson::Value* object = objectMember(reply, key);
    // A missing member and one that is no object both arrive here as null and keep the former
    // address; only an object that is present can replace or empty it.
    if (object == nullptr) {
        return kept;
    }
    std::string url = Vesk_Helper::json_readString(*object, "url", "");
    if (!url.empty() && !isHttps(url)) {
        ENG_LOG_WARN("getVersion reply: %s.url is not an https address, ignored", key);
        return std::string();
    }
    return url;
}

}  // namespace

// First step of the chain; each later step is started by the answer to the one before. A missing
// configuration folder is set up anew before anything is asked of the network.
void GameView_MainMenu::doUpdateRes() {
    if (!eng::FileUtils::getInstance()->isDirectoryExist(configFolder())) {
        reset();
    }
    // The token is held weakly, since a strong copy inside the callback would itself keep it from
    // expiring. It is tested before the captured pointer is used.
    const std::weak_ptr<const void> alive = getLifeToken();
    Vesk_Plat::setCallback_system_service([this, alive](const std::string& function, const std::string& payload) {
        if (!alive.expired()) {
            testHostName(function, payload);
        }
    });
    Vesk_Plat::os_system_service_getIpByHostname(NetManager::getInstance()->getServerHostName());
}

// Leaves an empty folder and an empty stored version. The folder has to exist again at the end, or
// the check in doUpdateRes would reset on the next start too.
void GameView_MainMenu::reset() {
    Vesk_IO::dir_remove_writeDir(configFolder());
    GameAssetsManager* manager = getAssetsManager();
    // Comes after getAssetsManager, which may fill in the model's version when it creates the
    // manager; this clears that one as well.
    manager->setVersion("");
    eng::UserDefault::getInstance()->flush();
    Vesk_IO::dir_create_writeDir(configFolder());
}

int GameView_MainMenu::hostLookupCode(const std::string& function, const std::string& payload) {
    // Starting at 1 makes every odd answer a failure: {"info":{"code":0}} gives 0, but a code sent
    // as "0", a missing "info" or unreadable text leaves 1.
    int result = 1;
    if (function == kHostLookup) {
        rapidjson::Document answer;
        if (Vesk_Helper::json_readFromString(payload, answer)) {
            if (const rapidjson::Value* info = objectMember(answer, "info")) {
                takeInt(*info, "code", result);
            }
        }
    }
    return result;
}

void GameView_MainMenu::testHostName(const std::string& function, const std::string& payload) {
    if (hostLookupCode(function, payload) != kHostFound) {
        // An unresolved host takes the same path as a failed request, so the bar still moves on
        // and the start-up logic still gets its message.
        onRet_getRemoteURL(false, "");
        return;
    }
    PlatJsonWriter body;
    body.beginObject().textMember("platform", Vesk_App::getInstance()->m_appInfo.m_sChannel).endObject();
    const std::weak_ptr<const void> alive = getLifeToken();
    NetManager::getInstance()->httpSend(kVersionFunction, body.str(), [this, alive](bool ok, const std::string& reply) {
        if (!alive.expired()) {
            onRet_getRemoteURL(ok, reply);
        }
    });
}

// Ends in one of three ways: doNextLogic with Result_Failed, the update prompt, or the unpacking,
// whose outcome comes back through onError or onSuccess.
void GameView_MainMenu::onRet_getRemoteURL(bool ok, const std::string& body) {
    if (m_pLoadingBar != nullptr) {
        updateLoadingBarProgress(kReplyTarget, true);
    }
    ENG_LOG("%d -- %s", ok ? 1 : 0, body.c_str());
    if (!ok) {
        doNextLogic(Result_Failed);
        return;
    }
    readVersionReply(body, m_sConfigUrl, m_sZipUrl);

    GameData* data = GameData::getInstance();
    const float gameVersion = Vesk_Helper::string_atof(data->m_sGameVersion, 0.0f);
    const float appVersion = Vesk_Helper::string_atof(Vesk_App::getInstance()->m_appInfo.m_sVersion, 0.0f);
    // Both conditions are needed. With forceUpdate 1, a game version "1.3" and an app version
    // "1.2" the prompt opens; with equal versions the chain goes on. After the prompt doNextLogic
    // is not called, so the start-up logic gets no message and loading stops here.
    if (data->m_nForceUpdate != 0 && gameVersion > appVersion) {
        showUpdatePrompt();
        return;
    }
    if (m_sZipUrl.empty() || m_sConfigUrl.empty()) {
        doNextLogic(Result_Failed);
        return;
    }
    ENG_LOG("url: %s", m_sZipUrl.c_str());
    ENG_LOG("url: %s", m_sConfigUrl.c_str());
    GameAssetsManager* manager = getAssetsManager();
    // getAssetsManager sets the delegate only on a manager it creates, so an existing one needs it
    // here, before the unpacking that reports through it.
    manager->setDelegate(this);
    manager->update_doUncompress();
}

void GameView_MainMenu::readVersionReply(const std::string& body, std::string& configUrl, std::string& zipUrl) {
    rapidjson::Document reply;
    // An unreadable reply changes nothing. On a first run both addresses are then still empty,
    // which the caller turns into Result_Failed.
    if (!Vesk_Helper::json_readFromString(body, reply) || !reply.IsObject()) {
        return;
    }
    configUrl = addressOf(reply, "configPath", configUrl);
    zipUrl = addressOf(reply, "zipPath", zipUrl);
    GameData* data = GameData::getInstance();
    if (const rapidjson::Value* config = objectMember(reply, "gameConfig")) {
        const rapidjson::Value* version = member(*config, "gameVersion");
        // The version is taken only as text; a bare number such as 1.3 leaves the former value.
        if (version != nullptr && version->IsString()) {
            data->m_sGameVersion = Vesk_Helper::json_getString(*version, "");
        }
        takeInt(*config, "forceUpdate", data->m_nForceUpdate);
    }
    if (const rapidjson::Value* switches = objectMember(reply, "funSwitch")) {
        takeInt(*switches, "rateOpen", data->m_nRateOpen);
        takeInt(*switches, "shopOpen", data->m_nShopOpen);
    }
}

void GameView_MainMenu::showUpdatePrompt() {
    CustomAlert* box = CustomAlert::createMe("");
    if (box != nullptr) {
        // Keeps the box open after its button was tapped, so a player who comes back from the
        // download page still finds the prompt.
        box->m_bCloseOnButton = false;
        box->updateAlertView(
            GameHelper::getLanguageString("mainmenu", "new_version", ""),
            GameHelper::getLanguageString("mainmenu", "update_button", "Ok"),
            [](CustomAlert* /*box*/) { Vesk_Plat::showUrl(Vesk_App::getInstance()->m_appInfo.m_sDownloadUrl.c_str()); },
            "", nullptr);
        Vesk_App::getInstance()->getGameLayer()->addChild(box, kPromptZOrder);
    }
    if (m_pProgressPanel != nullptr) {
        m_pProgressPanel->setVisible(false);
    }
}

// The manager is shared and made on first use. An existing one is returned as it is, with its
// delegate, time-out and version untouched.
GameAssetsManager* GameView_MainMenu::getAssetsManager() {
    if (GameAssetsManager* made = GameAssetsManager::getInstance()) {
        return made;
    }
    GameAssetsManager* manager = GameAssetsManager::create(m_sZipUrl, m_sConfigUrl, configFolder());
    manager->setDelegate(this);
    manager->setConnectionTimeout(kConnectionTimeout);
    if (manager->getVersion().empty() && GameModel::csp_instance != nullptr) {
        // The installed resources count as the model's version.
        manager->setVersion(GameModel::csp_instance->m_sResVersion);
        eng::UserDefault::getInstance()->flush();
    }
    return manager;
}

// Each kind of error still leads to doNextLogic, so a failed update never holds up the start:
// Network sends 2, NoNewVersion 1, any other kind 0.
void GameView_MainMenu::onError(eng::ResourceUpdateError kind) {
    int result = Result_Nothing;
    if (kind == eng::ResourceUpdateError::Network) {
        ENG_LOG("net work eroor");
        result = Result_Failed;
    } else if (kind == eng::ResourceUpdateError::NoNewVersion) {
        ENG_LOG("no new version");
        result = Result_NoNewVersion;
    }
    doNextLogic(result);
}

// The percentage does not drive the loading bar, which moves only by the targets set in the chain
// and by "end_loading".
void GameView_MainMenu::onProgress(int /*percent*/) { ENG_LOG("onProgress"); }

void GameView_MainMenu::onSuccess() {
    ENG_LOG("onSuccess");
    doNextLogic(Result_Unpacked);
}

void GameView_MainMenu::doNextLogic(int result) {
    GameAssetsManager* manager = getAssetsManager();
    // Has to come after getAssetsManager, which makes this screen the delegate of a new manager,
    // and before the download starts. Otherwise the download's result would reach onError or
    // onSuccess and run this hand-over a second time.
    manager->setDelegate(nullptr);
    manager->update_doDownloading();
    if (m_pLoadingBar != nullptr) {
        updateLoadingBarProgress(kHandOverTarget, true);
    }
    Vesk_Message* message = Vesk_Message::create();
    // The message id is fixed at 1 and the result travels as the sub-id, for example 1 and -1
    // after a package was unpacked.
    message->setID(kLogicMessage, result);
    Vesk_App::getInstance()->postMsg(message);
}
