/*
 * Loads the game's resources at start-up and opens the first real view when they are ready. A
 * start message runs loadResource, which seeds and reads the configuration, queues armatures and
 * pictures for asynchronous loading, reads the level table and starts the player data. The
 * callbacks advance counters that doRun compares with the requested lists on later ticks; once
 * they agree, endLoading adds the tutorial overlay and moves on. The view to open and the
 * overlay's factory are file-level state, so they are not tied to one GameLogic object.
 */
#include "GameLogic/GameLogic.h"

#include <chrono>
#include <utility>

#include "GameData/GameData.h"
#include "GameData/talkData.h"
#include "GameLogic/GameModel.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

constexpr int kMsgStartLoading = 1;
// Acted on only together with sub-ID 1.
constexpr int kMsgPayment = 128;
constexpr int kGuideZOrder = 16;
constexpr float kTitleDelay = 1.0f;

// Folders of the packaged resources, searched after the roots themselves.
const char* const kSearchFolders[] = {"fonts/",        "sound.bundle/",  "map.bundle/",   "battle_bg.bundle/",
                                      "mapui.bundle/", "Images.bundle/", "guide.bundle/", "lng.bundle/"};

// The three armature groups have one atlas each, a picture with its sheet; atlasFor chooses among
// them by list position.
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

// The sound effects preloaded: "fx_1" to "fx_51" but 43 and 44, then
// "fx_1001" to "fx_1007".
constexpr int kLastEffect = 51;
const int kSkippedEffects[] = {43, 44};
constexpr int kFirstExtraEffect = 1001;
constexpr int kLastExtraEffect = 1007;

// The picture sheets loaded at start-up, and their picture suffix.
const char* const kStartSheets[] = {"ui01", "ui02"};
const char* const kSheetSuffix = ".png";

// Taken when the library's statics are made, as the process starts.
std::chrono::steady_clock::time_point s_startupBegin = std::chrono::steady_clock::now();
// Stays at -1 until endLoading has measured the time.
double s_startupMilliseconds = -1.0;

// An empty name means the title screen; the parameter and the callback below are used only with a
// name.
std::string s_viewAfterLoading;
std::string s_viewAfterLoadingParameter;
std::function<void()> s_beforeViewAfterLoading;
GameLogic::GuideOverlayFactory s_guideOverlayFactory;

// prefix, the number in decimal, suffix.
std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// Each start-up step logs the time in milliseconds and its name.
void traceTime(const char* step) {
    ENG_LOG("trace time: %ld %s", static_cast<long>(Vesk_Helper::time_getCurrentTime()), step);
}

// The order of the groups is a contract with atlasFor, which knows a file's group only by its
// index: item armatures, then effects, then maps. With aniCount 2 and effectCount 3, playCount is
// 2 and effectListed is 3 + 2 + 6 = 11, as the fixed and extra effects count too.
std::vector<std::string> armatureNames(int aniCount, int effectCount, int mapCount, int& playCount, int& effectListed) {
    std::vector<std::string> names;
    playCount = 0;
    effectListed = 0;
    for (int n = 1; n <= aniCount; ++n) {
        names.push_back(numbered("play_ani.bundle/play_ani_", n, ".ExportJson"));
        ++playCount;
    }
    for (int n = 1; n <= effectCount; ++n) {
        names.push_back(numbered("play_ani.bundle/play_fx_", n, ".ExportJson"));
        ++effectListed;
    }
    for (const int n : kFixedEffects) {
        names.push_back(numbered("play_ani.bundle/play_fx_", n, ".ExportJson"));
        ++effectListed;
    }
    for (int n = 1; n <= kExtraEffects; ++n) {
        names.push_back(numbered("play_ani.bundle/play_fx_ex_", n, ".ExportJson"));
        ++effectListed;
    }
    // Map armatures are not counted, since whatever follows the first two groups belongs to them.
    for (int n = 1; n <= mapCount; ++n) {
        names.push_back(numbered("mapui.bundle/map_ani", n, ".ExportJson"));
    }
    return names;
}

bool isSkippedEffect(int n) {
    for (const int skipped : kSkippedEffects) {
        if (n == skipped) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameLogic* GameLogic::csp_instance = nullptr;

// The search folders are added here, before loadResource runs, because it asks for files such as
// "map_1.jpg" by bare name.
GameLogic::GameLogic() {
    csp_instance = this;
    LevelPointTable::setCurrent(&m_levelPoints);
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
    // Dropped first, so that the weak pointers held by pending load callbacks expire and those
    // callbacks no longer touch this object.
    m_pAlive.reset();
    m_vMapBgSprites.clear();
    // A newer object may have taken over the pointer; then it is left alone.
    if (csp_instance == this) {
        csp_instance = nullptr;
    }
    // The armature manager is shared, and an object that never ran a tick leaves it in place.
    if (!m_bFirstTick) {
        eng::ArmatureDataManager::destroyInstance();
    }
}

// Wraps a member function for the asynchronous loaders, which can call back after this object is
// gone. The wrapper holds a weak pointer to m_pAlive and uses "this" only while that has not
// expired. The test and the call are separate steps, so callbacks and destruction must happen on
// the same thread.
template <class Arg>
std::function<void(Arg)> GameLogic::whileAlive(void (GameLogic::*callback)(Arg)) {
    std::weak_ptr<bool> alive = m_pAlive;
    return [this, alive, callback](Arg value) {
        if (!alive.expired()) {
            (this->*callback)(value);
        }
    };
}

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

void GameLogic::doPayResult(Vesk_Message* /*message*/) {}

// With another view requested, both this name and its parameter are empty; otherwise the title is
// named with the parameter "loading", and endLoading later tells it that loading is over.
std::string GameLogic::getFristViewName() const {
    return s_viewAfterLoading.empty() ? "GameView_MainMenu" : std::string();
}

std::string GameLogic::getFristViewParameters() const { return s_viewAfterLoading.empty() ? "loading" : std::string(); }

// An empty name resets all three values, so no old parameter or callback survives a return to the
// title. The values are read again in endLoading and have to be set before then.
void GameLogic::setViewAfterLoading(const std::string& name, const std::string& parameter,
                                    std::function<void()> beforeOpening) {
    s_viewAfterLoading = name;
    s_viewAfterLoadingParameter = name.empty() ? std::string() : parameter;
    s_beforeViewAfterLoading = name.empty() ? std::function<void()>() : std::move(beforeOpening);
}

// Must be set before loading ends, since endLoading asks for the overlay once; without a factory
// no overlay is made.
void GameLogic::setGuideOverlayFactory(GuideOverlayFactory factory) { s_guideOverlayFactory = std::move(factory); }

// The order matters: files are seeded before they are read, the model's configuration is loaded
// before its counts are used, and the loading flag is raised only after the lists are filled.
// Without an app or a model it goes on with default counts and skips what needs them.
void GameLogic::loadResource() {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    const std::string cfgName = model != nullptr ? model->m_sGameCfg : std::string("game.cfg");

    // A first start has no "game_cfg/" yet: the packaged tables go there
    // first (a sound file already there, perhaps from a resource update,
    // stays; a damaged one is kept aside and seeded again).
    std::vector<std::string> seeded = Vesk_ConfigSeeder::defaultFiles();
    // A model with its own configuration file has that file seeded as well.
    if (cfgName != "game.cfg") {
        seeded.push_back(cfgName);
    }
    Vesk_ConfigSeeder::seed(seeded);

    traceTime("loadResource");
    if (model != nullptr) {
        model->onLoadCfg(cfgName);
        model->onSwitchLangeuage(model->getLocalLang());
    }

    // The cast gives null for a missing model as well as for one of another type; both lead to the
    // default armature counts and a single map picture.
    const auto* config = dynamic_cast<const GameModel*>(model);
    m_vArmatureNames.clear();
    // Either branch also sets m_nPlayAniCount and m_nEffectAniCount, which loadArmature needs to
    // pick the atlases.
    const std::vector<std::string> armatures =
        config != nullptr ? makeArmatureNames(*config, m_nPlayAniCount, m_nEffectAniCount)
                          : armatureNames(GameModel::kDefaultAniItemCount, GameModel::kDefaultEffectItemCount,
                                          GameModel::kDefaultBgAniItemCount, m_nPlayAniCount, m_nEffectAniCount);
    loadArmature(armatures);

    std::vector<std::string> pictures;
    const int pictureCount = config != nullptr ? config->m_nMapCount : 1;
    // A map count of 3 requests "map_1.jpg" to "map_3.jpg".
    for (int n = 1; n <= pictureCount; ++n) {
        pictures.push_back(numbered("map_", n, ".jpg"));
    }
    loadRes_mapBGImg(pictures);
    loadRes_plist(std::vector<std::string>(std::begin(kStartSheets), std::end(kStartSheets)), kSheetSuffix);

    if (model != nullptr) {
        // The language's own pictures (titles and labels drawn as images).
        const std::string sheet = model->getLanguageResPath("img", model->getLocalLang(), true);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    }

    std::vector<std::string> effects;
    // The two loops give 49 and 7 names, 56 effects in all. They are not among the things
    // isEverythingLoaded waits for.
    for (int n = 1; n <= kLastEffect; ++n) {
        if (!isSkippedEffect(n)) {
            effects.push_back(numbered("fx_", n, ""));
        }
    }
    for (int n = kFirstExtraEffect; n <= kLastExtraEffect; ++n) {
        effects.push_back(numbered("fx_", n, ""));
    }
    for (const std::string& effect : effects) {
        if (app != nullptr) {
            app->effect_preload(effect);
        }
        ENG_LOG("load effect success : %s", effect.c_str());
    }

    loadLevelXml("pet_map.xml");
    // Until this is set, doRun ignores isEverythingLoaded, which would be true for lists that are
    // still empty and would end loading before it began.
    m_bLoading = true;
    loadJewelFxConfigure();
    talkData::getInstance()->startAccount();
    // Comes after seeding and the level table. It loads the local player record and sends the
    // login, but loading does not wait for the reply.
    GameData::getInstance()->InitGameData();
    traceTime("loadResource");
}

// Shared by loadResource and getArmatureList, so both get the same names in the same order.
std::vector<std::string> GameLogic::makeArmatureNames(const GameModel& model, int& playCount, int& effectCount) {
    return armatureNames(model.m_nAniItemCount, model.m_nEffectItemCount, model.m_nBgAniItemCount, playCount,
                         effectCount);
}

// The index decides, not the file name. With playCount 2 and effectCount 11, indexes 0 and 1 use
// the item atlas, 2 to 12 the effect atlas, and 13 onwards the map atlas.
GameLogic::ArmatureFile GameLogic::atlasFor(const std::string& file, size_t index, int playCount, int effectCount) {
    const auto plays = static_cast<size_t>(playCount);
    if (index < plays) {
        return {file, kItemAtlasPicture, kItemAtlasSheet};
    }
    if (index < plays + static_cast<size_t>(effectCount)) {
        return {file, kEffectAtlasPicture, kEffectAtlasSheet};
    }
    return {file, kMapAtlasPicture, kMapAtlasSheet};
}

// Works with local counts and loads nothing, so it can be called without disturbing a load in
// progress.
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

// Relies on the two group counts matching this list, so they have to be set first. The names are
// stored before the first request because the callback reads their number.
void GameLogic::loadArmature(const std::vector<std::string>& files) {
    traceTime("loadArmature");
    m_vArmatureNames = files;
    auto* armatures = eng::ArmatureDataManager::getInstance();
    for (size_t i = 0; i < files.size(); ++i) {
        const ArmatureFile entry = atlasFor(files[i], i, m_nPlayAniCount, m_nEffectAniCount);
        armatures->addArmatureFileInfoAsync(entry.atlasPicture, entry.atlasSheet, entry.file,
                                            whileAlive(&GameLogic::armature_loaded));
    }
}

void GameLogic::armature_loaded(float progress) {
    // Progress below 1 is ignored, and reaching it marks the whole list as loaded at once; the
    // picture callbacks count their calls instead.
    if (progress >= 1.0f) {
        m_nArmatureLoaded = static_cast<int>(m_vArmatureNames.size());
        traceTime("armature_loaded");
    }
}

bool GameLogic::loadRes_mapBGImg(const std::vector<std::string>& pictures) {
    traceTime("loadRes_mapBGImg");
    // The counter and the names are set before any request, as the callback compares the two. An
    // empty list gets no callback and counts as loaded, 0 against 0.
    m_nMapBgLoaded = 0;
    m_vMapBgNames = pictures;
    for (const std::string& picture : pictures) {
        eng::TextureCache::getInstance()->addImageAsync(picture, whileAlive(&GameLogic::loadRes_mapBGImg_cb));
    }
    return true;
}

// Counts the call whatever texture it brings, so a null one still moves loading forward. The
// sprites are made on the last call, which puts them in list order rather than in order of
// arrival.
void GameLogic::loadRes_mapBGImg_cb(eng::Texture2D* /*texture*/) {
    ++m_nMapBgLoaded;
    if (m_nMapBgLoaded != static_cast<int>(m_vMapBgNames.size())) {
        return;
    }
    for (const std::string& picture : m_vMapBgNames) {
        // A picture that failed gives no sprite and is left out.
        if (eng::Sprite* sprite = eng::Sprite::create(picture)) {
            m_vMapBgSprites.pushBack(sprite);
        }
    }
    traceTime("loadRes_mapBGImg_cb");
}

bool GameLogic::loadRes_plist(const std::vector<std::string>& sheets, const std::string& suffix) {
    traceTime("loadRes_plist");
    m_nPlistLoaded = 0;
    m_vPlistNames = sheets;
    // Kept because the callback has to rebuild the picture names used in the requests.
    m_sPlistSuffix = suffix;
    for (const std::string& sheet : sheets) {
        eng::TextureCache::getInstance()->addImageAsync(sheet + suffix, whileAlive(&GameLogic::loadRes_plist_cb));
    }
    return true;
}

void GameLogic::loadRes_plist_cb(eng::Texture2D* /*texture*/) {
    ++m_nPlistLoaded;
    if (m_nPlistLoaded != static_cast<int>(m_vPlistNames.size())) {
        return;
    }
    // Waits until the last picture has been reported, then registers the frames of all the sheets
    // in one go: "ui01" pairs "ui01.plist" with "ui01.png".
    for (const std::string& sheet : m_vPlistNames) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + m_sPlistSuffix);
    }
    traceTime("loadRes_plist_cb");
}

void GameLogic::loadLevelXml(const std::string& fileName) { m_levelPoints.loadFile(fileName); }

LevelPoint* GameLogic::getLevelPoint(int levelId) const { return m_levelPoints.getLevelPoint(levelId); }

void GameLogic::loadJewelFxConfigure() { m_jewelFx.load("jewel_fx.txt"); }

std::vector<int> GameLogic::getJewelFxPoints(int key) const { return m_jewelFx.getPoints(key); }

// Compares what was reported with what was requested for armatures, map pictures and sheets. The
// level table must also hold as many points as its element count says; while the two differ,
// loading does not end.
bool GameLogic::isEverythingLoaded() const {
    return m_nArmatureLoaded == static_cast<int>(m_vArmatureNames.size()) &&
           m_nMapBgLoaded == static_cast<int>(m_vMapBgNames.size()) &&
           m_nPlistLoaded == static_cast<int>(m_vPlistNames.size()) &&
           m_levelPoints.getElementCount() == static_cast<int>(m_levelPoints.points().size());
}

void GameLogic::doRun(float /*dt*/) {
    // The first tick only clears the flag, so loading ends on the second tick at the earliest. The
    // destructor reads the same flag to learn whether a tick ever ran.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        return;
    }
    if (m_bLoading && isEverythingLoaded()) {
        endLoading();
    }
}

// Moves the start of the measurement from process start to now and discards an earlier result. A
// steady clock is used, so changes to the system time do not affect it.
void GameLogic::markStartupBegin() {
    s_startupBegin = std::chrono::steady_clock::now();
    s_startupMilliseconds = -1.0;
}

double GameLogic::getStartupMilliseconds() { return s_startupMilliseconds; }

void GameLogic::endLoading() {
    // Cleared before anything else, so that later ticks do not end loading a second time.
    m_bLoading = false;
    Vesk_App* app = Vesk_App::getInstance();
    Vesk_GameLayer* root = app != nullptr ? app->getGameLayer() : nullptr;
    // The tutorial overlay, hidden and not filtering touches until a guide runs.
    Abs_Vesk_UI_View* guide = s_guideOverlayFactory.create ? s_guideOverlayFactory.create("") : nullptr;
    if (guide != nullptr) {
        guide->setVisible(false);
        if (s_guideOverlayFactory.setTouchEnable) {
            s_guideOverlayFactory.setTouchEnable(guide, false);
        }
        if (root != nullptr) {
            root->addChild(guide, kGuideZOrder);
        }
    }
    // The title (or the view asked for) is told next.
    s_startupMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_startupBegin).count();
    ENG_LOG("start-up: %.0f ms to the end of loading", s_startupMilliseconds);
    if (app == nullptr) {
        return;
    }
    if (!s_viewAfterLoading.empty()) {
        // The callback runs just before the jump, so whatever it prepares is in place when the
        // view is requested.
        if (s_beforeViewAfterLoading) {
            s_beforeViewAfterLoading();
        }
        app->jumpView(s_viewAfterLoading, s_viewAfterLoadingParameter, 0.0f);
    } else if (Abs_Vesk_UI_View* title = Vesk_Mgr_DynamicView::getViewWithViewType("GameView_MainMenu")) {
        // A title that is already open is told to continue rather than opened again; if there is
        // none, it is opened after a delay of one second.
        title->doCommand("end_loading", {});
    } else {
        app->jumpView("GameView_MainMenu", "", kTitleDelay);
    }
}
