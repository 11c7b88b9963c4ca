// The pet details dialog: the display kind with its groups and price, each
// buy route and where its screen opens, the gold popup's callback turning
// the dialog to owned, the share of a player logged in with its answers,
// Close and the back key after a purchase, and the wide screen.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Vesk/Vesk_UI_Helper.h"
#include "UI/PopupFrame.h"
#include "GameData/FBComponent.h"
#include "PetScreenTest.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetShowLayer.h"
#include "UI/CustomAlert.h"
#include "net/FakeJavaSide.h"
#include "object/RefPtr.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

// Opens the details dialog directly on the home view, without a pet house behind it. A test sets
// login, ownership and balances, opens the dialog for a pet id and taps its buttons by name. It
// then reads the result from the display kind, the visible groups, the balances and the posted
// notifications. Screens opened by the dialog become its siblings on the home view, so their order
// is compared with the dialog's own. Answers to a share are fed in through the fake Java side.
class PetShowLayerTest : public orbis::test::PetScreenTest {
protected:
    using PetScreenTest::PetScreenTest;

    void SetUp() override {
        PetScreenTest::SetUp();
        finishPetGuides();
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(PetNode::kIceFile);
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(PetNode::kLightFile);
        // The social platform is shared by the whole program, so it is saved here for TearDown to
        // restore. Messages sent during the start are dropped, so that counts of sent shares begin
        // at zero.
        m_platform = FBComponent::socialPlatform();
        eng::FakeJavaSide::instance().clearSent();
    }
    void TearDown() override {
        // Without this a login made by one test would carry over to the next, and a purchase there
        // would show the share group in place of the feed group.
        FBComponent::setSocialPlatform(m_platform);
        PetScreenTest::TearDown();
    }
    void logIn() {
        // Only the login question is replaced; the rest of the saved platform stays as it was.
        // Call it before the purchase, which chooses between the share and the feed group.
        FBComponent::SocialPlatform platform = m_platform;
        platform.isAuthorized = [] { return true; };
        FBComponent::setSocialPlatform(platform);
    }
    PetShowLayer* open(int petId) {
        PetShowLayer* dialog = PetShowLayer::createMe(std::to_string(petId));
        EXPECT_NE(dialog, nullptr) << petId;
        if (dialog != nullptr) {
            // Uses the order of a dialog above the shelf. Expected orders of further screens are
            // written relative to kZ.
            home()->addChild(dialog, kZ);
            advance(0.5);
        }
        return dialog;
    }
    // The groups shown, as "buy", "feed", "share" and "note" (the not-for-sale text).
    std::vector<std::string> groups(PetShowLayer* dialog) const {
        std::vector<std::string> shown;
        // The result follows the order of this list, and the tests compare it as a whole, so a
        // group shown in addition makes them fail too.
        for (const auto& group : {std::make_pair("BuyButtonLayer", "buy"), std::make_pair("FeedButtonLayer", "feed"),
                                  std::make_pair("ShareButtonLayer", "share"), std::make_pair("Text", "note")}) {
            if (isShown(dialog, group.first)) {
                shown.push_back(group.second);
            }
        }
        return shown;
    }
    // The platform's answer to the share, delivered at a logic tick.
    void answerShare(const std::string& result) {
        // The answer carries 39, the same number under which the share request was sent. The half
        // second gives the logic tick time to deliver it.
        eng::FakeJavaSide::instance().postMsgFromJava(39, result);
        advance(0.5);
    }
    static constexpr int kZ = 11;
    FBComponent::SocialPlatform m_platform;
};

TEST_F(PetShowLayerTest, TheDisplayKindDecidesTheGroupsAndThePrice) {
    // Pet 1 is owned; 2 sells for silver stored as -5000; 3 for 150 gold
    // (its silver price too); 4 for 200/80 macarons; 5 for 0/0; 6 is not
    // for sale.
    const struct {
        int pet;
        int kind;
        std::vector<std::string> groups;
        const char* panel;
        std::vector<std::pair<const char*, const char*>> values;
    } cases[] = {
        {1, 1, {"feed"}, "MacaronBuyPetLayer", {}},
        {2, 4, {"buy"}, "SilverBuyPetLayer", {{"SilverBuyPetValue", "5000"}}},
        {3, 3, {"buy"}, "GoldBuyPetLayer", {{"GoldBuyPetValue", "150"}}},
        {4, 5, {"buy"}, "MacaronBuyPetLayer", {{"MacaronBuyPetValue_1", "200"}, {"MacaronBuyPetValue_2", "80"}}},
        {5, 5, {"buy"}, "MacaronBuyPetLayer", {{"MacaronBuyPetValue_1", "0"}, {"MacaronBuyPetValue_2", "0"}}},
        {6, 2, {"note"}, "MacaronBuyPetLayer", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pet);
        PetShowLayer* dialog = open(c.pet);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getDisplayKind(), c.kind);
        EXPECT_EQ(groups(dialog), c.groups);
        for (const char* panel : {"MacaronBuyPetLayer", "GoldBuyPetLayer", "SilverBuyPetLayer"}) {
            // Reads the panel's own flag, not whether it can be seen. For pets 1 and 6 the macaron
            // panel is flagged visible although the buy group is not shown.
            EXPECT_EQ(widget(dialog, panel)->isVisible(), std::string(panel) == c.panel) << panel;
        }
        for (const auto& value : c.values) {
            // The silver price stored as -5000 must appear without its sign, as 5000.
            EXPECT_EQ(textOf(dialog, value.first), value.second);
        }
        // Kind 1 is the owned pet, the one case without ice.
        EXPECT_EQ(dialog->getPetNode()->isFrozen(), c.kind != 1);
        EXPECT_FALSE(isShown(dialog, "DuiHuaKuangImage"));
        dialog->removeFromParent();
    }
    expectLayoutMatchesLookups(PetShowLayer::kLayoutFile);
    expectLanguageKeys("pet_show", {"tips", "continue_button", "share_button", "unlock_button"});
    expectLanguageKeys("clearing_ranking_upgrade", {"tips_2", "tips_3", "continue_button"});
}

TEST_F(PetShowLayerTest, EachBuyRouteShortOfItsCurrencyOpensItsScreenWhereItBelongs) {
    const struct {
        int pet;
        bool firstPurchaseMade;
        const char* view;
        const char* parameter;
        int z;
    } cases[] = {
        {2, false, "ShopSystem", "3", kZ},
        {3, false, "GameView_FirstBuy", "", kZ + 10},
        {3, true, "GameView_Market", "1_0", kZ + 10},
        {4, false, "GoldBuyPetLayer", "4_0", kZ + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        setFirstPurchaseMade(c.firstPurchaseMade);
        // Each pet is short by a single unit: 149 of 150 gold, 4999 of 5000 silver, 199 of 200
        // macarons. The second macaron price is met exactly, so one missing kind is enough to stop
        // the purchase.
        setBalances(149, 4999, 199, 80);
        RecordingView::clearJournal();
        PetShowLayer* dialog = open(c.pet);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(tapWidget(dialog, "BuyButton"));
        Abs_Vesk_UI_View* opened = nullptr;
        // The dialog stays on the home view beside the new screen, so the screen is picked out by
        // its view type and not by its position among the children.
        for (eng::Node* child : home()->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            if (view != nullptr && view->getViewType() == c.view) {
                opened = view;
            }
        }
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getParameter(), c.parameter);
        EXPECT_EQ(opened->getLocalZOrder(), c.z);
        EXPECT_EQ(dialog->getDisplayKind(), c.pet == 2 ? 4 : c.pet == 3 ? 3 : 5) << "nothing bought";
        // A pet that was not bought has no record at all, hence null and not a record at level 0.
        EXPECT_EQ(GameData::getInstance()->getPetData(c.pet), nullptr);
        EXPECT_EQ(balances(), (std::vector<int>{149, 4999, 199, 80}));
        // Both are removed so that the next case does not find an old screen in its search.
        opened->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(PetShowLayerTest, ExactlyThePriceBuysAtOnceAndTurnsTheDialogToOwned) {
    const struct {
        int pet;
        std::vector<int> before, after;
    } cases[] = {
        {2, {0, 5000, 0, 0}, {0, 0, 0, 0}},
        {3, {150, 5000, 0, 0}, {0, 5000, 0, 0}},
        {4, {0, 0, 200, 80}, {0, 0, 0, 0}},
        {5, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pet);
        // Pet 3 also has a silver price, and this row holds enough of both currencies. Only the
        // 150 gold goes and the 5000 silver stays, which shows that gold is the route taken.
        setBalances(c.before[0], c.before[1], c.before[2], c.before[3]);
        // Clears the bus so that the single payload expected below can only come from this
        // purchase.
        bus().clear();
        PetShowLayer* dialog = open(c.pet);
        ASSERT_TRUE(tapWidget(dialog, "BuyButton"));
        EXPECT_EQ(balances(), c.after);
        EXPECT_EQ(levelOf(c.pet), 1);
        EXPECT_EQ(dialog->getDisplayKind(), 1);
        EXPECT_EQ(groups(dialog), (std::vector<std::string>{"feed"})) << "not logged in";
        EXPECT_THAT(payloadsOf("notify_pet_scene_update_pet_ani"), testing::ElementsAre(std::to_string(c.pet)));
        EXPECT_TRUE(dialog->getPetNode()->getPetNodeData().owned);
        ASSERT_TRUE(tapWidget(dialog, "BuyButton"));
        EXPECT_EQ(balances(), c.after) << "an owned pet is not bought twice";
        dialog->removeFromParent();
    }
}

TEST_F(PetShowLayerTest, TheGoldPopupsPurchaseTurnsTheOpenDialogToOwned) {
    // Pet 4 costs 200/80, so 50/50 leaves 150 and 30 missing, and the popup sells those for the 41
    // gold. The purchase spends the 50/50 as well, which is why all balances end at 0.
    setBalances(41, 0, 50, 50);
    eng::RefPtr<PetShowLayer> dialog(open(4));
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyButton"));
    const auto popups = childrenOf<GoldBuyPetLayer>(home());
    ASSERT_EQ(popups.size(), 1u);
    // Gives the popup time to open before its button is tapped.
    advance(0.5);
    bus().clear();
    ASSERT_TRUE(tapWidget(popups[0], "BuyButton"));
    // By now the popup has reported its purchase. The dialog must take this up while it stays
    // open, without being created again.
    advance(0.6);
    EXPECT_EQ(balances(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(dialog->getDisplayKind(), 1);
    EXPECT_EQ(dialog->getParent(), home()) << "still open";
    EXPECT_EQ(groups(dialog.get()), (std::vector<std::string>{"feed"}));
    EXPECT_THAT(payloadsOf("notify_pet_scene_update_pet_ani"), testing::ElementsAre("4"));
    advance(7.5);
    EXPECT_FALSE(dialog->getPetNode()->isFrozen()) << "the figure thawed";
}

TEST_F(PetShowLayerTest, AShareAnsweredZeroThanksAndPaysOneGoldOnce) {
    logIn();
    // Exactly the price of pet 3, so the gold is 0 after the purchase and the 1 found later is the
    // reward alone.
    setBalances(150, 0, 0, 0);
    eng::RefPtr<PetShowLayer> dialog(open(3));
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyButton"));
    EXPECT_EQ(groups(dialog.get()), (std::vector<std::string>{"share"}));
    ASSERT_TRUE(tapWidget(dialog.get(), "ShareButton"));
    frames(2);  // the screenshot is taken after the next draw
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(39).size(), 1u);
    auto* share = dynamic_cast<eng::ui::Button*>(widget(dialog.get(), "ShareButton"));
    EXPECT_FALSE(share->isTouchEnabled()) << "while the share is pending";
    answerShare("0");
    const auto alerts = childrenOf<CustomAlert>(home());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getLocalZOrder(), kZ + 1);
    EXPECT_EQ(balances(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(groups(dialog.get()), (std::vector<std::string>{"feed"}));
    EXPECT_TRUE(share->isTouchEnabled());
    // The first answer ended the pending share. A repeated one must bring neither a second gold
    // nor a second alert.
    answerShare("0");
    EXPECT_EQ(balances(), (std::vector<int>{1, 0, 0, 0})) << "no share pending";
    EXPECT_EQ(childrenOf<CustomAlert>(home()).size(), 1u);
}

TEST_F(PetShowLayerTest, AShareAnsweredOneOnlyMakesTheButtonTouchableAgain) {
    logIn();
    setBalances(150, 0, 0, 0);
    eng::RefPtr<PetShowLayer> dialog(open(3));
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyButton"));
    ASSERT_TRUE(tapWidget(dialog.get(), "ShareButton"));
    answerShare("1");
    auto* share = dynamic_cast<eng::ui::Button*>(widget(dialog.get(), "ShareButton"));
    EXPECT_TRUE(share->isTouchEnabled());
    // The pending mark has to go after this answer too, and the share group stays, so the player
    // can try again.
    EXPECT_FALSE(dialog->isSharePending());
    EXPECT_TRUE(childrenOf<CustomAlert>(home()).empty());
    EXPECT_EQ(balances(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(groups(dialog.get()), (std::vector<std::string>{"share"}));
}

TEST_F(PetShowLayerTest, AnAnswerToAnotherScreensShareChangesNothing) {
    logIn();
    setBalances(5, 0, 0, 0);
    eng::RefPtr<PetShowLayer> dialog(open(3));
    // The share button was not tapped, so no share is pending in this dialog and the answer is
    // ignored, even for a player who is logged in.
    answerShare("0");
    EXPECT_EQ(balances(), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_TRUE(childrenOf<CustomAlert>(home()).empty());
    EXPECT_EQ(groups(dialog.get()), (std::vector<std::string>{"buy"}));
}

TEST_F(PetShowLayerTest, CloseAfterAPurchaseOpensTheFeedingDialogAndTheBackKeyDoesNot) {
    setBalances(0, 0, 0, 0);
    eng::RefPtr<PetShowLayer> closed(open(5));
    ASSERT_TRUE(tapWidget(closed.get(), "BuyButton"));
    ASSERT_TRUE(tapWidget(closed.get(), "CloseButton"));
    // The tap on Feed falls into the closing that Close has already begun. Both lead to the
    // feeding dialog, so only one may open.
    ASSERT_TRUE(tapWidget(closed.get(), "FeedButton"));
    advance(0.6);
    EXPECT_EQ(closed->getParent(), nullptr);
    auto feeds = childrenOf<PetFeedLayer>(home());
    ASSERT_EQ(feeds.size(), 1u) << "one closing";
    EXPECT_EQ(feeds[0]->getPetId(), 5);
    // The feeding dialog takes over the order of the dialog it replaces.
    EXPECT_EQ(feeds[0]->getLocalZOrder(), kZ);
    // Removed so that the count after the back key starts from none.
    feeds[0]->removeFromParent();

    // Ownership is set before the dialog opens, so it comes up as owned without a purchase, and
    // the back key alone decides what follows.
    own(2, 1);
    eng::RefPtr<PetShowLayer> backed(open(2));
    backed->onKeyBack();
    advance(0.6);
    EXPECT_EQ(backed->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<PetFeedLayer>(home()).empty());
}

TEST_F(PetShowLayerTest, CloseOfAPetNotOwnedOnlyClosesAndTrialOpensAbove) {
    eng::RefPtr<PetShowLayer> dialog(open(6));
    ASSERT_TRUE(tapWidget(dialog.get(), "TrialButton"));
    RecordingView* trial = RecordingView::findLive("PetTrialLayer");
    ASSERT_NE(trial, nullptr);
    // The parameter joins the pet id and a word for the screen the trial was opened from.
    EXPECT_EQ(trial->getParameter(), "6_petShow");
    EXPECT_EQ(trial->getLocalZOrder(), kZ + 1);
    // The trial lies one above the dialog, so it is taken away before Close is tapped.
    trial->removeFromParent();
    ASSERT_TRUE(tapWidget(dialog.get(), "CloseButton"));
    advance(0.6);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<PetFeedLayer>(home()).empty());
}

TEST_F(PetShowLayerTest, APetWithoutATableRowFailsWithOneLogLine) {
    // Cleared first, so that the one line counted below comes from this failed creation.
    log().clear();
    EXPECT_EQ(PetShowLayer::createMe("99"), nullptr);
    EXPECT_EQ(logLines("PetShowLayer:").size(), 1u);
}

// A wide screen whose visible area is lower than the body / 0.85.
class PetShowLayerWideTest : public PetShowLayerTest {
protected:
    // Passes the screen size up through the inherited constructors, so the same fixture starts on
    // a wide screen.
    PetShowLayerWideTest() : PetShowLayerTest(1280, 720) {}
};

TEST_F(PetShowLayerWideTest, TheBodyTakesEightyFivePercentOfTheHeightThirtyBelowTheCentre) {
    eng::RefPtr<PetShowLayer> dialog(open(4));
    const eng::Size area = dialog->getContentSize();
    eng::ui::Layout* body = dialog->getContentLayer();
    // Guards the case under test: the body has to be taller than 85 percent of the area to be
    // scaled down. A body 1000 high in an area 720 high would get 720 / 1000 * 0.85 = 0.612 and be
    // drawn 612 high.
    ASSERT_GT(body->getContentSize().height, area.height * 0.85f);
    EXPECT_FLOAT_EQ(body->getScale(), area.height / body->getContentSize().height * 0.85f);
    EXPECT_FLOAT_EQ(body->getPositionX(), area.width / 2);
    // 30 below the centre, as far as the bottom edge lets the body go:
    // here 0.85 of the height does not fit 30 lower, so it rests on the edge.
    const eng::Rect drawn = Vesk_UI_Helper::getWorldToNodeBox(dialog.get(), PopupFrame::drawnWorldBox(body));
    EXPECT_GT(body->getPositionY(), area.height / 2 - 30);
    // The box was brought into the dialog's own coordinates, where 0 is the bottom edge, so this
    // means the body rests exactly on it.
    EXPECT_NEAR(drawn.getMinY(), 0.0f, 0.01f);
    // On a wide screen with the room, 30 below the centre.
    dialog->changeSize(area.width * 2, area.height * 2, true, 1.0f);
    // The variable area still holds the old size. Half of the doubled height equals the old
    // height, so 30 below the new centre is area.height - 30; for 720 that is 1440 / 2 - 30 = 690.
    EXPECT_FLOAT_EQ(body->getPositionY(), area.height - 30);
}

}  // namespace
