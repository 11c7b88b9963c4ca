// The quit confirmation: the kinds and their texts and pictures, the pause
// at each entry into the tree, the answers of OK, Cancel, Close and the back
// key with their delivery (at once or at the next logic tick), kind 2's
// silent cancel, one answer per dialog, and the scale rule.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/QuitLevelDialog.h"
#include "core/LayerColor.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Index 0 is the resume notice and index 1 the pause notice. answers() keeps only these two, so
// the game-pause post made on entering the tree never shows up among a dialog's answers.
const std::vector<std::string> kAnswers = {"notify_chessboard_game_resume", "notify_chessboard_show_pause"};

class QuitLevelDialogTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;

    // Stacks the dialog by name and keeps a reference of its own, so a test may still ask about
    // the dialog after it has closed itself. A null from stack() is passed on, and callers assert
    // on it.
    QuitLevelDialog* open(const std::string& parameter) {
        QuitLevelDialog* dialog = stack<QuitLevelDialog>(QuitLevelDialog::kViewName, parameter);
        if (dialog != nullptr) {
            m_alive = eng::RefPtr<QuitLevelDialog>(dialog);
            advance(0.5);
        }
        return dialog;
    }
    // The answers as "name payload (at once|next tick)".
    std::vector<std::string> answers() {
        // A waiting post with payload "1" becomes "notify_chessboard_show_pause 1 (next tick)". An
        // empty payload adds no space, as in "notify_chessboard_game_resume (at once)". The order
        // is that of posting, so comparing lists checks the sequence too.
        std::vector<std::string> out;
        for (const auto& post : bus().posts()) {
            if (post.name == kAnswers[0] || post.name == kAnswers[1]) {
                out.push_back(post.name + (post.payload.empty() ? "" : " " + post.payload) +
                              (post.immediate ? " (at once)" : " (next tick)"));
            }
        }
        return out;
    }

    // Holds only the dialog opened last; the next open() lets go of the one before it.
    eng::RefPtr<QuitLevelDialog> m_alive;
};

TEST_F(QuitLevelDialogTest, EachKindTakesItsTextsAndPicture) {
    // raise is counted from the height the layout file gives the picture, not from the panel's
    // edge.
    struct Row {
        const char* parameter;
        int kind;
        const char* title;
        const char* picture;
        float raise, scale;
    };
    // The plain kind must stay first, because its picture supplies the height the later rows are
    // measured against. The last row shows that a leading blank is accepted and that an unknown
    // number is kept as the kind while the normal texts and picture are used.
    const Row rows[] = {
        {"", QuitLevelDialog::kNormal, "Quit the level?", "panel_lifesui.png", 0.0f, 1.0f},
        {"1", QuitLevelDialog::kHidden, "Leave the hidden level?", "panel_ch_gbbx.png", 30.0f, 0.8f},
        {"2", QuitLevelDialog::kTimeUp, "Leave the hidden level?", "panel_ch_gbbx.png", 30.0f, 0.8f},
        {"-1", QuitLevelDialog::kLadder, "Leave the match?", "icon_chahua.png", 0.0f, 0.7f},
        {" 7", 7, "Quit the level?", "panel_lifesui.png", 0.0f, 1.0f},
    };
    // Zero stands for "not measured yet".
    float layoutY = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        // Without this the pause posts of earlier rows would add up and the count of one below
        // would fail from the second row on.
        bus().clear();
        QuitLevelDialog* dialog = open(row.parameter);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getKind(), row.kind);
        EXPECT_EQ(textOf(dialog, "Title"), row.title);
        auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(dialog, "LifeIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTextureName(), row.picture);
        // Taken once, from the first row. With a layout height of y, kinds 1 and 2 must then sit
        // at y + 30 and the others at y.
        if (row.kind == QuitLevelDialog::kNormal && layoutY == 0.0f) {
            layoutY = icon->getPositionY();
        }
        EXPECT_FLOAT_EQ(icon->getPositionY(), layoutY + row.raise);
        EXPECT_FLOAT_EQ(icon->getScale(), row.scale);
        // Entering the tree paused the level, at once.
        const auto paused = bus().postsOf("notify_chessboard_game_pause");
        ASSERT_EQ(paused.size(), 1u);
        EXPECT_TRUE(paused[0].immediate);
        dialog->removeFromParent();
    }
    expectLayoutMatchesLookups("QuitLevelDialog.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    expectFramesExist({"panel_lifesui.png", "panel_ch_gbbx.png", "icon_chahua.png"});
    for (const char* section : {"normal_quit_level_dialog", "hide_quit_level_dialog", "jjc_quit_level_dialog"}) {
        expectLanguageKeys(section, {"title", "tips", "ok_button", "cancel_button"});
    }
}

TEST_F(QuitLevelDialogTest, EachTriggerAnswersOnceAfterTheExitAndKindTwoCancelsSilently) {
    struct Row {
        const char* parameter;
        const char* trigger;  // a button, or "back"
        // In the order of posting; an empty list means the dialog must close without a word.
        std::vector<std::string> answers;
    };
    const std::string confirmed = "notify_chessboard_show_pause 1 (next tick)";
    const std::vector<std::string> cancelled = {"notify_chessboard_game_resume (at once)",
                                                "notify_chessboard_show_pause 2 (next tick)"};
    const Row rows[] = {
        {"", "OKButton", {confirmed}},    {"", "CancelButton", cancelled},
        {"", "CloseButton", cancelled},   {"", "back", cancelled},
        {"1", "CancelButton", cancelled}, {"-1", "OKButton", {confirmed}},
        {"2", "OKButton", {confirmed}},   {"2", "CancelButton", {}},
        {"2", "CloseButton", {}},         {"2", "back", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.parameter) + " " + row.trigger);
        QuitLevelDialog* dialog = open(row.parameter);
        ASSERT_NE(dialog, nullptr);
        // Only what follows the trigger may count.
        bus().clear();
        // The back key is not held back by a running guide.
        GameData::getInstance()->m_bGuideRunning = true;
        if (std::string(row.trigger) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(dialog, row.trigger));
        }
        // The flag lives in the shared GameData, so it is put back before the next row opens its
        // dialog.
        GameData::getInstance()->m_bGuideRunning = false;
        EXPECT_TRUE(dialog->isClosing());
        // 0.3 s and then 0.2 s bracket the end of the exit: at 0.3 s the dialog is still in the
        // tree and silent, at 0.5 s it is gone and has answered.
        advance(0.3);
        EXPECT_THAT(answers(), testing::IsEmpty());  // after the exit's first 0.3 s
        EXPECT_TRUE(inTree(dialog));
        advance(0.2);
        EXPECT_EQ(answers(), row.answers);
        EXPECT_FALSE(inTree(dialog));
        // The answers at the next tick were delivered once, by then.
        advance(0.3);
        // The same list again: a second delivery would make it longer.
        EXPECT_EQ(answers(), row.answers);
    }
}

TEST_F(QuitLevelDialogTest, OneAnswerPerDialog) {
    QuitLevelDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    bus().clear();
    ASSERT_TRUE(tapWidget(dialog, "OKButton"));
    // A quarter of a second is still within the exit, so the second tap meets a dialog that is in
    // the tree but already closing. Its result is ignored, since only the answers matter.
    advance(0.25);
    tapWidget(dialog, "CancelButton");
    // Calls the quit path directly, so the guard has to hold there as well and not just on the
    // buttons.
    dialog->doQuitEvent();
    advance(1.0);
    EXPECT_EQ(answers(), std::vector<std::string>{"notify_chessboard_show_pause 1 (next tick)"});
}

TEST_F(QuitLevelDialogTest, ThePauseIsPostedAtEachEntryIntoTheTree) {
    QuitLevelDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    eng::Node* parent = dialog->getParent();
    dialog->removeFromParent();
    // The node can go back into the tree because m_alive kept it after the removal. The bus is not
    // cleared in between, so the two posts are the one from open() and the one from here.
    parent->addChild(dialog);
    EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 2u);
}

TEST_F(QuitLevelDialogTest, InAPortraitAreaThePanelKeepsScaleOne) {
    QuitLevelDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    eng::ui::Layout* panel = dialog->getContentPanel();
    const eng::Size size = dialog->getContentSize();
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    // The dimming layer is looked up as child 0, so a node added before it in the dialog breaks
    // this check.
    auto* dim = dynamic_cast<eng::LayerColor*>(dialog->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 130);
    screenshot("QuitLevelDialog_portrait");
}

class QuitLevelDialogLandscapeTest : public QuitLevelDialogTest {
protected:
    // Reaches the base fixture's width and height constructor through the constructors
    // QuitLevelDialogTest inherits.
    QuitLevelDialogLandscapeTest() : QuitLevelDialogTest(1280, 720) {}
};

TEST_F(QuitLevelDialogLandscapeTest, APanelTallerThanNinetyPerCentIsScaledToIt) {
    QuitLevelDialog* dialog = open("1");
    ASSERT_NE(dialog, nullptr);
    eng::ui::Layout* panel = dialog->getContentPanel();
    const eng::Size size = dialog->getContentSize();
    // Makes sure the area really is landscape before the height rule is tried.
    ASSERT_GT(size.width, size.height);
    screenshot("QuitLevelDialog_landscape");
    // The limit is a share of the dialog's height: for 720 it would be 0.9 * 720 = 648.
    expectHeightRule(dialog, panel, 0.9f);
}

}  // namespace
