// The talent purchase popup and the talent panel on a running game: the
// slot table, paying for a talent (the callback once after the exit, a
// second Buy during the exit charging nothing), a gold shortage before and
// after the first store purchase, Close and the back key, the panel's
// covers and bright states, the burst only when a cover goes away in a
// refresh with true, the two arrangements, and the panel leaving before the
// purchase answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "PetDialogTest.h"
#include "Scenes/Pet/BuyTalentLayer.h"
#include "Scenes/Pet/PetTalentPanel.h"
#include "object/RefPtr.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// Exercises the talent popup and the talent panel against the same live player data: the gold
// balance and the talent flags in the pet records. openPopup puts a popup on the game's root
// content and notes its callbacks, while openPanel puts a panel on the home view, from where it
// opens popups of its own. A purchase has two moments, and the tests depend on their order: gold
// and flag change at the tap, and the callback, with the panel's refresh, follows after the exit.
// Balances and flags are therefore set before a popup opens, and time is advanced before results
// that belong to the exit are read.
class TalentTest : public orbis::test::PetDialogTest {
protected:
    // The parameter is pet and slot joined by an underscore: "1_2" is slot 2 of pet 1.
    BuyTalentLayer* openPopup(const std::string& parameter) {
        BuyTalentLayer* popup = BuyTalentLayer::createMe(parameter);
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) {
            return nullptr;
        }
        // The popup goes where the game puts its own, so rootViews() and the back key can reach
        // it.
        BuyTalentLayer::addToRootContent(popup);
        // Replaces whatever callback the popup has. A popup opened by the panel does not pass
        // through here, so it leaves the list untouched.
        popup->m_buyCallBack = [this](eng::Ref* sender) {
            calls.push_back(static_cast<BuyTalentLayer*>(sender)->getParent() != nullptr);
        };
        advance(0.5);
        return popup;
    }
    // The talent panel of the pet on the home view, laid out wide.
    PetTalentPanel* openPanel(int petId) {
        PetTalentPanel* panel = PetTalentPanel::createPetTalentPanel(petId);
        EXPECT_NE(panel, nullptr);
        home()->addChild(panel, 2);
        // Sets the wide 650 x 330 arrangement, so that slots have their places before a test taps
        // them.
        panel->resetPanelSize(true);
        frames(1);
        return panel;
    }
    // Walks up to the root, because a label whose own flag is set is still unseen inside a hidden
    // parent. A null node counts as shown, so callers rule out null first.
    static bool shown(eng::Node* node) {
        for (; node != nullptr; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }
    // Each callback noted whether the popup was still in the tree.
    std::vector<bool> calls;
};

TEST_F(TalentTest, TheSlotTable) {
    struct Case {
        std::string parameter;
        bool talent1;
        std::string icon;
        std::string title;
        std::string text;
        bool buyShown;
        std::string price;
    };
    // Slot 0 is never for sale. Slot 1 appears both without and with the talent to show that
    // owning it hides Buy, and slot 2 appears for two pets because the price follows the pet: 60
    // and 80.
    const std::vector<Case> cases = {
        {"1_0", false, "icon_20power.png", "Battle power", "Raises the battle score by 5%.", false, ""},
        {"1_1", false, "icon_djmanqi.png", "Full start", "The pet starts each level with its skill charged.", true,
         "30"},
        {"1_1", true, "icon_djmanqi.png", "Full start", "The pet starts each level with its skill charged.", false, ""},
        {"1_2", true, "icon_djjiabs.png", "Extra moves", "The pet brings extra moves into each level.", true, "60"},
        {"2_2", false, "icon_djjiabs.png", "Extra moves", "The pet brings extra moves into each level.", true, "80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter + (c.talent1 ? " with talent 1" : ""));
        // Written in every round, so that a flag set by one case does not carry over into the
        // next. It has to come before the popup opens, which reads it while building.
        PetComponent::getInstance()->getPetData(1)->m_bTalent1 = c.talent1;
        BuyTalentLayer* popup = openPopup(c.parameter);
        ASSERT_NE(popup, nullptr);
        auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(popup, "Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTextureName(), c.icon);
        EXPECT_EQ(textOf(popup, "Title"), c.title);
        EXPECT_EQ(textOf(popup, "Text"), c.text);
        EXPECT_EQ(isShown(popup, "BuyTalentButton"), c.buyShown);
        // The price is compared only where Buy is shown; the empty text in the other cases is a
        // filler.
        if (c.buyShown) {
            EXPECT_EQ(textOf(popup, "Value_1"), c.price);
        }
        auto* bonus = dynamic_cast<eng::ui::TextBMFont*>(widget(popup, "IconLabel"));
        ASSERT_NE(bonus, nullptr);
        // Only the score slot carries the percentage. The check includes the parents, as the label
        // may be hidden through the node around it.
        EXPECT_EQ(shown(bonus), c.parameter == "1_0");
        if (c.parameter == "1_0") {
            EXPECT_EQ(bonus->getString(), "5%");
        }
        popup->removeFromParent();
    }
    expectLayoutMatchesLookups(BuyTalentLayer::kLayoutFile);
    expectLanguageKeys("pet_talent", {"title_1", "title_2", "title_3", "tips_1", "tips_2", "tips_3"});
    expectFramesExist({"icon_20power.png", "icon_djmanqi.png", "icon_djjiabs.png"});
}

TEST_F(TalentTest, AMissingPetRecordShowsTheSlotWithoutAPrice) {
    // Pet 9 has no record, "1" lacks a slot and "1_1_1" has a part too many. All three end the
    // same way: a popup without Buy and one log line.
    for (const std::string parameter : {"9_1", "1", "1_1_1"}) {
        SCOPED_TRACE(parameter);
        // Emptied in each round, so the count below belongs to this parameter alone.
        log().clear();
        BuyTalentLayer* popup = openPopup(parameter);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(isShown(popup, "BuyTalentButton"));
        EXPECT_EQ(logLines("talent purchase: no record of pet").size(), 1u);
        popup->removeFromParent();
    }
}

TEST_F(TalentTest, BuyPaysOnceAndCallsBackOnceAfterTheExit) {
    // The talent costs 30, so 100 leaves 70 after one purchase and would leave 40 after two.
    setBalances(100, 0, 0, 0);
    BuyTalentLayer* popup = openPopup("1_1");
    // Keeps the popup readable after its exit has taken it out of the tree.
    eng::RefPtr<BuyTalentLayer> held(popup);
    ASSERT_TRUE(tapWidget(popup, "BuyTalentButton"));
    // Gold and flag have changed at the tap, while the callback list is still empty: the payment
    // does not wait for the exit.
    EXPECT_EQ(GameData::getInstance()->getMoney(), 70);
    EXPECT_TRUE(PetComponent::getInstance()->getPetData(1)->m_bTalent1);
    EXPECT_TRUE(calls.empty());
    // A second Buy during the exit acts on nothing: it would find the
    // talent bought and open the shortage screens.
    advance(0.25);
    // Makes the button visible for certain, so that the tap tests the closing state and not a
    // hidden button.
    popup->getBuyButton()->setVisible(true);
    // The result of the tap is left unchecked on purpose; what counts is that gold and callbacks
    // stay the same.
    tapWidget(popup, "BuyTalentButton");
    popup->doQuitEvent();
    pressBack();
    advance(1.0);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 70);
    // A single true: one call, made while the popup still had its parent.
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(rootViews("GameView_FirstBuy").empty());
    EXPECT_TRUE(rootViews("GameView_Market").empty());
}

TEST_F(TalentTest, CloseAndTheBackKeyNeverCallBack) {
    // Enough gold for the talent, so a purchase started by mistake would show as 70 at the end.
    setBalances(100, 0, 0, 0);
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "Close");
        BuyTalentLayer* popup = openPopup("1_1");
        eng::RefPtr<BuyTalentLayer> held(popup);
        if (back) {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(popup, "btnClose"));
        }
        advance(1.0);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GameData::getInstance()->getMoney(), 100);
    EXPECT_FALSE(PetComponent::getInstance()->getPetData(1)->m_bTalent1);
}

TEST_F(TalentTest, ShortGoldOpensTheFirstPurchaseOrTheMarketOnTheRootAndKeepsThePopup) {
    struct Case {
        bool firstPurchaseMade;
        std::string view;
        std::string parameter;
    };
    // The first purchase screen takes no parameter, while the market is opened with "1_0".
    for (const Case& c : std::vector<Case>{{false, "GameView_FirstBuy", ""}, {true, "GameView_Market", "1_0"}}) {
        SCOPED_TRACE(c.view);
        // 29 is one short of the price of 30. The 7 coins are there to show that the shortage is
        // not covered from another balance.
        setBalances(29, 7, 0, 0);
        setFirstPurchaseMade(c.firstPurchaseMade);
        BuyTalentLayer* popup = openPopup("1_1");
        ASSERT_TRUE(tapWidget(popup, "BuyTalentButton"));
        frames(1);
        const std::vector<Abs_Vesk_UI_View*> opened = rootViews(c.view);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]->getParameter(), c.parameter);
        // The shop must not lie beneath the popup that opened it; an equal order is accepted.
        EXPECT_GE(opened[0]->getLocalZOrder(), popup->getLocalZOrder());
        EXPECT_EQ(GameData::getInstance()->getMoney(), 29);
        EXPECT_EQ(ResComponent::getInstance()->getCoin(), 7);
        EXPECT_FALSE(PetComponent::getInstance()->getPetData(1)->m_bTalent1);
        // The popup stays in place and is not closing, so the player can return to it after the
        // shop.
        EXPECT_EQ(popup->getParent(), gameLayer()->getContentLayer());
        EXPECT_FALSE(popup->isClosing());
        // Both views are removed at once, without their exits, so the next round counts only what
        // it opened itself.
        opened[0]->removeFromParent();
        popup->removeFromParent();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(TalentTest, ThePanelShowsTheBonusAndCoversTheMissingTalents) {
    PetTalentPanel* panel = openPanel(1);
    EXPECT_EQ(panel->getBattleScoreLabel()->getString(), "5%");
    EXPECT_TRUE(panel->getSlotButton(0)->isBright());
    // Slot 0 is the score bonus and is bright from the start; only slots 1 and 2 have a cover to
    // check.
    for (int talent : {1, 2}) {
        EXPECT_TRUE(panel->getLockOverlay(talent)->isVisible()) << talent;
        EXPECT_FALSE(panel->getSlotButton(talent)->isBright()) << talent;
    }
    EXPECT_EQ(textOf(panel, "BuyLabel1"), "Unlock");
    EXPECT_EQ(panel->getTitle()->getString(), "Talents");

    // A feeding raised the level: the owner's refresh with false shows the
    // new bonus, and a talent bought elsewhere uncovers without a burst.
    PetComponent::getInstance()->getPetData(1)->m_nLevel = 3;
    // Changing the record does not touch the panel by itself. The update below reads level and
    // flags anew: level 1 gave 5% and level 3 gives 12%.
    PetComponent::getInstance()->getPetData(1)->m_bTalent2 = true;
    panel->updatePetId(1, false);
    EXPECT_EQ(panel->getBattleScoreLabel()->getString(), "12%");
    EXPECT_FALSE(panel->getLockOverlay(2)->isVisible());
    EXPECT_TRUE(panel->getSlotButton(2)->isBright());
    EXPECT_EQ(burstsOn(panel->getSlotButton(2)), 0);

    // A pet without a record: both covered, no bonus, one line.
    log().clear();
    // The cover of slot 2 was just taken away for pet 1 and must return here, since covers follow
    // the pet shown and not the panel's history.
    panel->updatePetId(5, false);
    EXPECT_EQ(panel->getBattleScoreLabel()->getString(), "0%");
    EXPECT_TRUE(panel->getLockOverlay(2)->isVisible());
    EXPECT_EQ(logLines("talent panel: no record of pet 5").size(), 1u);
    expectLayoutMatchesLookups(PetTalentPanel::kLayoutFile);
    expectLanguageKeys("pet_feed", {"title_2", "unlock_button"});
}

TEST_F(TalentTest, ASlotTapOpensThePopupAndAPurchaseUncoversWithOneBurst) {
    setBalances(200, 0, 0, 0);
    PetTalentPanel* panel = openPanel(1);
    ASSERT_TRUE(tapWidget(panel, "TalentButton_1"));
    // One frame for the popup to appear on the root; its entrance still needs the half second that
    // follows.
    frames(1);
    std::vector<Abs_Vesk_UI_View*> popups = rootViews(BuyTalentLayer::kViewName);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getParameter(), "1_1");
    advance(0.5);
    ASSERT_TRUE(tapWidget(popups[0], "BuyTalentButton"));
    // The panel waits for the exit.
    EXPECT_TRUE(panel->getLockOverlay(1)->isVisible());
    // Long enough for the popup's exit, after which its callback refreshes the panel with true.
    advance(0.6);
    EXPECT_TRUE(rootViews(BuyTalentLayer::kViewName).empty());
    // 200 - 30: the price was taken once.
    EXPECT_EQ(GameData::getInstance()->getMoney(), 170);
    EXPECT_FALSE(panel->getLockOverlay(1)->isVisible());
    EXPECT_TRUE(panel->getSlotButton(1)->isBright());
    // Slot 1 went from covered to uncovered in a refresh with true, the one case that makes a
    // burst.
    EXPECT_EQ(burstsOn(panel->getSlotButton(1)), 1);
    // A later refresh with true finds the cover hidden already.
    panel->updatePetId(1, true);
    // Still 1, so the repeated refresh added none.
    EXPECT_EQ(burstsOn(panel->getSlotButton(1)), 1);
    EXPECT_EQ(burstsOn(panel->getSlotButton(2)), 0);

    // An owned talent's slot still opens the popup, without Buy.
    ASSERT_TRUE(tapWidget(panel, "TalentButton_1"));
    frames(1);
    // The list is fetched again, because the pointers in it belong to the first popup, which has
    // left the tree.
    popups = rootViews(BuyTalentLayer::kViewName);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_FALSE(isShown(popups[0], "BuyTalentButton"));
}

TEST_F(TalentTest, APanelGoneBeforeThePurchaseAnswersIsNotCalled) {
    setBalances(200, 0, 0, 0);
    PetTalentPanel* panel = openPanel(1);
    // Keeps the panel alive outside the tree, so that its cover and bursts can be read at the end.
    eng::RefPtr<PetTalentPanel> held(panel);
    // Called directly instead of through a slot tap; it opens the same popup for slot 1.
    panel->buyPetTelent(1);
    advance(0.5);
    std::vector<Abs_Vesk_UI_View*> popups = rootViews(BuyTalentLayer::kViewName);
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_TRUE(tapWidget(popups[0], "BuyTalentButton"));
    // Removed between the payment and the callback, the gap in which the popup still has an answer
    // to give to a panel that has left.
    panel->removeFromParent();
    advance(1.0);
    EXPECT_TRUE(rootViews(BuyTalentLayer::kViewName).empty());
    // The purchase stands without the panel, as gold and flag changed at the tap.
    EXPECT_TRUE(PetComponent::getInstance()->getPetData(1)->m_bTalent1);
    // The panel's refresh did not run: its cover is as it was.
    EXPECT_TRUE(panel->getLockOverlay(1)->isVisible());
    EXPECT_EQ(burstsOn(panel->getSlotButton(1)), 0);
}

TEST_F(TalentTest, TheTwoArrangements) {
    PetTalentPanel* panel = openPanel(1);
    struct Case {
        bool wide;
        eng::Size size;
        float rotation;
        std::vector<eng::Vec2> slots;
    };
    // Wide comes a second time after tall, to show that switching back restores each value and
    // that the rotation does not add up. The slots run 180 apart across the wide panel and 168
    // apart down the tall one.
    const std::vector<Case> cases = {
        {true, eng::Size(650, 330), 0.0f, {{145, 120}, {325, 120}, {505, 120}}},
        {false, eng::Size(330, 650), -90.0f, {{171, 450}, {171, 282}, {171, 114}}},
        {true, eng::Size(650, 330), 0.0f, {{145, 120}, {325, 120}, {505, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide ? "wide" : "tall");
        panel->resetPanelSize(c.wide);
        // The width is read from the panel and the height from its content panel, so a change that
        // reaches only one of them fails.
        EXPECT_EQ(panel->getContentSize().width, c.size.width);
        EXPECT_EQ(panel->getContentPanel()->getContentSize().height, c.size.height);
        EXPECT_EQ(panel->getBottomBg()->getRotation(), c.rotation);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(panel->getSlotButton(slot)->getPosition(), c.slots[static_cast<size_t>(slot)]) << slot;
        }
        // The title itself is not moved; the box around it is, so the place is read from the
        // parent.
        eng::Node* box = panel->getTitle()->getParent();
        EXPECT_EQ(box->getPosition(), c.wide ? eng::Vec2(65, 230) : eng::Vec2(16.5f, 520));
    }
}

TEST_F(TalentTest, Screenshot) {
    BuyTalentLayer* popup = openPopup("1_1");
    ASSERT_NE(popup, nullptr);
    PetTalentPanel* panel = openPanel(1);
    // Moves the panel to the corner of the home view, so the picture shows it together with the
    // popup on the root.
    panel->setPosition(eng::Vec2(0, 0));
    screenshot("buy_talent_1_1");
}

}  // namespace
