/*
 * Sets up the resource search paths, runs the loading step and then hands over to the title view.
 * Message 1 reaches onMsg, which calls loadResource and so raises m_bLoaded. The next doRun sees
 * that flag, raises m_bLoadingEnded, adds the guide view and sends the title view its command.
 * Neither flag is lowered here, so the hand-over happens once per object. Separately, static
 * functions build the armature list, in which the position of an entry decides its atlas.
 */
#include "GameData/GameLogic.h"

#include "GameData/GameModel.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrameCache.h"

namespace {

constexpr int kMsgStartLoading = 1;
constexpr int kMsgPayment = 128;
constexpr int kGuideZOrder = 16;

// Folders of the packaged resources, searched after the roots themselves.
const char* const kSearchFolders[] = {"fonts/",        "sound.bundle/",  "map.bundle/",   "battle_bg.bundle/",
                                      "mapui.bundle/", "Images.bundle/", "guide.bundle/", "lng.bundle/"};

const char* const kItemAtlasPicture = "play_ani.bundle/ani_item.png";
const char* const kItemAtlasSheet = "play_ani.bundle/ani_item.plist";
const char* const kEffectAtlasPicture = "play_ani.bundle/ani_fx_1.png";
const char* const kEffectAtlasSheet = "play_ani.bundle/ani_fx_1.plist";
const char* const kMapAtlasPicture = "mapui.bundle/map_ani.png";
const char* const kMapAtlasSheet = "mapui.bundle/map_ani.plist";

// The two effects always listed after the numbered ones, and how many
// "play_fx_ex_%d" follow them.
const int kFixedEffects[] = {25, 26};
constexpr int kExtraEffects = 6;

// prefix, the number in decimal, suffix.
std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

}  // namespace

GameLogic* GameLogic::csp_instance = nullptr;

GameLogic::GameLogic() {
    csp_instance = this;
    auto* files = eng::FileUtils::getInstance();
    for (const char* folder : kSearchFolders) {
        files->addSearchPath(folder);
    }
    // Downloaded tables and files the game writes are searched last.
    files->addSearchPath(Vesk_IO::file_get_cfgPath(""));
    files->addSearchPath(Vesk_IO::file_get_tmpPath(""));
    Vesk_IO::dir_create_writeDir("game_tmp");
}

GameLogic::~GameLogic() {
    // An object created later has already taken the pointer over, so only the current holder may
    // clear it.
    if (csp_instance == this) {
        csp_instance = nullptr;
    }
}

// The order of the loops is part of the result, because atlasFor tells the groups apart by index
// alone. With 3 piece, 2 effect and 4 map animations, playCount is 3 and effectCount is 2 + 2 + 6
// = 10, so indexes 0 to 2 are pieces, 3 to 12 effects and 13 to 16 maps.
std::vector<std::string> GameLogic::makeArmatureNames(const GameModel& model, int& playCount, int& effectCount) {
    std::vector<std::string> names;
    playCount = 0;
    effectCount = 0;
    for (int n = 1; n <= model.m_nAniItemCount; ++n) {
        names.push_back(numbered("play_ani.bundle/play_ani_", n, ".ExportJson"));
        ++playCount;
    }
    for (int n = 1; n <= model.m_nEffectItemCount; ++n) {
        names.push_back(numbered("play_ani.bundle/play_fx_", n, ".ExportJson"));
        ++effectCount;
    }
    // These count as effects too: leaving them out of effectCount would push the last effects onto
    // the map atlas.
    for (const int n : kFixedEffects) {
        names.push_back(numbered("play_ani.bundle/play_fx_", n, ".ExportJson"));
        ++effectCount;
    }
    for (int n = 1; n <= kExtraEffects; ++n) {
        names.push_back(numbered("play_ani.bundle/play_fx_ex_", n, ".ExportJson"));
        ++effectCount;
    }
    // Map animations need no count of their own, since atlasFor treats whatever follows the
    // effects as a map entry.
    for (int n = 1; n <= model.m_nBgAniItemCount; ++n) {
        names.push_back(numbered("mapui.bundle/map_ani", n, ".ExportJson"));
    }
    return names;
}

GameLogic::ArmatureFile GameLogic::atlasFor(const std::string& file, size_t index, int playCount, int effectCount) {
    const auto plays = static_cast<size_t>(playCount);
    if (index < plays) {
        return {file, kItemAtlasPicture, kItemAtlasSheet};
    }
    // The bound is the sum of both counts: with 3 and 10, index 12 is the last effect and 13 the
    // first map animation.
    if (index < plays + static_cast<size_t>(effectCount)) {
        return {file, kEffectAtlasPicture, kEffectAtlasSheet};
    }
    return {file, kMapAtlasPicture, kMapAtlasSheet};
}

std::vector<GameLogic::ArmatureFile> GameLogic::getArmatureList(const GameModel& model) {
    int playCount = 0;
    int effectCount = 0;
    const std::vector<std::string> names = makeArmatureNames(model, playCount, effectCount);
    std::vector<ArmatureFile> list;
    for (size_t i = 0; i < names.size(); ++i) {
        list.push_back(atlasFor(names[i], i, playCount, effectCount));
    }
    return list;
}

// Neither the constructor nor loadResource calls this, so the caller decides when the table is
// filled.
void GameLogic::loadJewelFxConfigure() { m_jewelFx.load("jewel_fx.txt"); }

std::vector<int> GameLogic::getJewelFxPoints(int key) const { return m_jewelFx.getPoints(key); }

void GameLogic::onPause() {}

void GameLogic::onResume() {}

void GameLogic::onMsg(Vesk_Message* message) {
    if (message == nullptr) {
        return;
    }
    if (message->m_nID == kMsgStartLoading) {
        loadResource();
    } else if (message->m_nID == kMsgPayment && message->m_nSubID == 1) {
        doPayResult(message);
    }
}

void GameLogic::loadResource() {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    if (model != nullptr) {
        // The result is not checked, so a missing or malformed configuration file does not stop
        // the loading step.
        model->onLoadCfg(model->m_sGameCfg);
        model->onSwitchLangeuage(model->getLocalLang());
        // The language's own pictures (titles and labels drawn as images).
        const std::string sheet = model->getLanguageResPath("img", model->getLocalLang(), true);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    }
    // Set even without an application or model, because doRun waits for this flag before it ends
    // the loading.
    m_bLoaded = true;
}

void GameLogic::doRun(float /*dt*/) {
    if (!m_bLoaded || m_bLoadingEnded) {
        return;
    }
    // Raised before the views are touched, so the block runs a single time even when the guide or
    // the title view is not there.
    m_bLoadingEnded = true;
    Vesk_App* app = Vesk_App::getInstance();
    Vesk_GameLayer* root = app != nullptr ? app->getGameLayer() : nullptr;
    Abs_Vesk_UI_View* guide = Vesk_Mgr_DynamicView::createView("GuideScene", "");
    if (guide != nullptr && root != nullptr) {
        root->addChild(guide, kGuideZOrder);
    }
    if (Abs_Vesk_UI_View* title = Vesk_Mgr_DynamicView::getViewWithViewType("GameView_MainMenu")) {
        title->doCommand("end_loading", {});
    }
}

void GameLogic::doPayResult(Vesk_Message* /*message*/) {}

// The same name that doRun looks up to send "end_loading"; change both together.
std::string GameLogic::getFristViewName() const { return "GameView_MainMenu"; }

std::string GameLogic::getFristViewParameters() const { return "loading"; }
