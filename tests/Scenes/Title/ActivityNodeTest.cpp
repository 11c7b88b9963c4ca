// The activity cards: the arrow, the texts and what a tap leads to, by the
// player's level and the day (which opens the activities), the
// first-purchase card before and after the purchase, and language texts
// that carry printf fields other than "%d".

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Scenes/Title/ActivityNode.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "SettingsScreenTest.h"
#include "Vesk/Vesk_App.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

// Puts one card at a time on the home node and turns what a tap on it leads to into a list of
// strings, so a test compares the whole result with an expected list in one step.
class ActivityNodeTest : public SettingsScreenTest {
protected:
    // A card that could not be created is reported as a failure and still returned as null, so
    // callers have to assert on the result before using it. The frame is run after the card has
    // its place and its parent.
    ActivityNode* addCard(int activityId) {
        ActivityNode* card = ActivityNode::create(activityId);
        EXPECT_NE(card, nullptr);
        if (card != nullptr) {
            card->setPosition(eng::Vec2(60.0f, 400.0f));
            home()->addChild(card, 1);
            frames(1);
        }
        return card;
    }
    // What a tap on the card's button led to: the views it opened on the
    // root layer's content layer and the backend calls, with the notice's
    // message.
    std::vector<std::string> tapOutcome(ActivityNode* card) {
        // Counted before the tap, so that the loop over the backend calls adds what this tap
        // caused and not what earlier cases left in the log.
        const size_t calls = backendCalls().size();
        EXPECT_TRUE(tapWidget(card, "ActivityButton"));
        // The outcome is read after 0.6 seconds and not at once, so a view or a call that the tap
        // brings about with a delay is still listed.
        advance(0.6);
        // Taken before the views are removed below. An entry is the view's name, a colon and its
        // parameter, as in "GameView_BuyTools:2,2".
        std::vector<std::string> outcome = rootViews();
        // The message has to be read before the notice is removed. The cast relies on the name
        // used for the lookup belonging to FunctionOffTipsBox alone.
        for (Abs_Vesk_UI_View* view : viewsOn(rootContent(), FunctionOffTipsBox::kViewName)) {
            outcome.push_back("message " + static_cast<FunctionOffTipsBox*>(view)->getText());
            view->removeFromParent();
        }
        // These views go too, since a view left open would turn up in rootViews for the next case.
        // A new kind of view that a card can open has to be added here.
        for (const char* view : {"GameView_FirstBuy", "GameView_BuyTools"}) {
            for (Abs_Vesk_UI_View* found : viewsOn(rootContent(), view)) {
                found->removeFromParent();
            }
        }
        // Backend calls come last, after the views and the messages, and expected lists have to
        // keep that order because the vectors are compared element by element.
        for (size_t n = calls; n < backendCalls().size(); ++n) {
            outcome.push_back("backend " + backendCalls()[n]);
        }
        frames(1);
        return outcome;
    }
};

using Outcome = std::vector<std::string>;

// The arrow follows the day and the purchase but not the level: on the sale day activity 2 shows
// it at level 14 and at level 15 alike. The level decides what the tap does: 14 gets the notice
// naming level 15, while 15 opens the shop view. A card without an arrow gives an empty outcome,
// meaning no view, no message and no backend call.
TEST_F(ActivityNodeTest, TheArrowAndTheTapFollowTheLevelTheDayAndTheFirstPurchase) {
    const Outcome nothing;
    struct Case {
        const char* what;
        int day;
        int level;
        bool purchased;
        int activity;
        bool arrow;
        Outcome tap;
    } cases[] = {
        {"sale day, level 14",
         kSaleDay,
         14,
         false,
         2,
         true,
         {"FunctionOffTipsBox:", "message This opens at level 15. Keep playing!"}},
        {"sale day, level 15", kSaleDay, 15, false, 2, true, {"GameView_BuyTools:2,2"}},
        {"ladder day, level 12",
         kLadderDay,
         12,
         false,
         3,
         true,
         {"FunctionOffTipsBox:", "message This opens at level 13. Keep playing!"}},
        {"ladder day, level 13", kLadderDay, 13, false, 3, true, {"backend getLadderData"}},
        {"sale closed, level 20", kClosedDay, 20, false, 2, false, nothing},
        {"sale closed, level 3", kLadderDay, 3, false, 2, false, nothing},
        {"ladder closed, level 20", kSaleDay, 20, false, 3, false, nothing},
        {"first purchase not made", kClosedDay, 1, false, 1, true, {"GameView_FirstBuy:"}},
        {"first purchase made", kClosedDay, 1, true, 1, false, nothing},
        {"no such activity", kSaleDay, 20, false, 4, false, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Day, level and purchase are all set again for each case, before the card is created,
        // because the loop runs in one test and values from the case before would otherwise carry
        // over.
        setDay(c.day);
        setLevel(c.level);
        setFirstPurchaseMade(c.purchased);
        ActivityNode* card = addCard(c.activity);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getContentSize(), eng::Size(530.0f, 180.0f));
        // Whether there is an arrow is checked first; the block below is skipped for a null arrow
        // and would not notice one that is missing.
        EXPECT_EQ(card->getArrow() != nullptr, c.arrow);
        if (eng::Armature* arrow = card->getArrow()) {
            EXPECT_EQ(arrow->getParent(), card);
            EXPECT_EQ(arrow->getLocalZOrder(), 2);
            EXPECT_FLOAT_EQ(arrow->getScale(), 0.7f);
            EXPECT_EQ(arrow->getPosition(), eng::Vec2(460.0f, 130.0f));
            EXPECT_EQ(arrow->getAnimation()->getCurrentMovementID(), "Animation1");
        }
        EXPECT_EQ(tapOutcome(card), c.tap);
        // Leaves the home node without a card before the next case adds its own at the same
        // position.
        card->removeFromParent();
    }
}

// The numbers in the tips, 15 and 13, are the levels at which the tap test sees activities 2 and 3
// open, so a changed level has to be changed in both tests.
TEST_F(ActivityNodeTest, EachCardShowsItsPicturesAndItsTextsFilledWithItsNumbers) {
    struct Case {
        int activity;
        const char* picture;
        const char* icon;
        const char* title;
        const char* tips;
    } cases[] = {
        {1, "panel_huodong_03.png", "icon_huodong_03.png", "First purchase x3", "Rewards worth 3 times the price"},
        {2, "panel_huodong_01.png", "icon_huodong_01.png", "Booster sale x3", "Boosters on sale from level 15"},
        {3, "panel_huodong_02.png", "icon_huodong_02.png", "Ladder bonus x3", "Weekend ladder from level 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        ActivityNode* card = addCard(c.activity);
        ASSERT_NE(card, nullptr);
        auto* button = dynamic_cast<eng::ui::Button*>(widget(card, "ActivityButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalTextureName(), c.picture);
        EXPECT_EQ(button->getPressedTextureName(), c.picture);
        EXPECT_EQ(button->getDisabledTextureName(), "");
        auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(card, "GoodsIcon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getTextureName(), c.icon);
        EXPECT_EQ(textOf(card, "TitleLabel"), c.title);
        EXPECT_EQ(textOf(card, "TipsLabel"), c.tips);
        // The comparisons above are between names and would pass for a picture that does not
        // exist, so the same names are checked as frames too.
        expectFramesExist({c.picture, c.icon});
        card->removeFromParent();
    }
    expectLayoutMatchesLookups(ActivityNode::kLayoutFile);
    expectArmaturesExist({{ActivityNode::kArrowFile, ActivityNode::kArrowArmature}});
    expectLanguageKeys(ActivityNode::kSection, {"title_1", "title_2", "title_3", "tips_1", "tips_2", "tips_3"});
}

// The notification alone must not remove the arrow; the recorded purchase decides. It is therefore
// posted twice, before and after the purchase is set, to the same card.
TEST_F(ActivityNodeTest, TheFirstPurchaseNotificationTakesTheArrowAwayOnceThePurchaseIsMade) {
    setFirstPurchaseMade(false);
    ActivityNode* first = addCard(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getArrow(), nullptr);
    // Heard before the purchase is recorded: the arrow stays.
    app()->postNotify("notify_get_first_recharge", "", true);
    ASSERT_NE(first->getArrow(), nullptr);

    setFirstPurchaseMade(true);
    eng::Armature* arrow = first->getArrow();
    // The extra reference keeps the arrow alive once the card lets go of it, so that its parent
    // can still be read. The release below pairs with it.
    arrow->retain();
    // No frame is run between this call and the checks, so the card has to react within the
    // notification itself.
    app()->postNotify("notify_get_first_recharge", "", true);
    EXPECT_EQ(first->getArrow(), nullptr);
    EXPECT_EQ(arrow->getParent(), nullptr);
    arrow->release();
    EXPECT_EQ(tapOutcome(first), Outcome{}) << "the offer is not opened again";
}

// A language text is data and must not reach a printf-style call as its format: "%s" or "%n" there
// would read arguments nobody passed. The 3 and the 15 are still filled in, while the other fields
// come out unchanged.
TEST_F(ActivityNodeTest, LanguageTextsWithOtherPrintfFieldsAreShownAsTheyStand) {
    std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/tests/Scenes/Title/fixtures/lng_format_texts.json");
    ASSERT_TRUE(in.good());
    // The file has to be in place before restartGame, so that the restarted game works with these
    // texts. Day and level are set after the restart.
    writeFile("lng_en_or_str.json", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    restartGame();
    setDay(kSaleDay);
    // One level below the 15 of activity 2, so the tap brings up the notice and its message is
    // covered as well as the two labels.
    setLevel(14);
    ActivityNode* card = addCard(2);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(textOf(card, "TitleLabel"), "%s %n sale x3");
    EXPECT_EQ(textOf(card, "TipsLabel"), "%n%s from 15%");
    EXPECT_EQ(tapOutcome(card), (Outcome{"FunctionOffTipsBox:", "message %s level 15 %n %x"}));
}

}  // namespace
