// The host run in-process: a registered view opened with --view is what
// the offscreen screenshot shows, and scripted taps reach its widgets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "DesktopHost.h"
#include "GameLogic/GameLogic.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/LayerColor.h"
#include "render/ArmatureDataManager.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/Widget.h"
#include "support/GameTestSupport.h"

#include <fstream>
#include <vector>

namespace orbis {
namespace {

// A view filled with the colour its parameter names ("r,g,b").
class SwatchView : public Abs_Vesk_UI_View {
public:
    // A parameter with fewer than three numbers leaves the remaining channels at 0: "200,30" gives
    // blue 0.
    explicit SwatchView(const std::string& parameter) { std::sscanf(parameter.c_str(), "%d,%d,%d", &m_r, &m_g, &m_b); }
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        auto* fill = eng::LayerColor::create(
            eng::Color4B(static_cast<uint8_t>(m_r), static_cast<uint8_t>(m_g), static_cast<uint8_t>(m_b), 255), 8000,
            8000);
        // With its corner at -4000 and sides of 8000, the fill reaches 4000 points each way from
        // the view's origin, so the view's own position on the screen hardly matters.
        fill->setPosition(eng::Vec2(-4000, -4000));
        addChild(fill);
        return true;
    }

private:
    int m_r = 0, m_g = 0, m_b = 0;
};

// A view that is one touch-enabled widget over the whole screen; its
// touch events go to a list.
std::vector<eng::ui::Widget::TouchEventType>& touchLog() {
    // Built on first use and kept for the whole process, so the events can still be read once the
    // host and its view are gone. For the same reason a test has to clear it before its run.
    static std::vector<eng::ui::Widget::TouchEventType> log;
    return log;
}

class TapTargetView : public Abs_Vesk_UI_View {
public:
    explicit TapTargetView(const std::string& /*parameter*/) {}
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        auto* target = eng::ui::Widget::create();
        // With the anchor at zero, the position names the widget's lower left corner, so the area
        // spans -4000 to 4000 on both axes.
        target->setAnchorPoint(eng::Vec2::ZERO);
        target->setPosition(eng::Vec2(-4000, -4000));
        target->setContentSize(eng::Size(8000, 8000));
        target->setTouchEnabled(true);
        // The listener captures nothing and writes to the shared list, so it holds no pointer to
        // the view or to the test.
        target->addTouchEventListener([](eng::Ref*, eng::ui::Widget::TouchEventType t) { touchLog().push_back(t); });
        addChild(target);
        return true;
    }
};

// What the game sees when its first view opens: the first number of each
// random generator and the director's texture cache.
struct FirstFrame {
    unsigned int framework = 0;
    long rand48 = 0;
    int platform = 0;
    uint32_t engine = 0;
    unsigned int screens = 0;
    unsigned int gameState = 0;
    long gameState48 = 0;
    // Kept to be compared with null after the run, not to be followed.
    eng::TextureCache* textureCache = nullptr;
};

FirstFrame& firstFrame() {
    static FirstFrame seen;
    return seen;
}

// Takes its numbers inside init, the moment the host opens the view. They therefore show the
// generator states that the seeding and the loading before it have left, and the test reads them
// from firstFrame() after the run.
class ProbeView : public Abs_Vesk_UI_View {
public:
    explicit ProbeView(const std::string& /*parameter*/) {}
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        FirstFrame& seen = firstFrame();
        seen.textureCache = eng::Director::getInstance()->getTextureCache();
        // One draw from each generator, in the same order in every run, which makes the records of
        // two runs comparable field by field.
        seen.framework = Vesk_Helper::rndInt();
        seen.rand48 = Vesk_Rand48::lrand48();
        seen.platform = Vesk_PlatformRand::rand();
        seen.engine = static_cast<uint32_t>(Vesk_DefaultEngine::engine()());
        seen.screens = Vesk_RandomStream::screens().nextInt();
        seen.gameState = Vesk_RandomStream::gameState().nextInt();
        seen.gameState48 = Vesk_Rand48Stream::gameState().next();
        return true;
    }
};

// What the game had loaded when the view opened.
struct LoadedState {
    // The defaults are the failing answers: if the view never opens, the record still says not
    // opened, still loading and nothing loaded.
    bool opened = false;
    bool loading = true;
    size_t levelPoints = 0;
    bool armature = false;
    bool sheet = false;
};

LoadedState& loadedState() {
    static LoadedState seen;
    return seen;
}

class LoadedProbeView : public Abs_Vesk_UI_View {
public:
    explicit LoadedProbeView(const std::string& /*parameter*/) {}
    bool init() override {
        if (!Abs_Vesk_UI_View::init()) return false;
        LoadedState& seen = loadedState();
        seen.opened = true;
        const GameLogic* logic = GameLogic::csp_instance;
        // No game logic at all counts as still loading, so a view opened too early is recorded as
        // such instead of following a null pointer.
        seen.loading = logic == nullptr || logic->isLoading();
        seen.levelPoints = logic != nullptr ? logic->getLevelPoints().size() : 0;
        seen.armature = eng::ArmatureDataManager::getInstance()->getArmatureData("play_ani_1") != nullptr;
        seen.sheet = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("panel_cimianban.png") != nullptr;
        return true;
    }
};

// Gives each test a small headless set-up in a directory of its own. The tests complete the
// options with a view name and whatever else they need, and only then build the host from them.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        // Test name and process id together keep tests running at the same time apart. Ids come
        // round again, so leftovers under the same name are removed before the directory is made.
        m_dir = std::filesystem::temp_directory_path() /
                ("orbis_host_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        options.headless = true;
        options.frames = 8;
        options.frameWidth = 180;
        options.frameHeight = 320;
        options.writable = (m_dir / "data").string();
    }
    void TearDown() override {
        orbis::test::GameTestSupport::endTest();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    HostOptions options;
};

TEST_F(DesktopHostTest, AScriptedTapReachesTheWidgetOfTheOpenView) {
    // Ties the name to a function that builds the view from its parameter. This has to happen
    // before the run, because the host finds the view by that name.
    Vesk_Mgr_DynamicView::create("TapTarget", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<TapTargetView>("TapTarget", parameter);
    });
    options.inputFile = (m_dir / "tap.txt").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads it. The point 90, 160 is the middle of the 180 by 320 frame.
    std::ofstream(options.inputFile) << "0.05 tap 90 160\n";
    options.viewName = "TapTarget";
    touchLog().clear();
    ASSERT_EQ(DesktopHost(options).run(), 0);
    using Type = eng::ui::Widget::TouchEventType;
    // The whole list is compared, so an extra event, a repeated tap or a wrong order fails as well
    // as a missing one.
    EXPECT_EQ(touchLog(), (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

// The view asked for opens when the game has loaded: the armatures, the
// start-up sheets and the level points are there.
TEST_F(DesktopHostTest, TheViewOptionOpensItsViewOnceLoadingHasEnded) {
    Vesk_Mgr_DynamicView::create("LoadedProbe", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<LoadedProbeView>("LoadedProbe", parameter);
    });
    options.viewName = "LoadedProbe";
    // The record outlives a run, so it is set back to its failing defaults first.
    loadedState() = LoadedState();
    ASSERT_EQ(DesktopHost(options).run(), 0);
    const LoadedState& seen = loadedState();
    EXPECT_TRUE(seen.opened);
    EXPECT_FALSE(seen.loading);
    EXPECT_EQ(seen.levelPoints, 31u);
    EXPECT_TRUE(seen.armature);
    EXPECT_TRUE(seen.sheet);
}

TEST_F(DesktopHostTest, TheViewOptionOpensARegisteredViewAndTheScreenshotShowsIt) {
    Vesk_Mgr_DynamicView::create("Swatch", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<SwatchView>("Swatch", parameter);
    });
    options.screenshot = (m_dir / "swatch.png").string();
    options.viewName = "Swatch";
    options.viewParameter = "200,30,90";
    ASSERT_EQ(DesktopHost(options).run(), 0);

    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(options.screenshot));
    EXPECT_EQ(image->getWidth(), 180);
    EXPECT_EQ(image->getHeight(), 320);
    // The middle pixel: 160 rows of 180 plus 90 is pixel 28890, and at four bytes each it starts
    // at byte 115560. Red, green and blue follow in that order.
    const size_t centre = (160u * 180u + 90u) * 4u;
    const auto& px = image->getData();
    EXPECT_EQ(px[centre], 200);
    EXPECT_EQ(px[centre + 1], 30);
    EXPECT_EQ(px[centre + 2], 90);
    image->release();
}

TEST_F(DesktopHostTest, TheSeedDecidesEveryGameGeneratorWhateverTheClockAndTheDirectorHasItsTextureCache) {
    options.viewName = "Probe";
    // Each run starts from other generator states and another time of day,
    // so only the seed can make two runs draw the same numbers.
    auto runWith = [&](long seed, int salt) {
        Vesk_Mgr_DynamicView::create("Probe", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
            return Vesk_Mgr_DynamicView::createMeFor<ProbeView>("Probe", parameter);
        });
        // The salt makes every starting state differ: run 1 seeds this generator with 1001 and run
        // 2 with 1002. A generator that the host forgot to seed would carry that difference into
        // the view and fail the comparison of a with b.
        Vesk_Helper::rndSeed(1000 + salt);
        Vesk_Rand48::seed(2000 + salt);
        Vesk_PlatformRand::seed(static_cast<unsigned int>(3000 + salt));
        Vesk_DefaultEngine::seed(static_cast<Vesk_DefaultEngine::Engine::result_type>(4000 + salt));
        Vesk_RandomStream::screens().seed(5000 + salt);
        Vesk_RandomStream::gameState().seed(6000 + salt);
        Vesk_Rand48Stream::gameState().seed(7000 + salt);
        // Moves the game's clock one day further for each salt, so a seed mixed with the time
        // would show up too.
        eng::Clock::setNow(1.7e9 + 86400.0 * salt);
        // Each run a first start: a returning player's start draws less.
        options.writable = (m_dir / ("data" + std::to_string(salt))).string();
        options.seedGiven = true;
        options.seed = seed;
        firstFrame() = FirstFrame();
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a lambda
        // that returns one.
        EXPECT_EQ(DesktopHost(options).run(), 0);
        // The lambda's deduced return type is a plain FirstFrame, so the caller gets a copy that
        // the next run's reset cannot change.
        return firstFrame();
    };
    // The first two runs share seed 7 and differ in everything else; the third changes the seed as
    // well.
    const FirstFrame a = runWith(7, 1);
    const FirstFrame b = runWith(7, 2);
    const FirstFrame c = runWith(8, 3);
    // The set time would otherwise stay in force for tests that run later in this process.
    eng::Clock::useSystem();

    EXPECT_EQ(a.framework, b.framework) << "framework generator";
    EXPECT_EQ(a.rand48, b.rand48) << "48-bit generator";
    EXPECT_EQ(a.platform, b.platform) << "rand";
    EXPECT_EQ(a.engine, b.engine) << "default engine";
    EXPECT_EQ(a.screens, b.screens) << "the screens' stream";
    EXPECT_EQ(a.gameState, b.gameState) << "the game state's stream";
    EXPECT_EQ(a.gameState48, b.gameState48) << "the game state's 48-bit stream";
    // Equality alone would also hold for a generator stuck on one number or for records never
    // filled in. Seed 8 has to give other numbers, which rules out both.
    EXPECT_NE(a.framework, c.framework);
    EXPECT_NE(a.rand48, c.rand48);
    EXPECT_NE(a.platform, c.platform);
    EXPECT_NE(a.engine, c.engine);
    EXPECT_NE(a.screens, c.screens);
    EXPECT_NE(a.gameState, c.gameState);
    EXPECT_NE(a.gameState48, c.gameState48);
    EXPECT_NE(a.textureCache, nullptr) << "the game's first frame found no texture cache on the director";
}

// A view whose initialisation fails.
class RefusingView : public Abs_Vesk_UI_View {
public:
    explicit RefusingView(const std::string& /*parameter*/) {}
    bool init() override { return false; }
};

// A test drives the host frame by frame: start, then step until the run is
// over, then finish.
TEST_F(DesktopHostTest, StartStepAndFinishRunTheGameFrameByFrame) {
    Vesk_Mgr_DynamicView::create("Swatch", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<SwatchView>("Swatch", parameter);
    });
    options.viewName = "Swatch";
    options.viewParameter = "10,200,30";
    options.frames = 5;
    options.screenshot = (m_dir / "stepped.png").string();
    DesktopHost host(options);
    EXPECT_FALSE(host.step()) << "not started";
    ASSERT_EQ(host.start(), 0);
    int steps = 0;
    bool opened = false;
    while (host.step()) {
        // Remembers a single sighting, since the view need not still be there when the loop ends.
        opened = opened || Vesk_Mgr_DynamicView::getViewWithViewType("Swatch") != nullptr;
        // A ceiling on the loop, so a host that never reports its end fails the test instead of
        // hanging it.
        ASSERT_LT(++steps, 20000) << "the run never ended";
    }
    EXPECT_TRUE(opened);
    // The five frames counted from the view's opening, the loading before.
    EXPECT_GT(steps, 5);
    EXPECT_FALSE(host.step()) << "over";
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(host.finish(), 0) << "a second finish does nothing";
    EXPECT_FALSE(host.step());
    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(options.screenshot));
    // The same middle pixel as in the screenshot test; the byte after it is green, 200 in
    // "10,200,30".
    const size_t centre = (160u * 180u + 90u) * 4u;
    EXPECT_EQ(image->getData()[centre + 1], 200);
    image->release();
}

TEST_F(DesktopHostTest, AFailedStartEndsTheRunWithItsExitCode) {
    // Nothing is registered under this name, so start itself fails and no frame is ever stepped.
    options.viewName = "NoSuchView";
    DesktopHost host(options);
    EXPECT_EQ(host.start(), 2);
    EXPECT_FALSE(host.step());
    // The code from the failed start is handed on by finish, so a caller that looks only at finish
    // still learns of the failure.
    EXPECT_EQ(host.finish(), 2);
}

TEST_F(DesktopHostTest, AViewThatFailsItsInitialisationEndsTheRunAtOnceWithItsLine) {
    Vesk_Mgr_DynamicView::create("Refusing", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return Vesk_Mgr_DynamicView::createMeFor<RefusingView>("Refusing", parameter);
    });
    options.viewName = "Refusing";
    // Has to exist before the run to catch the line that the host logs during it.
    eng::LogCapture log;
    // The steady clock never jumps, so a change of the system time cannot distort the measured
    // duration.
    const auto began = std::chrono::steady_clock::now();
    // The name is known here and only the opening fails, which gives exit code 1, unlike the 2 for
    // an unknown name.
    EXPECT_EQ(DesktopHost(options).run(), 1);
    EXPECT_TRUE(log.contains("the view [Refusing] failed to open")) << log.text();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << "not the loading time-out";
}

}  // namespace
}  // namespace orbis
