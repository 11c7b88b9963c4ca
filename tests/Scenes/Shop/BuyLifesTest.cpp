// The buy-lives dialog: its texts, the purchases routed to the success
// popup in its place, the lives-full box in its place, the reminder switch,
// the top bar during a level, and its close.

#include <gmock/gmock.h>

#include <string>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Scenes/Shop/GameView_BuyLifes.h"
#include "ShopScreenTest.h"
#include "UI/CustomAlert.h"
#include "UI/UpMenuLayer.h"
#include "object/RefPtr.h"
#include "ui/Text.h"

namespace {

// Drives the buy-lives dialog through its widgets and checks what it leaves behind in GameData and
// on its parent node. The purchase tests set lives and gold, add a dialog through addDialog, tap a
// button by name, then read the balances and look up the view that took the dialog's place.
// GameData is one shared instance, so each purchase case sets its own starting values, and the
// reminder test puts its flag back. A test that reads the dialog after it has left its parent
// holds it in a RefPtr.
class BuyLifesTest : public ShopScreenTest {
protected:
    // The z-order can be chosen because the view that replaces the dialog is expected at the same
    // one: 6 for the success popup and 5 for the lives-full box.
    GameView_BuyLifes* addDialog(const std::string& parameter = "0", int zOrder = 6) {
        return show(GameView_BuyLifes::createMe(parameter), zOrder);
    }
};

TEST_F(BuyLifesTest, TheDialogShowsItsTwoPacksAndTexts) {
    GameView_BuyLifes* dialog = addDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getViewType(), "GameView_BuyLifes");
    EXPECT_EQ(textOf(dialog, "Title"), "Buy Lives");
    EXPECT_EQ(textOf(dialog, "InfoLabelss"), "Out of lives? Buy some and keep playing!");
    EXPECT_EQ(textOf(dialog, "PrestigeBuyLifesNum"), "\u00d71");
    EXPECT_EQ(textOf(dialog, "PrestigeBuyLifesValue"), "3");
    EXPECT_EQ(textOf(dialog, "GoldBuyLifesNum"), "\u00d75");
    EXPECT_EQ(textOf(dialog, "BuyLifeValue"), "9");
    auto* notify = dynamic_cast<eng::ui::Text*>(widget(dialog, "NotifyLabel"));
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->getString(), "Tell me when my lives are full");
    EXPECT_EQ(notify->getFontSize(), 20);
    expectLayoutMatchesLookups("BuyLifes.json");
    // Checked last, so that it also covers anything logged by the lookups above.
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(BuyLifesTest, APurchaseReplacesTheDialogByTheSuccessPopupAtOnce) {
    // The lives and gold before the tap, then both after it, and the parameter expected on the
    // popup.
    struct Case {
        const char* button;
        int lives, gold;
        int livesAfter, goldAfter;
        const char* popup;
    };
    // The first pack turns 3 gold into one life. The second costs 9, so 10 gold leaves 1 and the
    // lives go from 0 to 5.
    const Case cases[] = {
        {"BuyLifesButton_1", 0, 3, 1, 0, "-1_1"},
        {"BuyLifesButton_2", 0, 10, 5, 1, "-1_5"},
        // The game state caps bought lives at 99: 9 gold for 2 lives, and
        // the popup still reads five.
        {"BuyLifesButton_2", 97, 9, 99, 0, "-1_5"},
    };
    GameData* state = GameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.lives) + " lives");
        // Set again for each row, because the purchase of the row before has changed both values
        // in the shared state.
        setLives(c.lives, 0);
        setBalances(c.gold, 0, 0, 0);
        // The tap takes the dialog off its parent, so the RefPtr keeps it alive for the
        // getParent() check that follows.
        eng::RefPtr<GameView_BuyLifes> dialog(addDialog("1", 6));
        ASSERT_NE(dialog.get(), nullptr);
        ASSERT_TRUE(tapWidget(dialog.get(), c.button));
        // Gone in the same frame, without its exit.
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(state->getCurrentLife(), c.livesAfter);
        EXPECT_EQ(state->getMoney(), c.goldAfter);
        Abs_Vesk_UI_View* popup = oneViewOn(home(), "GameView_BuySuccess");
        ASSERT_NE(popup, nullptr);
        // The parameter is the item and the count: "-1_5" stands for lives, five of them.
        EXPECT_EQ(popup->getParameter(), c.popup);
        EXPECT_EQ(popup->getLocalZOrder(), 6);
        // Removed by hand so that the next row finds its own popup alone on home().
        popup->removeFromParent();
        advance(0.5);
    }
}

// The box takes over the dialog's parent and z-order, just as the success popup does after a
// purchase, but neither gold nor lives may change.
TEST_F(BuyLifesTest, AtFullLivesEitherButtonPutsTheOneButtonBoxInItsPlaceAndChargesNothing) {
    GameData* state = GameData::getInstance();
    for (const char* button : {"BuyLifesButton_1", "BuyLifesButton_2"}) {
        SCOPED_TRACE(button);
        setLives(99, 0);
        // 50 gold covers either pack, so the refusal can only come from the full lives and not
        // from a lack of money.
        setBalances(50, 0, 0, 0);
        eng::RefPtr<GameView_BuyLifes> dialog(addDialog("0", 5));
        ASSERT_NE(dialog.get(), nullptr);
        ASSERT_TRUE(tapWidget(dialog.get(), button));
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(state->getMoney(), 50);
        EXPECT_EQ(state->getCurrentLife(), 99);
        auto* box = dynamic_cast<CustomAlert*>(oneViewOn(home(), "CustomAlert"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), 5);
        EXPECT_EQ(textOf(box, "Message"), "Your lives are already full.");
        EXPECT_EQ(textOf(box, "Retry"), "OK");
        // The box has a second button in its layout, which must stay hidden when there is nothing
        // to choose.
        EXPECT_FALSE(isShown(box, "ActionButton_2"));
        EXPECT_TRUE(viewsOn(home(), "GameView_BuySuccess").empty());
        box->removeFromParent();
        advance(0.5);
    }
    // Below the cap the test answers false and opens nothing.
    setLives(98, 0);
    // isLifesFull() is called directly here, without a tap. At 98, one below the cap, the dialog
    // must still be on home() and no box may have appeared.
    GameView_BuyLifes* dialog = addDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isLifesFull());
    EXPECT_EQ(dialog->getParent(), home());
    EXPECT_TRUE(viewsOn(home(), "CustomAlert").empty());
}

TEST_F(BuyLifesTest, TheReminderSwitchFlipsOnEveryCompletedTouch) {
    GameData* state = GameData::getInstance();
    // The sequence of expected values in the loop starts from a switch that is on.
    ASSERT_TRUE(state->m_bLifeFullNotify);
    GameView_BuyLifes* dialog = addDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(isShown(dialog, "SwitchNotifyOn"));
    EXPECT_FALSE(isShown(dialog, "SwitchNotifyOff"));
    // Three taps show that the switch goes both ways, and they leave it off, which is the state
    // the second dialog has to pick up.
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        ASSERT_TRUE(tapWidget(dialog, "SwitchNotifyButton"));
        EXPECT_EQ(state->m_bLifeFullNotify, on);
        EXPECT_EQ(isShown(dialog, "SwitchNotifyOn"), on);
        EXPECT_EQ(isShown(dialog, "SwitchNotifyOff"), !on);
    }
    // A dialog opened later shows the switch as it is.
    GameView_BuyLifes* next = addDialog("1", 8);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(isShown(next, "SwitchNotifyOn"));
    EXPECT_TRUE(isShown(next, "SwitchNotifyOff"));
    // The flag lives in the shared GameData, and this test itself starts by requiring it to be on.
    state->m_bLifeFullNotify = true;
}

TEST_F(BuyLifesTest, DuringALevelTheDialogCarriesTheTopBarAndTakesItAlongWhenItCloses) {
    {
        GameView_BuyLifes* outside = addDialog();
        ASSERT_NE(outside, nullptr);
        EXPECT_FALSE(outside->isInLevel());
        EXPECT_EQ(outside->getTopBar(), nullptr);
        outside->removeFromParent();
    }
    // The board stays in scope to the end of the test. Without one the dialog above was outside a
    // level and had no top bar.
    GameModel_Chessboard board;
    eng::RefPtr<GameView_BuyLifes> dialog(showOn(rootContent(), GameView_BuyLifes::createMe("1"), 0));
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_TRUE(dialog->isInLevel());
    UpMenuLayer* bar = dialog->getTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMode(), 0);
    EXPECT_EQ(bar->getParent(), dialog.get());
    const eng::Size& size = dialog->getContentSize();
    const eng::Size& barSize = bar->getContentSize();
    // Centred across the dialog with its top edge on the dialog's. For example, a bar 100 high in
    // a dialog 960 high sits at y 860.
    EXPECT_EQ(bar->getPosition(), eng::Vec2((size.width - barSize.width) / 2.0f, size.height - barSize.height));

    pressBack();
    // Late enough for the bar to have finished its move, yet early enough for the dialog to be
    // still on its parent. After 0.65 seconds in all it must be gone.
    advance(0.35);
    // The bar leaves through the top edge, the panel sideways.
    EXPECT_FLOAT_EQ(bar->getPositionY(), size.height);
    EXPECT_EQ(dialog->getParent(), rootContent());
    advance(0.3);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(BuyLifesTest, TheCloseButtonClosesWithTheExitAndChangesNothing) {
    setLives(2, 0);
    setBalances(30, 0, 0, 0);
    eng::RefPtr<GameView_BuyLifes> dialog(addDialog());
    ASSERT_NE(dialog.get(), nullptr);
    ASSERT_TRUE(tapWidget(dialog.get(), "CloseButton"));
    // Unlike a purchase, closing plays the exit: the dialog is still on home() after 0.2 seconds
    // and gone after 0.6.
    advance(0.2);
    EXPECT_EQ(dialog->getParent(), home());
    advance(0.4);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 30);
    EXPECT_EQ(GameData::getInstance()->getCurrentLife(), 2);
}

}  // namespace
