// The general dialogs opened by name in the desktop host, headless, as a
// developer looks at them: each run writes a screenshot of the frame size
// in which the dialog's panel shows over the dimmed screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "HostProcess.h"
#include "Screenshot.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

class ViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ViewScreenshotTest, EachGeneralDialogOpensByNameWithItsPanelOverTheDimmedScreen) {
    struct Case {
        const char* view;
        int width, height;
    };
    const Case cases[] = {
        {"AlertPanel:3", 720, 1280},
        {"CustomAlert", 720, 1280},
        {"RatePanel", 720, 1280},
        {"AlertPanel:1", 1080, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string shot = m_host.path("shot.png");
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(m_host.screenshot(c.view, size, 40, shot), 0) << m_host.output();
        Screenshot image;
        ASSERT_TRUE(image.load(shot));
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        // The corner is the dimmed (black) screen, the middle the panel's
        // light colour.
        EXPECT_LT(image.brightness(5, 5), 30);
        EXPECT_GT(image.brightness(c.width / 2, c.height / 2 - c.height / 10), 600);
    }
}

// The popup opened by name in a 720 x 1280 frame: no layout log line, a
// PNG of the frame size whose corner is the dimmed screen and whose light
// panel fills a good part of the frame.
void expectPopupOverTheDimmedScreen(HostProcess& host, const std::string& view) {
    SCOPED_TRACE(view);
    const std::string shot = host.path("shot.png");
    ASSERT_EQ(host.screenshot(view, "720x1280", 40, shot), 0) << host.output();
    EXPECT_EQ(host.output().find("layout ["), std::string::npos) << host.output();
    Screenshot image;
    ASSERT_TRUE(image.load(shot));
    EXPECT_EQ(image.width(), 720);
    EXPECT_EQ(image.height(), 1280);
    EXPECT_LT(image.brightness(5, 5), 30);
    int light = 0;
    for (int y = 0; y < 1280; y += 8) {
        for (int x = 0; x < 720; x += 8) {
            light += image.brightness(x, y) > 600 ? 1 : 0;
        }
    }
    EXPECT_GT(light, (720 / 8) * (1280 / 8) / 5);
}

TEST_F(ViewScreenshotTest, EachPurchasePopupOpensByNameWithItsPanelOverTheDimmedScreen) {
    for (const char* view : {"GameView_Market:1_0", "GameView_Market:0_1", "GameView_FirstBuy",
                             "GameView_BuySuccess:-2_3150", "GameView_BuyLifes:0", "GetAwardView", "ShopSystem:1",
                             "ShopSystem:3", "GameView_BuyTools:2,2", "GiftLayer:2"}) {
        expectPopupOverTheDimmedScreen(m_host, view);
    }
}

TEST_F(ViewScreenshotTest, ThePlayScreenOpensByNameWithItsLevel) {
    struct Shot {
        const char* view;
        int width;
        int height;
    };
    // A normal level in both orientations, the tutorial level, a boss
    // level, a hidden level and a ladder match.
    for (const Shot& s : {Shot{"GameView_Play:12", 720, 1280}, Shot{"GameView_Play:12", 1280, 720},
                          Shot{"GameView_Play:1", 720, 1280}, Shot{"GameView_Play:21", 720, 1280},
                          Shot{"GameView_Play:12_1", 720, 1280}, Shot{"GameView_Play:-1", 720, 1280}}) {
        SCOPED_TRACE(std::string(s.view) + " " + std::to_string(s.width));
        const std::string shot = m_host.path("play.png");
        std::filesystem::remove(shot);
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        ASSERT_EQ(m_host.run(std::string("--headless --frames 90 --frame-size ") + size + " --view " + s.view +
                             " --screenshot '" + shot + "'"),
                  0)
            << m_host.output();
        EXPECT_EQ(m_host.output().find("Invalid spriteFrameName"), std::string::npos) << m_host.output();
        // The picture is for people to look at; where the screen's widgets
        // land is the layout test's to check (tests/desktop/ViewFitTest.cpp).
        auto* image = new eng::Image();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), s.width);
        EXPECT_EQ(image->getHeight(), s.height);
        image->release();
    }
}

}  // namespace

namespace {

class LevelDialogViewTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(LevelDialogViewTest, EachLevelDialogOpensByNameWithoutARunningLevel) {
    for (const char* view :
         {"BattleGoalsLayer:0", "NoMoreMoves:0", "QuitLevelDialog:1", "PauseLayer", "CountdownEndLayer:0"}) {
        SCOPED_TRACE(view);
        const std::string shot = m_host.path("shot.png");
        ASSERT_EQ(m_host.screenshot(view, "720x1280", 40, shot), 0) << m_host.output();
        Screenshot image;
        ASSERT_TRUE(image.load(shot));
        EXPECT_EQ(image.width(), 720);
        EXPECT_EQ(image.height(), 1280);
        // The panel's light colour in the middle third of the screen.
        bool light = false;
        for (int y = 1280 / 3; y < 1280 * 2 / 3 && !light; y += 8) {
            light = image.brightness(360, y) > 600;
        }
        EXPECT_TRUE(light);
    }
}

TEST_F(ViewScreenshotTest, TheResultScreenOpensByNameAsALossOverTheDimmedScreen) {
    const std::string shot = m_host.path("result.png");
    ASSERT_EQ(m_host.screenshot("BattleScoreLayer:0", "720x1280", 60, shot), 0) << m_host.output();
    Screenshot image;
    ASSERT_TRUE(image.load(shot));
    EXPECT_EQ(image.width(), 720);
    EXPECT_EQ(image.height(), 1280);
    // A dimmed corner, the light panel above the middle.
    EXPECT_LT(image.brightness(5, 5), 30);
    EXPECT_GT(image.brightness(60, 640), 600);
    EXPECT_NE(m_host.output().find("result screen without a running board"), std::string::npos) << m_host.output();
}

}  // namespace

namespace {

// The colours of a 720 x 1280 screenshot sampled on a 16-pixel grid; 0,
// with a failure, when the file is no PNG of that size.
size_t sampledColours(const std::string& shot) {
    auto* image = new eng::Image();
    if (!image->initWithImageFile(shot) || image->getWidth() != 720 || image->getHeight() != 1280) {
        ADD_FAILURE() << shot << " is no 720 x 1280 picture";
        image->release();
        return 0;
    }
    std::set<uint32_t> colours;
    const unsigned char* data = image->getData().data();
    for (int y = 0; y < 1280; y += 16) {
        for (int x = 0; x < 720; x += 16) {
            const size_t at = (static_cast<size_t>(y) * 720 + x) * 4;
            colours.insert(data[at] << 16 | data[at + 1] << 8 | data[at + 2]);
        }
    }
    image->release();
    return colours.size();
}

class LevelEntryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The level entry and hidden-level screens by name, on a new player's game:
// a PNG of the frame size that shows more than one colour.
TEST_F(LevelEntryScreenshotTest, EachLevelEntryScreenOpensByName) {
    const struct {
        const char* view;
        int frames;
    } cases[] = {
        {"GameView_LevelInfo:7", 60},
        {"HideLevelEntranceLayer:12_3", 240},
        {"HideDirectlyByAniLayer:buyHide_12_1_3", 60},
        {"HideGameFinishLayer:buyHide_12_1_3", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string shot = m_host.path("shot.png");
        std::filesystem::remove(shot);
        ASSERT_EQ(m_host.run("--headless --frames " + std::to_string(c.frames) + " --frame-size 720x1280 --view " +
                             c.view + " --screenshot '" + shot + "'"),
                  0)
            << m_host.output();
        EXPECT_GT(sampledColours(shot), 3u) << "the screen shows more than a plain fill";
    }
}

// The shared pet dialogs by name: the dialog over the dimmed screen; the
// skill trial's shows its demo board's jewels in several colours.
TEST_F(LevelEntryScreenshotTest, EachPetDialogOpensByName) {
    const struct {
        const char* view;
        size_t minColours;
    } cases[] = {
        {"SelectPetLayer:1", 4},
        {"BuyTalentLayer:1_1", 4},
        {"PetTrialLayer:1_petSelect", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string shot = m_host.path("shot.png");
        std::filesystem::remove(shot);
        ASSERT_EQ(m_host.run(std::string("--headless --frames 60 --frame-size 720x1280 --view ") + c.view +
                             " --screenshot '" + shot + "'"),
                  0)
            << m_host.output();
        EXPECT_GE(sampledColours(shot), c.minColours);
    }
}

}  // namespace

namespace {

class SettingsViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SettingsViewScreenshotTest, ThePanelInBothModesTheInvitationAndTheNoticeOpenByNameOverTheDimmedScreen) {
    for (const char* view : {"GameSettingLayer:0", "GameSettingLayer:1", "GameView_ConnectFB", "FunctionOffTipsBox"}) {
        expectPopupOverTheDimmedScreen(m_host, view);
    }
}

}  // namespace

// Ladder screens.
namespace {

TEST_F(ViewScreenshotTest, EachLadderScreenOpensByNameOverTheDimmedScreen) {
    for (const char* view : {"RankingListScene", "LadderClearingLayer:120", "AwardLayer:0"}) {
        expectPopupOverTheDimmedScreen(m_host, view);
    }
}

}  // namespace
