// The loading step of the logic object, headless on the manual clock: from
// the title screen's message 1 to "end_loading" on the sample pack, and the
// end of loading tick by tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BackendStandIn.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/TaskComponent.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "GameStateFixture.h"
#include "StandInLink.h"
#include "NetTestSupport.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "object/PoolManager.h"
#include "platform/UserDefault.h"
#include "render/ArmatureDataManager.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// What the end of loading switched on the overlay's touch filtering.
std::vector<std::string>& overlayTouchSwitches() {
    static std::vector<std::string> switches;
    return switches;
}

// A view that notes its creation and the commands it receives.
class JournalView : public Abs_Vesk_UI_View {
public:
    explicit JournalView(const std::string& /*parameter*/) {}
    static void registerAs(const std::string& name) {
        Vesk_Mgr_DynamicView::create(name, [name](const std::string& parameter) -> Abs_Vesk_UI_View* {
            JournalView* view = Vesk_Mgr_DynamicView::createMeFor<JournalView>(name, parameter);
            journal().push_back("create " + name + "(" + parameter + ")");
            return view;
        });
    }
    void doCommand(const std::string& command, const std::vector<std::string>& arguments) override {
        journal().push_back("command " + getViewType() + "(" + getParameter() + ") " + command + " " +
                            std::to_string(arguments.size()));
    }
};

class LoadingStepTest : public GameStateFixture {
protected:
    explicit LoadingStepTest(bool samplePack = true) : GameStateFixture(samplePack) {}

    void SetUp() override {
        GameStateFixture::SetUp();
        eng::MainThreadQueue::instance().setMainThread();
        journal().clear();
        JournalView::registerAs("GuideScene");
        overlayTouchSwitches().clear();
        GameLogic::setGuideOverlayFactory(
            {[](const std::string& parameter) { return Vesk_Mgr_DynamicView::createView("GuideScene", parameter); },
             [](Abs_Vesk_UI_View* overlay, bool on) {
                 overlayTouchSwitches().push_back(overlay->getViewType() + (on ? " on" : " off"));
             }});
        if (registerTitle) {
            JournalView::registerAs("GameView_MainMenu");
        }
        eng::Director::getInstance()->setOpenGLView(eng::GLView::createWithFrameSize("test", 720.0f, 1280.0f));
        model = new GameModel();
        app()->setModel(model);
        model->loadGameCfg(720, 1280);
        app()->startWithLogic(new GameLogic());
        logic = GameLogic::csp_instance;
        DataComponent::setNotifyPoster([](const std::string& name, const std::string& payload, bool immediate) {
            Vesk_App::getInstance()->postNotify(name, payload, immediate);
        });
    }

    void TearDown() override {
        DataComponent::setNotifyPoster(nullptr);
        waitForLoads();
        Vesk_App::releaseInstance();
        eng::Director::destroyInstance();
        eng::PoolManager::getInstance()->drain();
        eng::MainThreadQueue::instance().clear();
        eng::SpriteFrameCache::destroyInstance();
        eng::ArmatureDataManager::destroyInstance();
        eng::TextureCache::destroyInstance();
        GameLogic::setViewAfterLoading("", "");
        GameLogic::setGuideOverlayFactory({});
        GameStateFixture::TearDown();
    }

    static Vesk_App* app() { return Vesk_App::getInstance(); }

    // Hands every load that has reported back to the main thread, until
    // none is pending; no frame runs, so no logic tick either.
    static void waitForLoads() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            eng::MainThreadQueue::instance().runPending();
            if (eng::TextureCache::pendingAsyncLoads() == 0 && eng::MainThreadQueue::instance().pending() == 0) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "loads still pending";
    }

    // Frames (the loads given time to report back) until the journal has
    // that line, at most `seconds` of game time.
    bool runUntil(const std::string& line, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (std::find(journal().begin(), journal().end(), line) != journal().end()) {
                return true;
            }
            waitForLoads();
            eng::Director::getInstance()->step(kFrame);
        }
        return std::find(journal().begin(), journal().end(), line) != journal().end();
    }

    // The lines of the log that contain the text, in order.
    std::vector<std::string> logLines(const std::string& text) {
        std::vector<std::string> lines;
        const std::string all = log().text();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) {
                end = all.size();
            }
            const std::string line = all.substr(start, end - start);
            if (line.find(text) != std::string::npos) {
                lines.push_back(line);
            }
            start = end + 1;
        }
        return lines;
    }

    // The guide overlays on the root layer, as (z-order, visible).
    static std::vector<std::pair<int, bool>> guides() {
        std::vector<std::pair<int, bool>> found;
        for (eng::Node* child : app()->getGameLayer()->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            if (view != nullptr && view->getViewType() == "GuideScene") {
                found.emplace_back(child->getLocalZOrder(), child->isVisible());
            }
        }
        return found;
    }

    bool registerTitle = true;
    GameModel* model = nullptr;
    GameLogic* logic = nullptr;
};

const std::string kEndLoading = "command GameView_MainMenu(loading) end_loading 0";

TEST_F(LoadingStepTest, MessageOneLoadsTheSamplePackAndEndsWithTheOverlayAndEndLoading) {
    EXPECT_EQ(journal(), (std::vector<std::string>{"create GameView_MainMenu(loading)"}));
    ASSERT_FALSE(std::filesystem::exists(writable() / "game_cfg"));
    Vesk_Message* ready = Vesk_Message::create();
    ready->setID(1, 0);
    app()->postMsg(ready);
    ASSERT_TRUE(runUntil(kEndLoading, 10.0f));
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"create GameView_MainMenu(loading)", "create GuideScene()", kEndLoading}));
    EXPECT_EQ(guides(), (std::vector<std::pair<int, bool>>{{16, false}}));
    EXPECT_EQ(overlayTouchSwitches(), std::vector<std::string>{"GuideScene off"});
    EXPECT_FALSE(logic->isLoading());

    // A first start: the packaged tables were seeded into "game_cfg/" and
    // the sample configuration read from there.
    EXPECT_TRUE(std::filesystem::exists(writable() / "game_cfg" / "game.cfg"));
    EXPECT_TRUE(std::filesystem::exists(writable() / "game_cfg" / "map.db"));
    EXPECT_EQ(model->m_nMapMaxId, 31);

    // Every step's trace line, in order.
    std::vector<std::string> steps;
    for (const std::string& line : logLines("trace time: ")) {
        steps.push_back(line.substr(line.find_last_of(' ') + 1));
    }
    // The three completions come in whatever order their loads finish.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 5),
              (std::vector<std::string>{"loadResource", "loadArmature", "loadRes_mapBGImg", "loadRes_plist",
                                        "loadResource"}));
    std::sort(steps.begin() + 5, steps.end());
    EXPECT_EQ(std::vector<std::string>(steps.begin() + 5, steps.end()),
              (std::vector<std::string>{"armature_loaded", "loadRes_mapBGImg_cb", "loadRes_plist_cb"}));
    // The sound effects: 1 to 51 without 43 and 44, then 1001 to 1007.
    std::vector<std::string> effects;
    for (const std::string& line : logLines("load effect success : ")) {
        effects.push_back(line.substr(line.find(" : ") + 3));
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 51; ++n) {
        if (n != 43 && n != 44) {
            expected.push_back("fx_" + std::to_string(n));
        }
    }
    for (int n = 1001; n <= 1007; ++n) {
        expected.push_back("fx_" + std::to_string(n));
    }
    EXPECT_EQ(effects, expected);
    EXPECT_EQ(logLines("开始加载玩家数据").size(), 1u);
    // The start-up figure, logged once as the title is told.
    EXPECT_EQ(logLines("ms to the end of loading").size(), 1u);
    EXPECT_GE(GameLogic::getStartupMilliseconds(), 0.0);

    // What the rest of the run reads.
    EXPECT_EQ(logic->getMapBgSprites().size(), 3u);
    EXPECT_EQ(logic->getLevelPoints().size(), 31u);
    EXPECT_NE(logic->getLevelPoint(12)->m_pHideLevelInfo, nullptr);
    EXPECT_EQ(logic->getJewelFxPoints(1).size(), 6u);
    auto* armatures = eng::ArmatureDataManager::getInstance();
    for (const char* name : {"play_ani_26", "play_fx_16", "play_fx_26", "play_fx_ex_6", "map_ani7"}) {
        EXPECT_NE(armatures->getArmatureData(name), nullptr) << name;
    }
    auto* frames = eng::SpriteFrameCache::getInstance();
    EXPECT_NE(frames->getSpriteFrameByName("panel_cimianban.png"), nullptr);  // ui01
    EXPECT_NE(frames->getSpriteFrameByName("icon_prop_1.png"), nullptr);      // ui02
    EXPECT_NE(frames->getSpriteFrameByName("ani_item_1.png"), nullptr);       // the item atlas
    EXPECT_NE(frames->getSpriteFrameByName("text_title.png"), nullptr);       // the language's sheet
    EXPECT_NE(ConfigData::getInstance()->getBossByLevel(21), nullptr);        // the boss table
    EXPECT_EQ(logLines("cannot load").size(), 0u) << log().text();
    EXPECT_EQ(logLines("not found").size(), 0u) << log().text();
}

// On an empty writable folder the player data step makes and saves a new
// player, logs in without waiting for the reply and makes the day's tasks;
// the reply names the player later.
TEST_F(LoadingStepTest, MessageOneMakesANewPlayerLogsInAndMakesTheDaysTasks) {
    StandInLink link([this](const std::string& name, const std::string& text) { writeResource(name, text); });
    link.backend().script("userLogin", {200, R"({"userName":"u-1"})"});
    Vesk_Message* ready = Vesk_Message::create();
    ready->setID(1, 0);
    app()->postMsg(ready);
    ASSERT_TRUE(runUntil(kEndLoading, 10.0f));
    ASSERT_TRUE(link.waitForReplies(1));

    // The steps in order: the record, the login sent, the tasks, and only
    // then the reply.
    const std::string all = log().text();
    std::vector<size_t> at;
    for (const char* step :
         {"开始加载玩家数据", "init new userData,first play!!", "send userLogin", "生成新任务", "连接到服务器成功"}) {
        at.push_back(all.find(step));
        EXPECT_NE(at.back(), std::string::npos) << step;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << all;
    EXPECT_EQ(link.bodiesOf("userLogin"), std::vector<std::string>{R"({"userName":"","deviceNumber":"device-7"})"});

    EXPECT_EQ(GameData::getInstance()->getUserName(), "u-1");
    GameData::getInstance()->flushUserData();
    EXPECT_TRUE(std::filesystem::exists(writable() / GameData::kUserDataFile));
    std::vector<TaskData*> tasks;
    GameData::getInstance()->getCurrentTaskList(tasks);
    ASSERT_EQ(tasks.size(), 6u) << "the header and five of the sample's tasks";
    EXPECT_EQ(tasks[0]->m_nId, 1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("taskData", ""),
              TaskComponent::getInstance()->taskDataText());
    GameData::getInstance()->closeUserData();
    TaskComponent::getInstance()->disposeTaskData();
}

// Keeps the payloads of a notification.
class PayloadRecorder : public eng::Ref {
public:
    void onNotify(const std::string& payload) { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

// The start-up asks the backend once for the ladder plays left and
// announces what it answers.
TEST_F(LoadingStepTest, TheStartUpAsksForTheLadderPlaysOnce) {
    StandInLink link([this](const std::string& name, const std::string& text) { writeResource(name, text); });
    BackendStandIn::Step reply;
    reply.body = R"({"ladderNum":3})";
    link.backend().script("getLadderNum", reply);
    auto* plays = new PayloadRecorder();
    app()->addNotifyListener("notify_ladder_num", plays, vesk_notify_selector(PayloadRecorder::onNotify));

    Vesk_Message* ready = Vesk_Message::create();
    ready->setID(1, 0);
    app()->postMsg(ready);
    ASSERT_TRUE(runUntil(kEndLoading, 10.0f));
    EXPECT_TRUE(nettest::pumpUntil([&] { return !plays->payloads.empty(); }, 20000));
    // A few more frames ask nothing more.
    for (int frame = 0; frame < 30; ++frame) {
        eng::Director::getInstance()->step(kFrame);
    }
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(plays->payloads, std::vector<std::string>{"3"});
    std::vector<std::string> asked;
    for (const BackendStandIn::Request& request : link.backend().requests()) {
        const std::string function = request.path.substr(request.path.find_last_of('/') + 1);
        if (function != "userLogin") {
            asked.push_back(function + " " + request.body);
        }
    }
    EXPECT_EQ(asked, std::vector<std::string>{R"(getLadderNum {"userName":"","isActivity":0})"});

    app()->removeNotifyListener(plays);
    plays->release();
}

TEST_F(LoadingStepTest, LoadingEndsOnALaterTickOnWhichAllFourCountsMatch) {
    // Other messages do not load.
    logic->onMsg(nullptr);
    for (const auto& ids : {std::make_pair(2, 0), std::make_pair(128, 1), std::make_pair(128, 0)}) {
        Vesk_Message* other = Vesk_Message::create();
        other->setID(ids.first, ids.second);
        logic->onMsg(other);
    }
    EXPECT_FALSE(logic->isLoading());

    logic->loadResource();
    EXPECT_TRUE(logic->isLoading());
    waitForLoads();
    journal().clear();
    // The first tick never ends loading, even with everything loaded.
    logic->doRun(0.2f);
    EXPECT_TRUE(logic->isLoading());

    // Each load kind in turn with one load outstanding keeps it waiting
    // until that load has reported back (a missing file reports too).
    const std::vector<std::function<void()>> outstanding = {
        [this] { logic->loadRes_plist({"no_sheet"}, ".png"); },
        [this] {
            logic->loadRes_mapBGImg({"map_1.jpg", "no_map.jpg"});
        },
        [this] { logic->loadArmature({"play_ani.bundle/no_armature.ExportJson"}); },
    };
    for (size_t i = 0; i < outstanding.size(); ++i) {
        outstanding[i]();
        logic->doRun(0.2f);
        EXPECT_TRUE(logic->isLoading()) << i;
        waitForLoads();
    }
    EXPECT_TRUE(journal().empty());
    logic->doRun(0.2f);
    EXPECT_FALSE(logic->isLoading());
    // The overlay is added before the title screen is told.
    EXPECT_EQ(journal(), (std::vector<std::string>{"create GuideScene()", kEndLoading}));
    EXPECT_EQ(guides(), (std::vector<std::pair<int, bool>>{{16, false}}));
    // The sprites are appended to those of the first load: map_1.jpg again,
    // none for the missing picture.
    EXPECT_EQ(logic->getMapBgSprites().size(), 3u + 1u);
    logic->doRun(0.2f);
    EXPECT_EQ(journal().size(), 2u);  // once
}

TEST_F(LoadingStepTest, ALevelPointCountThatDiffersKeepsLoadingWaiting) {
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->loadLevelXml("pet_map.xml");  // 30 counted, 60 held
    for (int tick = 0; tick < 5; ++tick) {
        logic->doRun(0.2f);
    }
    EXPECT_TRUE(logic->isLoading());
    EXPECT_TRUE(journal().size() == 1u) << journal().size();
}

TEST_F(LoadingStepTest, AMapPictureCountOfZeroCountsAsLoaded) {
    writeConfig("game.cfg", R"({"map": {"count": 0}, "ani_item_count": 0, "effect_item_count": 0,
        "bg_ani_item_count": 0})");
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->doRun(0.2f);
    EXPECT_FALSE(logic->isLoading());
    EXPECT_TRUE(logic->getMapBgSprites().empty());
    EXPECT_EQ(journal().back(), kEndLoading);
}

// A fourth map picture and a seventeenth effect the pack lacks: each
// reports back, is logged, and loading still ends.
TEST_F(LoadingStepTest, MissingPicturesAndArmaturesStillReportBack) {
    writeConfig("game.cfg", R"({"map": {"count": 4}, "ani_item_count": 2, "effect_item_count": 17})");
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->doRun(0.2f);
    EXPECT_FALSE(logic->isLoading());
    EXPECT_EQ(logic->getMapBgSprites().size(), 3u);
    EXPECT_EQ(eng::ArmatureDataManager::getInstance()->getArmatureData("play_fx_17"), nullptr);
    EXPECT_NE(eng::ArmatureDataManager::getInstance()->getArmatureData("play_fx_16"), nullptr);
    EXPECT_FALSE(logLines("map_4.jpg").empty()) << log().text();
    EXPECT_FALSE(logLines("play_fx_17").empty()) << log().text();
}

class LoadingWithoutResourcesTest : public LoadingStepTest {
protected:
    LoadingWithoutResourcesTest() : LoadingStepTest(false) {}
};

// Nothing of the pack at all: no configuration, pictures, sheets,
// armatures or tables. Every load fails, reports back, and loading ends.
TEST_F(LoadingWithoutResourcesTest, EveryLoadFailsAndLoadingStillEnds) {
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->doRun(0.2f);
    EXPECT_FALSE(logic->isLoading());
    EXPECT_EQ(journal().back(), kEndLoading);
    const std::vector<std::string> failures = logLines("load game cfg failure!");
    EXPECT_EQ(std::count(failures.begin(), failures.end(), "load game cfg failure!"), 1) << log().text();
    EXPECT_TRUE(logic->getMapBgSprites().empty());
    EXPECT_TRUE(logic->getLevelPoints().empty());
}

class LoadingWithoutTitleTest : public LoadingStepTest {
protected:
    void SetUp() override {
        registerTitle = false;
        LoadingStepTest::SetUp();
        JournalView::registerAs("GameView_MainMenu");  // after the first view was skipped
    }
};

// When no title screen is live, the end of loading opens it with an empty
// parameter (its menu) 1.0 s later.
TEST_F(LoadingWithoutTitleTest, TheTitleOpensWithItsMenuOneSecondLater) {
    writeConfig("game.cfg", R"({"map": {"count": 0}, "ani_item_count": 0, "effect_item_count": 0})");
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->doRun(0.2f);
    EXPECT_EQ(journal(), std::vector<std::string>{"create GuideScene()"});
    for (int frame = 0; frame < 57; ++frame) {
        eng::Director::getInstance()->step(kFrame);
    }
    EXPECT_EQ(journal().size(), 1u);
    ASSERT_TRUE(runUntil("create GameView_MainMenu()", 0.2f));
}

// The desktop host's --view: no first view, and the view opens once
// loading has ended.
TEST_F(LoadingWithoutTitleTest, AViewAfterLoadingReplacesTheTitle) {
    JournalView::registerAs("Probe");
    GameLogic::setViewAfterLoading("Probe", "7");
    EXPECT_EQ(logic->getFristViewName(), "");
    writeConfig("game.cfg", R"({"map": {"count": 0}, "ani_item_count": 0, "effect_item_count": 0})");
    logic->loadResource();
    waitForLoads();
    logic->doRun(0.2f);
    logic->doRun(0.2f);
    ASSERT_TRUE(runUntil("create Probe(7)", 0.1f));
    EXPECT_EQ(journal(), (std::vector<std::string>{"create GuideScene()", "create Probe(7)"}));
    GameLogic::setViewAfterLoading("", "");
    EXPECT_EQ(logic->getFristViewName(), "GameView_MainMenu");
    EXPECT_EQ(logic->getFristViewParameters(), "loading");
}

}  // namespace
