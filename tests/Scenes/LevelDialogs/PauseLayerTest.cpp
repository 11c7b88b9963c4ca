// The pause panel: the pause on entry, its texts, the music and sound-effect
// switches with their stored settings and pictures, the answers of Resume,
// Close, the back key and Quit (each at once, once), and the scale rule.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/PauseLayer.h"
#include "Vesk/Vesk_App.h"
#include "platform/UserDefault.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Adds the pause panel to the home view, lets its entrance finish, drives it with taps and quit
// events, and checks the bus, the stored settings and the pictures. These two names are the
// answers the panel can give: resume the level, or ask for the quit confirmation. Entering already
// posts a pause, so the test of the answers clears the bus after open(). The sound switches are
// application-wide state and are set before the panel opens.
const std::vector<std::string> kAnswers = {"notify_chessboard_game_resume", "notify_chessboard_show_pause"};

class PauseLayerTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;

    // The panel added to the home view as the play screen adds it to itself.
    PauseLayer* open() {
        PauseLayer* panel = addToHome<PauseLayer>(PauseLayer::kViewName, "", PauseLayer::kZOrder);
        if (panel != nullptr) {
            panel->setTag(PauseLayer::kTag);
            // Keeps the panel's memory valid after its exit, so inTree(panel) can be asked once it
            // is gone.
            m_alive = eng::RefPtr<PauseLayer>(panel);
            // Gives the entrance time to finish before a test taps a button.
            advance(0.5);
        }
        return panel;
    }
    // A missing widget, or one that is not an image, gives a marker text, so the comparison fails
    // with a readable message instead of a null access.
    std::string pictureOf(PauseLayer* panel, const std::string& name) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(widget(panel, name));
        return image != nullptr ? image->getTextureName() : "<none>";
    }

    eng::RefPtr<PauseLayer> m_alive;
};

TEST_F(PauseLayerTest, EnteringPausesTheLevelAndTheTextsComeFromThePauseSection) {
    PauseLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    const auto paused = bus().postsOf("notify_chessboard_game_pause");
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_TRUE(paused[0].immediate);
    EXPECT_EQ(textOf(panel, "Title"), "Paused");
    EXPECT_EQ(textOf(panel, "Resume"), "Resume");
    EXPECT_EQ(textOf(panel, "Quit"), "Quit");
    expectLayoutMatchesLookups("PauseView.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    expectFramesExist({"btn_yinyue.png", "btn_yinyueclose.png", "btn_yinliang.png", "btn_yinliangclose.png"});
    expectLanguageKeys("pause", {"title", "resume_button", "quit_button"});
    screenshot("PauseLayer");
}

// Each switch starts off and is tapped three times: on, off, on. The panel is then left through
// Quit, and the setting must still be on, both in Vesk_App and in UserDefault.
TEST_F(PauseLayerTest, EachSwitchFlipsItsStoredSettingAndPictureAndTheChangesOutliveTheQuit) {
    struct Row {
        const char* button;
        const char* picture;
        const char* setting;
        bool (*isOn)();
        void (*setOn)(bool);
        const char* onPicture;
        const char* offPicture;
    };
    const Row rows[] = {
        {"MusicButton", "MusicImage", "sound", [] { return Vesk_App::getInstance()->sound_isOn(); },
         [](bool on) { Vesk_App::getInstance()->sound_setOn(on); }, "btn_yinyue.png", "btn_yinyueclose.png"},
        {"VolumeButton", "VolumeImage", "effect", [] { return Vesk_App::getInstance()->effect_isOn(); },
         [](bool on) { Vesk_App::getInstance()->effect_setOn(on); }, "btn_yinliang.png", "btn_yinliangclose.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Set before open(), because the panel has to come up with the picture that matches the
        // current setting.
        row.setOn(false);
        PauseLayer* panel = open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(pictureOf(panel, row.picture), row.offPicture);
        ASSERT_TRUE(tapWidget(panel, row.button));
        EXPECT_TRUE(row.isOn());
        // The default is the opposite of the expected value, here and in the reads below, so a key
        // that was never stored fails the check.
        EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(row.setting, false));
        EXPECT_EQ(pictureOf(panel, row.picture), row.onPicture);
        // Taps close together are held off by a guard; 0.25 s is enough for the next one to count.
        advance(0.25);
        ASSERT_TRUE(tapWidget(panel, row.button));
        EXPECT_FALSE(row.isOn());
        EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(row.setting, true));
        EXPECT_EQ(pictureOf(panel, row.picture), row.offPicture);
        advance(0.25);
        ASSERT_TRUE(tapWidget(panel, row.button));
        EXPECT_TRUE(inTree(panel));
        ASSERT_TRUE(tapWidget(panel, "QuitButton"));
        advance(0.5);
        EXPECT_FALSE(inTree(panel));
        EXPECT_TRUE(row.isOn());
        EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(row.setting, false));
    }
}

TEST_F(PauseLayerTest, ResumeCloseAndTheBackKeyResumeQuitAsksToQuitEachOnceAtOnce) {
    struct Row {
        const char* trigger;  // a button, or "quit event" (the play screen's back key)
        std::vector<std::string> answers;
    };
    const Row rows[] = {
        {"ResumeButton", {"notify_chessboard_game_resume 0"}},
        {"CloseButton", {"notify_chessboard_game_resume 0"}},
        {"quit event", {"notify_chessboard_game_resume 0"}},
        {"QuitButton", {"notify_chessboard_show_pause 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trigger);
        PauseLayer* panel = open();
        ASSERT_NE(panel, nullptr);
        // Drops the pause posted on entry, so the checks below see only what the trigger and the
        // later taps caused.
        bus().clear();
        if (std::string(row.trigger) == "quit event") {
            panel->doQuitEvent();
        } else {
            ASSERT_TRUE(tapWidget(panel, row.trigger));
        }
        // A second trigger during the exit answers nothing more.
        advance(0.25);
        tapWidget(panel, "ResumeButton");
        panel->doQuitEvent();
        advance(0.1);
        // The two looks enclose the end of the exit: the panel is still in the tree 0.35 s after
        // the trigger and gone at 0.55 s.
        EXPECT_TRUE(inTree(panel));
        advance(0.2);
        EXPECT_EQ(postsNamed(kAnswers), row.answers);
        for (const auto& post : bus().posts()) {
            EXPECT_TRUE(post.immediate) << post.name;
        }
        EXPECT_FALSE(inTree(panel));
    }
}

TEST_F(PauseLayerTest, InAPortraitAreaThePanelKeepsScaleOne) {
    PauseLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    const eng::Size size = panel->getContentSize();
    EXPECT_FLOAT_EQ(panel->getContentPanel()->getScale(), 1.0f);
    EXPECT_EQ(panel->getContentPanel()->getPosition(), eng::Vec2(size.width / 2.0f, size.height / 2.0f));
}

class PauseLayerLandscapeTest : public PauseLayerTest {
protected:
    // Turns the screen wide, so the height limit applies to the panel.
    PauseLayerLandscapeTest() : PauseLayerTest(1280, 720) {}
};

TEST_F(PauseLayerLandscapeTest, APanelTallerThanNinetyPerCentIsScaledToIt) {
    PauseLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    // The limit passed is 0.9 of the height, where the out-of-moves offer uses 0.8.
    expectHeightRule(panel, panel->getContentPanel(), 0.9f);
}

}  // namespace
