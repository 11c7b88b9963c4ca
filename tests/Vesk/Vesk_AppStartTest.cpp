// Start-up through the application delegate, from the launch to the first
// logic tick, and the trips to the background and back; headless.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "AppDelegate.h"
#include "FrameworkHarness.h"
#include "GameData/AchieveComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
#include "GameData/LifeComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/TaskComponent.h"
#include "GameData/ToolComponent.h"
#include "Platform/DeploymentSettings.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "TestViews.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Ext_DataStream.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/HeadlessApp.h"
#include "core/Scene.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "render/AudioEngine.h"
#include "render/SpriteFrameCache.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.writeResource("vesk.cfg", R"({"design": {"fps": 30}, "lng": ["en"]})");
        harness.writeResource("lng_en_or_img.plist", "<plist/>");
        harness.writeResource("lng_en_or_img.png", "png");
        harness.writeResource("lng_en_or_str.json", R"({"push_notice_time_max": {"tips": "bye"}})");
    }

    // What reached the platform side, as "id payload".
    static std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : eng::FakeJavaSide::instance().sent()) {
            out.push_back(message.id + (message.payload.empty() ? "" : " " + message.payload));
        }
        return out;
    }

    static eng::Director* director() { return eng::Director::getInstance(); }

    static std::vector<std::string> contentIds() {
        std::vector<std::string> ids;
        for (eng::Node* child : Vesk_App::getInstance()->getGameLayer()->getContentLayer()->getChildren()) {
            auto* view = dynamic_cast<TestView*>(child);
            ids.push_back(view != nullptr ? view->id() : "node");
        }
        return ids;
    }

    FrameworkHarness harness{false};
};

// Listens for the wake notice and notes the music's state when it comes.
class WakeProbe : public eng::Ref {
public:
    void onWake(const std::string& payload) {
        const bool playing = eng::AudioEngine::recorder().musicState() == eng::AudioState::PLAYING;
        const size_t cancels = eng::FakeJavaSide::instance().sent(13).size();
        journal("wake [" + payload + "] music " + (playing ? "playing" : "not playing") + ", " +
                std::to_string(cancels) + " cancel");
    }
};

TEST_F(StartTest, LaunchToTheFirstTick) {
    {
        AppDelegate app;
        TestView::registerAs("GameView_MainMenu");  // in place of the title screen
        ASSERT_TRUE(Vesk_App::hasInstance());       // made by the delegate's construction
        testJournal().clear();
        ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);

        eng::GLView* view = director()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewName(), "My Game");
        EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(1280.0f, 1280.0f));
        EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::NO_BORDER);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
        EXPECT_TRUE(director()->isDisplayStats());  // "debug" is on unless vesk.cfg says otherwise
        ASSERT_NE(director()->getRunningScene(), nullptr);
        ASSERT_NE(GameModel::csp_instance, nullptr);
        EXPECT_EQ(Vesk_App::getInstance()->getModel(), GameModel::csp_instance);
        EXPECT_EQ(GameModel::csp_instance->getLocalLang(), "en");
        EXPECT_TRUE(Vesk_App::getInstance()->isRunning());
        // The first view came up at once; the launch ended by cancelling
        // the pending local notifications.
        EXPECT_EQ(testJournal(), std::vector<std::string>{"create GameView_MainMenu(loading)"});
        EXPECT_EQ(sent(), std::vector<std::string>{"13"});
        // The view took the visible area of the 960 x 640 frame.
        EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_MainMenu(loading)"});
        EXPECT_EQ(Abs_Vesk_UI_View::m_csVisibleArea, eng::Size(640.0f, 426.0f));
    }
    EXPECT_FALSE(Vesk_App::hasInstance());
    EXPECT_EQ(GameModel::csp_instance, nullptr);
}

// The delegate points the state components' notifications at the bus.
TEST_F(StartTest, StateComponentsPostOnTheBus) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    auto* listener = new TestView("listener");
    Vesk_App::getInstance()->addNotifyListener("notify_chessboard_prop_status_change", listener,
                                               vesk_notify_selector(TestView::onBus));
    listener->release();
    testJournal().clear();
    ToolComponent::getInstance()->AddTool(3, 2);
    EXPECT_EQ(testJournal(), std::vector<std::string>{"bus () 3_2"});
    ToolComponent::getInstance()->setUserToolList({});
}

// The delegate hands the components' backend calls to the backend client
// and gives them the model's language. The backend of the test refuses
// connections, so the call is sent and fails later with its request body.
TEST_F(StartTest, StateComponentsCallTheBackendClientAndReadTheModelsLanguage) {
    harness.writeResource(DeploymentSettings::kFileName,
                          R"({"backend":{"firstHost":"127.0.0.1:1","secondHost":"127.0.0.1:1",)"
                          R"("channels":{"0":{"appId":"app0","apiKey":"key0"}}}})");
    DeploymentSettings::getInstance()->reload();
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    EXPECT_EQ(DataComponent::getLocalLang(), "en");

    std::vector<std::string> events;
    DataComponent::httpSend("getLadderNum", R"({"userName":""})", [&](bool ok, const std::string& body) {
        events.push_back(std::string(ok ? "ok " : "failed ") + body);
    });
    events.push_back("sent");
    for (int i = 0; i < 2000 && events.size() < 2; ++i) {
        eng::MainThreadQueue::instance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"sent", R"(failed {"userName":""})"}));
}

// The delegate connects the economy's store purchases to the platform
// bridge with the store's product ids, and disconnects them at its end.
TEST_F(StartTest, StorePurchasesGoToThePlatformWhileTheDelegateRuns) {
    {
        AppDelegate app;
        TestView::registerAs("GameView_MainMenu");  // in place of the title screen
        ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
        eng::FakeJavaSide::instance().clearSent();
        ASSERT_TRUE(GameData::getInstance()->buyCoin(5, 0));
        const auto sent = eng::FakeJavaSide::instance().sent(16);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].payload,
                  R"({"channel":0,"money":700,"id":"com.tessaly.plumvale.boxofcoins","ex":"5","rate":100})");
    }
    EXPECT_FALSE(GameData::getInstance()->buyCoin(5, 0));
}

// The achievement component listens to its codes on the bus for the whole
// run: its listener outlives the logic tick's drop of abandoned listeners.
TEST_F(StartTest, TheAchievementsHearTheirCodesAfterTheTicks) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    AchieveComponent* achievements = AchieveComponent::getInstance();
    achievements->setAchieveDataList({AchieveData(35, 0, 0, 0)});
    director()->runFrames(30, kFrame);
    Vesk_App::getInstance()->postNotify("notify_achieve_target", "35_1", true);
    EXPECT_EQ(achievements->findAchieveData(35)->m_nProgress, 1);
    // A deferred code is applied at the next logic tick (every 0.2 s).
    Vesk_App::getInstance()->postNotify("notify_achieve_target", "35_2", false);
    EXPECT_EQ(achievements->findAchieveData(35)->m_nProgress, 1);
    director()->runFrames(15, kFrame);
    EXPECT_EQ(achievements->findAchieveData(35)->m_nProgress, 3);
    achievements->setAchieveDataList({});
}

// So does the task component.
TEST_F(StartTest, TheTasksHearTheirCodesAfterTheTicks) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath() + "game_cfg/";
    ASSERT_TRUE(eng::FileUtils::createDirectories(folder));
    std::ofstream(folder + "start_tasks.txt") << "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
                                                 "1,0,t1,1,0,2,j_coin,5,0,0\n"
                                                 "2,0,t2,5,0,2,j_coin,5,0,0\n";
    TaskComponent* tasks = TaskComponent::getInstance();
    tasks->loadTaskConfig("start_tasks.txt");
    tasks->setTaskList({TaskData(2, 0, TaskData::kRunning)});
    director()->runFrames(30, kFrame);
    Vesk_App::getInstance()->postNotify("notify_task_judge", "5_0_1", true);
    EXPECT_EQ(tasks->findTaskData(2)->m_nProgress, 1);
    Vesk_App::getInstance()->postNotify("notify_task_judge", "5_0_1", false);
    EXPECT_EQ(tasks->findTaskData(2)->m_nProgress, 1);
    director()->runFrames(15, kFrame);
    EXPECT_EQ(tasks->findTaskData(2)->m_nState, TaskData::kDone);
    tasks->disposeTaskData();
    tasks->loadTaskConfig("none.txt");
}

// The delegate sends the game state's backend requests through the backend
// client, made by the first of them (it logs its address); without a
// backend for the channel the login fails at once.
TEST_F(StartTest, TheLoginGoesThroughTheBackendClient) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    eng::LogCapture log;
    GameData::getInstance()->loginToServer();
    EXPECT_TRUE(log.contains("通信地址:"));
    EXPECT_TRUE(log.contains("==============================连接到服务器失败"));
}

// Going to the background writes what the frames changed of the player
// record: the process may be ended there.
TEST_F(StartTest, GoingToTheBackgroundWritesThePlayerRecord) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    GameData* state = GameData::getInstance();
    state->loadLocalUserData();
    ASSERT_FALSE(state->hasUnsavedUserData());
    ResComponent::getInstance()->AddCoin(7);
    EXPECT_TRUE(state->hasUnsavedUserData());
    app.simulateBackground();
    EXPECT_FALSE(state->hasUnsavedUserData());
    Vesk_Ext_DataStream saved;
    ASSERT_TRUE(saved.load(harness.writablePath() + GameData::kUserDataFile, true));
    EXPECT_EQ(saved.bytes(), state->getSaveStream().bytes());
    app.simulateForeground();
    state->closeUserData();
}

// A setting that is set reaches the disk at the end of the frame, once for
// all the frame's changes; going to the background and the end of the
// program write what is still unsaved.
TEST_F(StartTest, SettingsReachTheDiskByTheEndOfTheFrameAndWhenTheAppGoes) {
    const std::string file = harness.writablePath() + eng::UserDefault::kFileName;
    auto stored = [&file](const std::string& key) {
        rapidjson::Document document;
        document.Parse(readText(file).c_str());
        return document.IsObject() && document.HasMember(key.c_str()) && document[key.c_str()].IsInt()
                   ? document[key.c_str()].GetInt()
                   : -1;
    };
    int writes = 0;
    eng::AtomicFile::setStepObserver([&writes, &file](const std::string& path, eng::AtomicFile::Step step) {
        writes += path == file && step == eng::AtomicFile::Step::Published ? 1 : 0;
    });
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    {
        AppDelegate app;
        TestView::registerAs("GameView_MainMenu");  // in place of the title screen
        ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
        GameData::getInstance()->loadLocalUserData();
        director()->runFrames(1, kFrame);
        writes = 0;
        // The map's count of arrivals is set without a flush.
        settings->setIntegerForKey("m_sIsCanFirstBuyView", 5);
        settings->setIntegerForKey("probe", 1);
        EXPECT_EQ(writes, 0);
        director()->runFrames(1, kFrame);
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(stored("m_sIsCanFirstBuyView"), 5);
        EXPECT_EQ(stored("probe"), 1);
        director()->runFrames(3, kFrame);
        EXPECT_EQ(writes, 1) << "nothing more to write";

        settings->setIntegerForKey("probe", 2);
        app.simulateBackground();
        EXPECT_EQ(stored("probe"), 2);
        app.simulateForeground();
        settings->setIntegerForKey("probe", 3);
    }
    EXPECT_EQ(stored("probe"), 3) << "written when the program ends";
    eng::AtomicFile::setStepObserver(nullptr);
}

// Hears the three-star notice and notes the newest open level then.
class ThreeStarProbe : public eng::Ref {
public:
    void onThreeStars(const std::string& payload) {
        journal("3 stars on " + payload + ", newest " +
                std::to_string(GameData::getInstance()->getCurrentCheckpointId()));
    }
};

// A screen that registers just before the result is recorded hears the
// three stars inside the call, before the next level opens.
TEST_F(StartTest, TheThreeStarNoticeIsHeardInsideTheResult) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    LevelPointTable points;
    points.loadText(
        "<map><p id=\"1\"><x>1</x><y>1</y><hide>0</hide></p>"
        "<p id=\"2\"><x>1</x><y>2</y><hide>0</hide></p></map>");
    LevelPointTable::setCurrent(&points);
    LevelComponent::getInstance()->setCheckpointList({CheckPoint(1, 0, 0, false, false)});
    auto* probe = new ThreeStarProbe();
    Vesk_App::getInstance()->addNotifyListener("notify_checkpoint_3star", probe,
                                               vesk_notify_selector(ThreeStarProbe::onThreeStars));
    probe->release();
    testJournal().clear();
    Reward reward;
    EXPECT_TRUE(GameData::getInstance()->cleanCheckPoint(1, 5000, 3, reward));
    EXPECT_EQ(testJournal(), std::vector<std::string>{"3 stars on 1, newest 1"});
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 2);
    LevelComponent::getInstance()->setCheckpointList({});
    LevelPointTable::setCurrent(nullptr);
}

// A logic without a first view (the desktop host's view after loading)
// leaves the content empty, without a log line.
TEST_F(StartTest, NoFirstViewLeavesTheContentEmpty) {
    GameLogic::setViewAfterLoading("GameView_MainMenu", "");
    {
        AppDelegate app;
        TestView::registerAs("GameView_MainMenu");  // in place of the title screen
        eng::LogCapture log;
        ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
        EXPECT_TRUE(contentIds().empty());
        EXPECT_FALSE(log.contains("first view")) << log.text();
    }
    GameLogic::setViewAfterLoading("", "");
}

TEST_F(StartTest, FirstViewComesAfterTheConfigurationAndAdaptationAndBeforeTheSceneRuns) {
    harness.writeResource("vesk.cfg", R"({"design": {"width": 720}, "lng": ["en"]})");
    AppDelegate app;
    // In place of the title screen the delegate registered.
    Vesk_Mgr_DynamicView::create("GameView_MainMenu", [](const std::string& parameter) {
        const Vesk_App* vesk = Vesk_App::getInstance();
        const eng::Size& area = Abs_Vesk_UI_View::m_csVisibleArea;
        journal("first view: model " + std::string(vesk->getModel() == GameModel::csp_instance ? "set" : "unset") +
                ", area " + std::to_string(static_cast<int>(area.width)) + "x" +
                std::to_string(static_cast<int>(area.height)) + ", running " + (vesk->isRunning() ? "yes" : "no") +
                ", scene " + (director()->getRunningScene() != nullptr ? "yes" : "no") + ", cancels " +
                std::to_string(eng::FakeJavaSide::instance().sent(13).size()));
        return static_cast<Abs_Vesk_UI_View*>(
            Vesk_Mgr_DynamicView::createMeFor<TestView>("GameView_MainMenu", parameter));
    });
    director()->setOpenGLView(eng::GLView::createWithFrameSize("host", 1280.0f, 720.0f));
    testJournal().clear();
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    // The design width of vesk.cfg was read before the screen was adapted;
    // the scene runs and the notifications are cancelled only afterwards.
    EXPECT_EQ(testJournal(),
              std::vector<std::string>{"first view: model set, area 720x405, running no, scene no, cancels 0"});
    EXPECT_TRUE(Vesk_App::getInstance()->isRunning());
    EXPECT_EQ(sent(), std::vector<std::string>{"13"});
}

TEST_F(StartTest, PlatformStartMessageFillsTheApplicationInformation) {
    AppDelegate app;
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    auto& java = eng::FakeJavaSide::instance();
    java.setStartMessages({{"1", R"({"version": "3.1", "app_channel": "google", "phoneModel": "X1"})"}});
    java.start();
    java.waitForWorkers();
    director()->runFrames(1, kFrame);
    const Vesk_App* vesk = Vesk_App::getInstance();
    EXPECT_EQ(vesk->m_appInfo.m_sVersion, "3.1");
    EXPECT_EQ(vesk->m_appInfo.m_sChannel, "google");
    EXPECT_EQ(vesk->m_deviceInfo.m_sDeviceModel, "X1");
}

TEST_F(StartTest, SettingsOrAStartMessageNestedTooDeeplyDoNotStopTheGame) {
    // 200000 "[" once overflowed the parser's stack at every start, before
    // the settings file could be moved aside.
    const std::string deep(200000, '[');
    {
        std::ofstream out(harness.writablePath() + eng::UserDefault::kFileName, std::ios::binary);
        out << deep;
    }
    // The harness read the settings already; read them again, as a new
    // process would.
    eng::UserDefault::getInstance()->reload();
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    EXPECT_TRUE(Vesk_App::getInstance()->isRunning());
    EXPECT_FALSE(std::filesystem::exists(harness.writablePath() + eng::UserDefault::kFileName));
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(harness.writablePath())) {
        keptAside +=
            entry.path().filename().string().rfind(std::string(eng::UserDefault::kFileName) + ".damaged-", 0) == 0;
    }
    EXPECT_EQ(keptAside, 1);

    auto& java = eng::FakeJavaSide::instance();
    java.setStartMessages({{"1", "{\"version\": \"3.1\", \"x\": " + deep + "}"}, {"1", R"({"version": "3.2"})"}});
    java.start();
    java.waitForWorkers();
    director()->runFrames(1, kFrame);
    EXPECT_EQ(Vesk_App::getInstance()->m_appInfo.m_sVersion, "3.2");
}

TEST_F(StartTest, LoadingStepTakesTheLanguageSheetOfThePackagedResources) {
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});
    AppDelegate app;
    app.setCurrentLanguageCode("zh");
    app.setCurrentCountryCode("TW");
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    ASSERT_EQ(GameModel::csp_instance->getLocalLang(), "zh-Hant");
    Vesk_Message* ready = Vesk_Message::create();
    ready->setID(1, 0);
    Vesk_App::getInstance()->postMsg(ready);
    director()->runFrames(6, kFrame);
    auto* frames = eng::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("lng_zh-Hant_or_img.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("text_title.png"), nullptr);
    eng::SpriteFrameCache::destroyInstance();
}

TEST_F(StartTest, ConfigurationAsksForAPhysicsWorldAndNoStatistics) {
    harness.writeResource("vesk.cfg", R"({"design": {"debug": false, "isPhysicsWorld": true}, "lng": ["en"]})");
    AppDelegate app;
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    eng::Scene* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getPhysicsWorld(), nullptr);
    EXPECT_EQ(Vesk_App::getInstance()->getPhysicsWorld(), scene->getPhysicsWorld());
    EXPECT_FALSE(director()->isDisplayStats());
}

TEST_F(StartTest, AFirstViewOverrideOpensInsteadOfTheLogicsFirstView) {
    TestView::registerAs("GameView_Probe");
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    Vesk_App::getInstance()->setFirstViewOverride("GameView_Probe", "7");
    testJournal().clear();
    ASSERT_EQ(eng::HeadlessApp::run(app, 2, kFrame), 0);
    // The logic's first view was never made.
    EXPECT_EQ(testJournal(), std::vector<std::string>{"create GameView_Probe(7)"});
    EXPECT_EQ(contentIds(), std::vector<std::string>{"GameView_Probe(7)"});
}

TEST_F(StartTest, UnregisteredFirstViewLeavesAnEmptyRootLayer) {
    AppDelegate app;
    Vesk_Mgr_DynamicView::release();  // no screen registered at all
    eng::LogCapture log;
    director()->setOpenGLView(eng::GLView::createWithFrameSize("host", 800.0f, 480.0f));
    ASSERT_EQ(eng::HeadlessApp::run(app, 3, kFrame), 0);
    EXPECT_TRUE(log.contains("first view [GameView_MainMenu] is not registered"));
    EXPECT_EQ(director()->getOpenGLView()->getViewName(), "host");  // the host's view is kept
    ASSERT_NE(Vesk_App::getInstance()->getGameLayer(), nullptr);
    EXPECT_TRUE(contentIds().empty());
    EXPECT_EQ(Abs_Vesk_UI_View::m_csVisibleArea, eng::Size(640.0f, 384.0f));
}

TEST_F(StartTest, BackgroundAndForeground) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    Vesk_App* vesk = Vesk_App::getInstance();
    WakeProbe* probe = new WakeProbe();
    vesk->addNotifyListener("notify_game_wake_notice", probe, vesk_notify_selector(WakeProbe::onWake));
    probe->release();  // the listener holds it
    vesk->sound_play("bg_1", -1);
    const unsigned effect = vesk->effect_play("fx_2", true);
    auto& rec = eng::AudioEngine::recorder();
    testJournal().clear();

    eng::FakeJavaSide::instance().reset();
    LifeComponent::getInstance()->init(5, 0);  // full lives: no full-lives reminder
    app.simulateBackground();
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"(12 {"id":"applicationSleepTooLong","body":"bye","time":86400,"type":""})"});
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(rec.musicState(), eng::AudioState::PAUSED);
    EXPECT_EQ(rec.effectState(effect - 1), eng::AudioState::STOPPED);
    // No frame runs in the background, so the logic tick stands still.
    const uint64_t frames = director()->getTotalFrames();
    director()->runFrames(30, kFrame);
    EXPECT_EQ(director()->getTotalFrames(), frames);

    eng::FakeJavaSide::instance().reset();
    app.simulateForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(sent(), std::vector<std::string>{"13"});
    // The wake notice comes after the cancel and after the music resumed.
    EXPECT_EQ(testJournal(), std::vector<std::string>{"wake [] music playing, 1 cancel"});
    EXPECT_EQ(rec.effectState(effect - 1), eng::AudioState::STOPPED);
}

TEST_F(StartTest, ScreenSizeChangeSaysLandscape) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    director()->setOpenGLView(eng::GLView::createWithFrameSize("host", 720.0f, 1280.0f));
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    testJournal().clear();
    app.simulateResize(1080, 1920);
    EXPECT_EQ(testJournal(), std::vector<std::string>{"size GameView_MainMenu(loading) 639x1136 landscape"});
}

TEST_F(StartTest, SecondStartOnlyReplacesTheLogic) {
    AppDelegate app;
    TestView::registerAs("GameView_MainMenu");  // in place of the title screen
    ASSERT_EQ(eng::HeadlessApp::run(app, 1, kFrame), 0);
    Vesk_App* vesk = Vesk_App::getInstance();
    eng::Scene* scene = director()->getRunningScene();
    Vesk_GameLayer* root = vesk->getGameLayer();
    const int64_t live = eng::Ref::liveObjectCount();
    auto* logic = new GameLogic();
    EXPECT_TRUE(vesk->startWithLogic(logic));
    EXPECT_EQ(vesk->getLogic(), logic);
    EXPECT_EQ(eng::Ref::liveObjectCount(), live);  // the old logic went
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(vesk->getGameLayer(), root);
    EXPECT_TRUE(vesk->startWithLogic(logic));  // the same logic again
    EXPECT_EQ(vesk->getLogic(), logic);

    // The quit confirmation ends the frame loop.
    EXPECT_FALSE(director()->isEndRequested());
    vesk->doExit();
    EXPECT_TRUE(director()->isEndRequested());
}

TEST_F(StartTest, ModelOwnership) {
    AppDelegate app;
    Vesk_App* vesk = Vesk_App::getInstance();
    const int64_t live = eng::Ref::liveObjectCount();
    auto* first = new GameModel();
    vesk->setModel(first);
    vesk->setModel(first);
    EXPECT_EQ(vesk->getModel(), first);
    EXPECT_EQ(eng::Ref::liveObjectCount(), live + 1);
    auto* second = new GameModel();
    vesk->setModel(second);
    EXPECT_EQ(eng::Ref::liveObjectCount(), live + 1);
    EXPECT_EQ(GameModel::csp_instance, second);
    vesk->setModel(nullptr);
    EXPECT_EQ(eng::Ref::liveObjectCount(), live);
    EXPECT_EQ(GameModel::csp_instance, nullptr);
    // Without a model nothing starts.
    EXPECT_TRUE(vesk->startWithLogic(new GameLogic()));
    EXPECT_EQ(vesk->getGameLayer(), nullptr);
    EXPECT_FALSE(vesk->isRunning());
}

}  // namespace
