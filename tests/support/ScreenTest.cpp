/*
 * Runs one headless game per test and gives the test helpers to act on it and read the result.
 * SetUp makes a scratch directory, then starts the engine side (files, clock, log, view) before
 * the game side, and TearDown stops them in the opposite order. The helpers reach the game through
 * process-wide singletons, while the fixture keeps only what a single test gathers: the recorders,
 * layout lookups, screenshot pixels and the time loading ended. Failed asserts in the start steps
 * return from that step alone, so the later steps ask HasFatalFailure before going on.
 */
#include "support/ScreenTest.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "AppDelegate.h"
#include "GameData/AchieveComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/LifeComponent.h"
#include "GameData/MallComponet.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ToolComponent.h"
#include "GameLogic/GameLogic.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "backend_sdl/SdlView.h"
#include "base/Clock.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "net/FakeJavaSide.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "render/ArmatureDataManager.h"
#include "render/AudioEngine.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "support/ScreenTestSupport.h"
#include "ui/Helper.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace orbis::test {

namespace {

// The title screen's message to the logic: its checks are done, load.
constexpr int kTitleReadyMessage = 1;
// Wall-clock limit of the loading step.
constexpr std::chrono::seconds kLoadingLimit(30);

const char* const kLanguageFiles[] = {"lng_en_or_str.json", "lng_zh-Hans_or_str.json", "lng_zh-Hant_or_str.json"};

// The trailing slash matters: callers append a file or folder name directly.
std::string sourceResources() { return std::string(ORBIS_SOURCE_DIR) + "/Resources/"; }

// A file that cannot be opened gives an empty string and no error, so the caller has to notice it.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "A/B/C": each part inside the widget found for the part before it.
eng::ui::Widget* seek(eng::Node* root, const std::string& name) {
    // Only the first slash is split off and the rest goes through the same search. For
    // "ContentLayer/Message" the outer name is "ContentLayer" and the remainder "Message", so a
    // "Message" elsewhere under the root is not matched.
    const size_t slash = name.find('/');
    if (slash == std::string::npos) {
        return eng::ui::Helper::seekWidgetByName(root, name);
    }
    // "A/B/C": C inside B inside A.
    eng::ui::Widget* outer = eng::ui::Helper::seekWidgetByName(root, name.substr(0, slash));
    // A missing outer widget ends the search with null; the part after the slash is never looked
    // for in the wider tree.
    return outer != nullptr ? seek(outer, name.substr(slash + 1)) : nullptr;
}

}  // namespace

ScreenTest::ScreenTest(int frameWidth, int frameHeight, Start start)
    : m_nFrameWidth(frameWidth), m_nFrameHeight(frameHeight), m_eStart(start) {}

ScreenTest::~ScreenTest() = default;

void ScreenTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side apart, and the suite and test names
    // keep the tests of one process apart.
    m_root = std::filesystem::temp_directory_path() /
             ("orbis_screen_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // Process ids are used again, so a run that never reached TearDown may have left a directory
    // of this name; its stored settings must not leak into this test.
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "data");
    startWorld();
    startGame();
    // An ASSERT inside startWorld or startGame leaves only that function, so the failure is asked
    // for here. A title fixture also stops here: the test itself drives the loading, and
    // m_fLoadedAt stays 0.
    if (HasFatalFailure() || m_eStart == Start::OnTitle) {
        return;
    }
    runLoading();
    ASSERT_NE(home(), nullptr) << "loading did not end on the home view\n" << m_pLog->text();

    // The tables the state components read when they were made, and the
    // player a first start makes, from the sample pack.
    ToolComponent::getInstance()->loadToolConfig("tool.txt");
    PetComponent::getInstance()->loadPetConfig("pet.txt");
    AchieveComponent::getInstance()->loadAchieveConfig("achieve.txt");
    GiftComponet::getInstance()->reloadConfig();
    MallComponet::getInstance()->reloadConfig();
    GameData::getInstance()->loadLocalUserData();

    // From here on the test's own events count. What loading created, played and logged is
    // dropped, and the bus recorder is made only now, so it never hears the loading step's posts.
    RecordingView::clearJournal();
    eng::AudioEngine::resetRecorder();
    m_pBus = std::make_unique<BusRecorder>(app());
    m_pLog->clear();
    m_fLoadedAt = eng::Clock::now();
}

void ScreenTest::startWorld() {
    // Before the layers' reset, which makes the game state on its first use
    // in the process: nothing may reach the player's own folder.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath((m_root / "data").string() + "/");
    eng::Log::setQuiet(true);
    ScreenTestSupport::beginTest();

    files->setResourceRoots({std::string(ORBIS_BINARY_DIR) + "/Resources/", sourceResources()});
    files->setSearchPaths({""});
    // Reloaded once the writable path points into the scratch directory, so the settings come from
    // there. The first-purchase flag is read from those settings and therefore follows.
    eng::UserDefault::getInstance()->reload();
    ResComponent::getInstance()->loadFirstCharge();
    eng::Clock::setNow(kStartTime);
    eng::Clock::advanceWithFrames(true);
    eng::Log::setQuiet(true);
    m_pLog = std::make_unique<eng::LogCapture>();
    // Has to come after beginTest, whose reset removes any observer. The lambda holds this
    // fixture's pointer, so it must not outlive the test; resetScreens takes it out again at the
    // end. Repeated lookups are kept here and filtered in lookupsOf.
    ViewLayout::setLookupObserver([this](const std::string& file, const std::string& name, eng::ui::WidgetKind kind) {
        m_lookups[file].push_back(eng::ui::WidgetLookup{name, kind});
    });

    eng::Director* director = eng::Director::getInstance();
    m_pView = eng::SdlView::createOffscreen("screen test", m_nFrameWidth, m_nFrameHeight);
    ASSERT_NE(m_pView, nullptr);
    director->setOpenGLView(m_pView);
    eng::Director::setTextureCacheFactory([] { return eng::TextureCache::getInstance(); });
}

void ScreenTest::startGame() {
    if (HasFatalFailure()) {
        return;
    }
    // The game as the device starts it; loading ends on the home view
    // instead of the title.
    m_pApp = std::make_unique<AppDelegate>();
    // The home view's type has to be known before loading ends, because the loading step opens it
    // by name.
    RecordingView::registerAs(kHomeView);
    if (m_eStart == Start::AfterLoading) {
        // Set on every start, since resetScreens clears this choice at the start and end of each
        // world.
        GameLogic::setViewAfterLoading(kHomeView, "");
    }
    beforeLaunch();
    ASSERT_TRUE(m_pApp->launch());
    // In title mode the recorder starts right after the launch, so that the title's and the
    // loading step's posts, which the test drives itself, are heard. Otherwise SetUp makes it
    // after loading.
    if (m_eStart == Start::OnTitle) {
        m_pBus = std::make_unique<BusRecorder>(app());
    }
}

// The condition is tested before the deadline, so one that already holds gives true even with a
// limit of 0 seconds. The limit is real time, because the game's clock stands still while no frame
// is stepped.
bool ScreenTest::runUntil(const std::function<bool()>& done, double seconds) {
    eng::Director* director = eng::Director::getInstance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        // Workers (loads, transfers, the Java side) report back through
        // the main thread: let them, then step.
        eng::MainThreadQueue::instance().runPending();
        // No frame runs while a texture is still loading; otherwise the number of frames a load
        // takes would depend on the machine's speed, and timings in the tests with it. The short
        // sleep leaves the workers room to finish.
        if (eng::TextureCache::pendingAsyncLoads() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        director->step(kFrame);
        // The Java side's answers due after frames, as the host gives them.
        eng::FakeJavaSide::instance().onFrame();
        std::this_thread::yield();
    }
    return true;
}

// Goes through the same stop and start steps as TearDown and SetUp but leaves m_root alone, which
// is why stored files survive. m_lookups is kept too, so lookups from before and after the restart
// are checked together.
void ScreenTest::restartGame() {
    stopGame();
    stopWorld();
    startWorld();
    startGame();
    // A fixture that starts loaded is loaded again, on the home view.
    if (!::testing::Test::HasFatalFailure() && m_eStart == Start::AfterLoading) {
        runLoading();
        ASSERT_NE(home(), nullptr) << "loading did not end on the home view";
    }
}

// Posts the message the title would send, then steps frames until the home view is live. The
// result of runUntil is not passed on; callers see a timeout as home() still being null.
void ScreenTest::runLoading() {
    Vesk_Message* loaded = Vesk_Message::create();
    loaded->setID(kTitleReadyMessage, 0);
    app()->postMsg(loaded);
    runUntil([this] { return home() != nullptr; }, kLoadingLimit.count());
}

void ScreenTest::TearDown() {
    stopGame();
    stopWorld();
    // The error_code overload reports a failed removal through the variable instead of throwing,
    // so a leftover file cannot fail a finished test.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void ScreenTest::stopGame() {
    m_pBus.reset();
    // Loads still on their way belong to this test.
    const auto until = std::chrono::steady_clock::now() + kLoadingLimit;
    // Pending loads hand their results over through the main thread queue, so it is drained here
    // without stepping the game. The deadline keeps a load that never finishes from hanging the
    // whole run.
    while (eng::TextureCache::pendingAsyncLoads() > 0 && std::chrono::steady_clock::now() < until) {
        eng::MainThreadQueue::instance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The life schedule belongs to a singleton that outlives the delegate, so it is stopped before
    // the application goes.
    LifeComponent::getInstance()->stopLifeSchedule();
    m_pApp.reset();
}

void ScreenTest::stopWorld() {
    ScreenTestSupport::endTest();
    eng::Director::setTextureCacheFactory(nullptr);
    eng::Clock::advanceWithFrames(false);
    m_pLog.reset();
}

Vesk_App* ScreenTest::app() const { return Vesk_App::getInstance(); }

Vesk_GameLayer* ScreenTest::gameLayer() const { return app()->getGameLayer(); }

// Looked up by type name on each call and not cached, so it is null until loading has opened the
// view and follows a restart by itself.
eng::Node* ScreenTest::home() const { return Vesk_Mgr_DynamicView::getViewWithViewType(kHomeView); }

eng::Director* ScreenTest::director() const { return eng::Director::getInstance(); }

void ScreenTest::advance(double seconds) { director()->advance(seconds, kFrame); }

void ScreenTest::frames(int count) { director()->runFrames(count, kFrame); }

// Without the loaded mark, in a title fixture, this is the plain clock value, so only differences
// between two calls are meaningful there. waitForView uses it that way.
double ScreenTest::elapsed() const { return eng::Clock::now() - m_fLoadedAt; }

void ScreenTest::setLives(int lives, int secondsToNext) {
    const long now = static_cast<long>(eng::Clock::now());
    // The component takes the refill as an absolute epoch second. With the clock at 1700000000,
    // setLives(3, 60) passes 1700000060, while 0 or a negative wait passes 0 for none pending.
    LifeComponent::getInstance()->init(lives, secondsToNext > 0 ? now + secondsToNext : 0);
}

void ScreenTest::setBalances(int gold, int silver, int macaron1, int macaron2) {
    ResComponent* res = ResComponent::getInstance();
    // init sets all the balances at once, so the current prestige is handed back to leave it
    // unchanged.
    res->init(gold, silver, macaron1, macaron2, res->getPrestige());
}

void ScreenTest::setFirstPurchaseMade(bool made) {
    // Stored first, then read back, so the component and the settings agree.
    eng::UserDefault::getInstance()->setBoolForKey("isFirstCharge", made);
    ResComponent::getInstance()->loadFirstCharge();
}

int ScreenTest::effectPlays(const std::string& name) const {
    // The recorder is asked for the path, not the short name, so the name goes through the
    // application's own mapping first.
    return eng::AudioEngine::recorder().count("playEffect", app()->getAudioPath_effect(name));
}

std::vector<std::string> ScreenTest::logLines(const std::string& text) const {
    std::vector<std::string> lines;
    for (const auto& entry : m_pLog->entries()) {
        if (entry.line.find(text) != std::string::npos) {
            lines.push_back(entry.line);
        }
    }
    return lines;
}

eng::ui::Widget* ScreenTest::widget(eng::Node* root, const std::string& name) const {
    eng::ui::Widget* found = root != nullptr ? seek(root, name) : nullptr;
    if (found == nullptr) {
        // This failure does not stop the test, so callers still have to handle the null. A null
        // root is reported in the same way.
        ADD_FAILURE() << "no widget named [" << name << "]";
    }
    return found;
}

bool ScreenTest::tapWidget(eng::Node* root, const std::string& name) {
    eng::ui::Widget* target = widget(root, name);
    if (target == nullptr) {
        return false;
    }
    return director()->getInputInjector()->tapNode(target);
}

std::string ScreenTest::textOf(eng::Node* root, const std::string& name) const {
    eng::ui::Widget* found = widget(root, name);
    auto* text = dynamic_cast<eng::ui::Text*>(found);
    // A missing widget was already reported by widget(), so only one of the wrong class is
    // reported here. Each mistake gives exactly one failure.
    if (found != nullptr && text == nullptr) {
        ADD_FAILURE() << "[" << name << "] is no text";
    }
    return text != nullptr ? text->getString() : "<none>";
}

bool ScreenTest::isShown(eng::Node* root, const std::string& name) const {
    const eng::Node* node = widget(root, name);
    if (node == nullptr) {
        return false;
    }
    // The walk starts at the widget itself and goes up to the node without a parent; one hidden
    // node on the way is enough for false.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

void ScreenTest::tapAt(const eng::Vec2& worldPoint) { director()->getInputInjector()->tap(worldPoint); }

void ScreenTest::pressBack() { director()->getInputInjector()->pressBack(); }

std::vector<eng::ui::WidgetLookup> ScreenTest::lookupsOf(const std::string& file) const {
    std::vector<eng::ui::WidgetLookup> unique;
    const auto found = m_lookups.find(file);
    if (found == m_lookups.end()) {
        return unique;
    }
    for (const eng::ui::WidgetLookup& lookup : found->second) {
        // Name and kind together make a lookup distinct: the same name asked for as two kinds
        // stays as two entries. The order of first use is kept.
        const bool seen = std::any_of(unique.begin(), unique.end(), [&lookup](const eng::ui::WidgetLookup& other) {
            return other.name == lookup.name && other.kind == lookup.kind;
        });
        if (!seen) {
            unique.push_back(lookup);
        }
    }
    return unique;
}

void ScreenTest::expectLayoutMatchesLookups(const std::string& file) const {
    const std::vector<eng::ui::WidgetLookup> lookups = lookupsOf(file);
    // Without this an unopened screen would pass, as there would be nothing to compare.
    EXPECT_FALSE(lookups.empty()) << "the screen looked nothing up in " << file;
    const std::string path = sourceResources() + ViewLayout::kFolder + file;
    const std::vector<std::string> problems = eng::ui::LayoutValidator::checkFile(path, lookups);
    // All problems of a file are printed in one failure, so a layout with three mismatches still
    // counts as one.
    EXPECT_TRUE(problems.empty()) << file << ":\n" << ::testing::PrintToString(problems);
}

void ScreenTest::expectFramesExist(const std::vector<std::string>& frames) const {
    for (const std::string& frame : frames) {
        EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr)
            << "frame " << frame << " is in no loaded sheet";
    }
}

void ScreenTest::expectArmaturesExist(const std::vector<std::pair<std::string, std::string>>& armatures) const {
    eng::ArmatureDataManager* manager = eng::ArmatureDataManager::getInstance();
    for (const auto& [file, name] : armatures) {
        // The file is added first because the armature data can only be found by name once its
        // file is loaded.
        EXPECT_TRUE(manager->addArmatureFileInfo(file)) << "armature file " << file;
        EXPECT_NE(manager->getArmatureData(name), nullptr) << "armature " << name << " in " << file;
    }
}

void ScreenTest::expectEffectsExist(const std::vector<std::string>& effects) const {
    for (const std::string& effect : effects) {
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(app()->getAudioPath_effect(effect)))
            << "sound effect " << effect;
    }
}

void ScreenTest::expectLanguageKeys(const std::string& section, const std::vector<std::string>& keys) const {
    for (const char* file : kLanguageFiles) {
        rapidjson::Document document;
        // The asserts end the whole check at the first unreadable file or missing section, so
        // later language files are then not looked at.
        ASSERT_TRUE(Vesk_Helper::json_readFromString(readWhole(sourceResources() + file), document)) << file;
        const auto strings = document.FindMember(section.c_str());
        ASSERT_TRUE(strings != document.MemberEnd() && strings->value.IsObject())
            << file << " has no section " << section;
        for (const std::string& key : keys) {
            // With "" as the default, a missing key and an empty text fail alike. Each file is
            // checked separately, so one key absent from all three gives three failures.
            EXPECT_FALSE(Vesk_Helper::json_readString(strings->value, key, "").empty())
                << file << " has no text " << section << "/" << key;
        }
    }
}

void ScreenTest::writeFile(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = m_root / "data" / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cached file lookups are dropped. Without that purge, an earlier lookup of the same name
    // could still be answered from the cache.
    std::ofstream(path, std::ios::binary) << text;
    eng::FileUtils::getInstance()->purgeCachedEntries();
}

std::string ScreenTest::screenshot(const std::string& name) {
    auto* view = dynamic_cast<eng::SdlView*>(m_pView);
    const char* keep = std::getenv("ORBIS_SCREENSHOTS");
    // An empty variable counts as unset. Pictures in the scratch folder vanish with it in
    // TearDown.
    const std::filesystem::path folder = keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : m_root;
    std::filesystem::create_directories(folder);
    std::string path = (folder / (name + ".png")).string();
    if (view == nullptr) {
        ADD_FAILURE() << "no offscreen view";
        return path;
    }
    // Old pixels go first, so that a failed read does not leave pixelAt answering from an earlier
    // picture.
    m_vPixels.clear();
    EXPECT_TRUE(view->saveScreenshot(path)) << path;
    eng::Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path << " is no picture";
    EXPECT_EQ(image.getWidth(), m_nFrameWidth);
    EXPECT_EQ(image.getHeight(), m_nFrameHeight);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(view->readPixels(&width, &height, &m_vPixels));
    return path;
}

ScreenTest::Rgb ScreenTest::pixelAt(const eng::Node* node, const eng::Vec2& point) {
    const eng::Vec2 frame = m_pView->designToFrame(node->convertToWorldSpace(point));
    const int x = static_cast<int>(frame.x);
    const int y = static_cast<int>(frame.y);
    // Four bytes per pixel, row after row: at a width of 720, pixel (10, 2) starts at (2 * 720 +
    // 10) * 4 = 5800, with red, green and blue at 5800, 5801 and 5802.
    const size_t index = (static_cast<size_t>(y) * static_cast<size_t>(m_nFrameWidth) + static_cast<size_t>(x)) * 4;
    // x needs its own check, because x = 720 would otherwise read the first pixel of the next row.
    // The size check also catches a call made before any screenshot, when the buffer is empty. The
    // -1 values match no real colour.
    if (x < 0 || y < 0 || x >= m_nFrameWidth || y >= m_nFrameHeight || index + 2 >= m_vPixels.size()) {
        ADD_FAILURE() << "no pixel at (" << point.x << ", " << point.y << "), frame pixel (" << x << ", " << y << ")";
        return Rgb{-1, -1, -1};
    }
    return Rgb{m_vPixels[index], m_vPixels[index + 1], m_vPixels[index + 2]};
}

}  // namespace orbis::test
