/*
 * Turns each numbered text message from the platform side into calls on the game.
 * plat_onMessageFromPlat reads the id and handles login, friends, invitations, purchases and the
 * device id; the remaining ids go on to plat_msg_to_game, which stores application data, posts
 * notifications or passes the answer to the ad and system services. A failed login, friends or
 * invite answer still reaches its game_ callback, whereas a JSON payload that does not parse is
 * dropped silently. No state is kept here: it goes to the bridge in PlatMsg, to Vesk_App or to the
 * ad service.
 */
#include "Platform/PlatDispatch.h"

#include <vector>

#include <rapidjson/document.h>

#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Plat.h"
#include "Vesk/Vesk_Plat_Ad.h"
#include "net/AndroidLog.h"
#include "net/JavaMessageRouter.h"

namespace {

const char* const kLogTag = "plat";
const char* const kListSeparator = "@_@";

void s_log(const char* line) { ENG_ANDROID_LOGD(kLogTag, "%s", line); }

std::vector<std::string> s_split(const std::string& payload, const char* separator) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(payload, pieces, separator);
    return pieces;
}

// A payload that parses replaces all seven fields together: a key it lacks empties its field
// instead of keeping the earlier value. Without an app instance the payload is dropped.
void s_storeAppInfo(const std::string& payload) {
    rapidjson::Document document;
    if (!Vesk_Helper::json_readFromString(payload, document) || !document.IsObject()) {
        return;
    }
    Vesk_App* app = Vesk_App::getInstance();
    if (app == nullptr) {
        return;
    }
    const auto text = [&document](const char* key) { return Vesk_Helper::json_readString(document, key, ""); };
    app->m_appInfo.m_sVersion = text("version");
    app->m_appInfo.m_sAppName = text("app_name");
    app->m_deviceInfo.m_sOsVersion = text("phoneVersion");
    app->m_deviceInfo.m_sDeviceName = text("deviceName");
    app->m_deviceInfo.m_sDeviceModel = text("phoneModel");
    app->m_appInfo.m_sChannel = text("app_channel");
    app->m_appInfo.m_sDownloadUrl = text("app_dl_url");
}

void s_postDeferred(const char* name, const std::string& payload) {
    Vesk_App* app = Vesk_App::getInstance();
    if (app != nullptr) {
        app->postNotify(name, payload, false);
    }
}

// The text member `key` of an object, when there is one.
bool s_textMember(const rapidjson::Value& object, const char* key, std::string* out) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return false;
    }
    // Copied by length, so a text with a NUL character inside is kept whole.
    out->assign(found->value.GetString(), found->value.GetStringLength());
    return true;
}

bool s_parseObject(const std::string& payload, rapidjson::Document& document) {
    return Vesk_Helper::json_readFromString(payload, document) && document.IsObject();
}

// Needs a text "plat" and some "isReady" member. An isReady that is no JSON boolean, such as 1 or
// "true", counts as not ready. The status is stored either way, but only a ready ad posts the
// notification.
void s_adReady(const std::string& payload) {
    rapidjson::Document document;
    std::string plat;
    if (!s_parseObject(payload, document) || !s_textMember(document, "plat", &plat) || !document.HasMember("isReady")) {
        return;
    }
    const bool ready = document["isReady"].IsBool() && document["isReady"].GetBool();
    Vesk_Plat_Ad::setAdReadyStatus(0, plat, ready);
    if (ready) {
        s_postDeferred("mac_notify_ad_ready", plat);
    }
}

// "func" and "ret" are only checked for presence; the listener gets the whole payload and has to
// parse it again.
void s_google(const std::string& payload) {
    rapidjson::Document document;
    if (s_parseObject(payload, document) && document.HasMember("func") && document.HasMember("ret")) {
        s_postDeferred("mac_notify_Google_Plus", payload);
    }
}

void s_systemService(const std::string& payload) {
    rapidjson::Document document;
    std::string func;
    if (s_parseObject(payload, document) && s_textMember(document, "func", &func)) {
        Vesk_Plat::callback_system_service(func, payload);
    }
}

// 33: "0", or id "@_@" name "@_@" picture URL. Anything without the three
// pieces is a failed login: the user record is emptied and the callback
// gets no user.
void s_login(const std::string& payload) {
    const std::vector<std::string> pieces = s_split(payload, kListSeparator);
    if (payload == "0" || pieces.size() < 3) {
        s_log("fb is login false");
        plat_clearUserData();
        game_LoginCallBack(false, nullptr);
        return;
    }
    s_log("fb is login true");
    // Stored before the callback runs, because the callback gets a pointer to the bridge's own
    // record, not to this temporary.
    plat_setUserData(SocialUserData(pieces[0], pieces[1], pieces[2]));
    game_LoginCallBack(true, plat_GetUserData(SDKManager::kService));
}

// 35 and 36: whole triples id, name, picture URL; no separator at all is
// a failure.
void s_friends(const std::string& payload, bool invitable) {
    const std::vector<std::string> pieces = s_split(payload, kListSeparator);
    std::vector<SocialUserData*> friends;
    if (pieces.size() == 1) {
        game_GetFriendListCallBack(false, invitable, friends);
        return;
    }
    // A leftover of one or two pieces is dropped: with 7 pieces, i takes 0 and 3, and at 6 the
    // test 9 <= 7 ends the loop. Two pieces alone are thus a success with an empty list.
    for (size_t i = 0; i + 3 <= pieces.size(); i += 3) {
        friends.push_back(new SocialUserData(pieces[i], pieces[i + 1], pieces[i + 2]));
    }
    // The records were made with new and now belong to the receiver, which must delete them.
    game_GetFriendListCallBack(true, invitable, friends);
}

// 37: "0", or a ","-joined list whose first piece is dropped.
void s_invited(const std::string& payload) {
    std::vector<std::string> ids;
    if (payload != "0") {
        ids = s_split(payload, ",");
        ids.erase(ids.begin());
    }
    // Success means that an id is left: "1,5,8" gives 5 and 8, while "1" alone leaves nothing and
    // is reported as a failure, like "0".
    game_InviteFriendCallBack(!ids.empty(), ids);
}

}  // namespace

void plat_onMessageFromPlat(const std::string& idText, const std::string& payload) {
    // A text without a number gives 0, which no case in either switch takes, so the message is
    // ignored.
    const int id = plat_parseMessageId(idText);
    switch (id) {
    case 14:
        break;
    case 16:
        // The first character is the result and the rest is the text: "0abc" gives true and "abc",
        // "1abc" gives false and "abc". The empty payload is tested first, since substr(1) would
        // throw on it; it counts as a failure.
        game_buyCoins(!payload.empty() && payload[0] == '0', payload.empty() ? payload : payload.substr(1));
        break;
    case 17:
    // 17 reports a verified payment and 18 a failed one; the payload goes on unchanged.
    case 18:
        game_verifyPayCoins(id == 17, payload);
        break;
    case 32:
        // Only exactly "1" sets the flag; any other payload clears it.
        plat_setAuthorized(payload == "1");
        s_log(payload == "1" ? "fb is login" : "fb is logout");
        break;
    case 33:
        s_login(payload);
        break;
    case 35:
    case 36:
        s_friends(payload, id == 36);
        break;
    case 37:
        s_invited(payload);
        break;
    case 100:
        plat_setUUID(payload);
        break;
    default:
        plat_msg_to_game(id, payload);
        break;
    }
}

void plat_msg_to_game(int id, const std::string& payload) {
    switch (id) {
    case 1:
        s_storeAppInfo(payload);
        break;
    case 38:
        s_postDeferred("mac_notify_Facebook_Like", payload);
        break;
    case 39:
        s_postDeferred("mac_notify_Facebook_Share", payload);
        break;
    case 41:
        s_postDeferred("mac_notify_ad_receive", payload);
        break;
    case 42:
        s_adReady(payload);
        break;
    case 50:
        s_google(payload);
        break;
    case 90:
        s_systemService(payload);
        break;
    default:
        break;
    }
}

void plat_installMessageHandler() { eng::JavaMessageRouter::setHandler(plat_onMessageFromPlat); }

void plat_removeMessageHandler() { eng::JavaMessageRouter::setHandler(nullptr); }
