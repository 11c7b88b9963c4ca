// The gold popup for missing macarons: the missing amounts and their gold
// price, the rows of the kinds missing, paying with exactly the price or
// opening the shop one gold short, the mode's callback after the exit and
// only while its opener is in the tree, Close and the back key, a second
// Buy during the exit, and the parameters it refuses.

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "PetScreenTest.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "object/RefPtr.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

// Each popup gets both callbacks, whatever its mode, so a report also proves that the right one of
// the two ran. The opener is the home view, which stays in the tree; the test about a vanished
// opener builds its popup by hand for that reason.
class GoldBuyPetLayerTest : public orbis::test::PetScreenTest {
protected:
    // The popup beside an opener node, with callbacks noting (mode, pet,
    // popup still in the tree).
    GoldBuyPetLayer* open(const std::string& parameter) {
        GoldBuyPetLayer* popup = GoldBuyPetLayer::createMe(parameter);
        EXPECT_NE(popup, nullptr) << parameter;
        if (popup == nullptr) {
            return nullptr;
        }
        home()->addChild(popup, kZ);
        // Builds one callback per mode: 0 for buying a pet, 1 for feeding it. The numbers match
        // the second part of the popup's parameter, as in 4_0 and 1_1.
        auto note = [this](int mode) {
            return [this, mode](eng::Ref* sender, int petId) {
                auto* self = static_cast<GoldBuyPetLayer*>(sender);
                reports.push_back({mode, petId, self->getParent() != nullptr});
            };
        };
        popup->m_buyCallBack = OpenerCallback<eng::Ref*, int>(home(), note(0));
        popup->m_feedCallBack = OpenerCallback<eng::Ref*, int>(home(), note(1));
        advance(0.5);
        return popup;
    }
    // The equality operator is what lets ElementsAre compare whole reports.
    struct Report {
        int mode, pet;
        bool inTree;
        bool operator==(const Report& o) const { return mode == o.mode && pet == o.pet && inTree == o.inTree; }
    };
    // The popup's own z-order. The shop is expected 10 above it, so the tests compare with this
    // value rather than a bare number.
    static constexpr int kZ = 20;
    std::vector<Report> reports;
};

TEST_F(GoldBuyPetLayerTest, MissingMacaronsAndTheirGoldPrice) {
    // Pet 4 costs 200 and 80 macarons; pet 1 (owned at level 1) feeds for 30/10.
    const struct {
        // The parameter is the pet id, an underscore and the mode. Each kind of macaron is priced
        // and rounded down by itself before adding: 13.5 and 28.5 give 13 + 28 = 41, not 42. In
        // the third case 30 of the first kind come to 2 gold and 10 of the second to 9, together
        // 11.
        const char* parameter;
        int macaron1, macaron2;
        int missing1, missing2, gold;
    } cases[] = {
        {"4_0", 50, 50, 150, 30, 41},  // 150 * 90 / 1000 = 13, 30 * 95 / 100 = 28
        {"4_0", 300, 0, 0, 80, 72},    // more in hand than the price: 0 missing; 80 * 90 / 100
        {"1_1", 0, 0, 30, 10, 11},
        {"1_1", 30, 10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " with " << c.macaron1 << "/" << c.macaron2);
        setBalances(100, 0, c.macaron1, c.macaron2);
        GoldBuyPetLayer* popup = open(c.parameter);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getMissing1(), c.missing1);
        EXPECT_EQ(popup->getMissing2(), c.missing2);
        EXPECT_EQ(popup->getGoldPrice(), c.gold);
        EXPECT_EQ(textOf(popup, "BuyPetMissingValue_1"), std::to_string(c.missing1));
        EXPECT_EQ(textOf(popup, "BuyPetMissingValue_2"), std::to_string(c.missing2));
        EXPECT_EQ(textOf(popup, "BuyPetGoldValue"), std::to_string(c.gold));
        // Takes the popup away before the next case opens its own. The plain pointer must not be
        // used after this.
        popup->removeFromParent();
    }
    expectLayoutMatchesLookups(GoldBuyPetLayer::kLayoutFile);
    expectLanguageKeys("gold_buy_pet", {"tips"});
}

TEST_F(GoldBuyPetLayerTest, OneKindMissingHidesItsRowAndCentresTheOther) {
    // Pet 4 costs 200 and 80, so 200 in hand covers the first kind and hides row 1, and 80 of the
    // second hides row 2. With nothing in hand both rows stay.
    const struct {
        int macaron1, macaron2;
        bool row1, row2;
    } cases[] = {{200, 0, false, true}, {0, 80, true, false}, {0, 0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.macaron1 << "/" << c.macaron2);
        setBalances(0, 0, c.macaron1, c.macaron2);
        GoldBuyPetLayer* popup = open("4_0");
        ASSERT_NE(popup, nullptr);
        auto* box = dynamic_cast<eng::ui::ImageView*>(widget(popup, "MacaronsBoxBg"));
        ASSERT_NE(box, nullptr);
        // Where a lone row belongs: 80 left of and 50 below the middle of the box, worked out from
        // the box's real size. A row that has company must not sit there.
        const eng::Vec2 single(box->getContentSize().width / 2 - 80, box->getContentSize().height / 2 - 50);
        for (int row = 1; row <= 2; ++row) {
            const bool shown = row == 1 ? c.row1 : c.row2;
            const std::string name = "MacaronsLayer_" + std::to_string(row);
            EXPECT_EQ(isShown(popup, name), shown) << name;
            if (shown && !(c.row1 && c.row2)) {
                EXPECT_EQ(widget(popup, name)->getPosition(), single) << name;
            }
            if (c.row1 && c.row2) {
                EXPECT_NE(widget(popup, name)->getPosition(), single) << name << " stays as laid out";
            }
        }
        popup->removeFromParent();
    }
}

TEST_F(GoldBuyPetLayerTest, ExactlyThePriceBuysAndOneGoldLessOpensTheShop) {
    const struct {
        // With 50 of each macaron in hand, pet 4 lacks 150 and 30, which is 41 gold. The cases
        // therefore sit exactly on the price and one below it, the latter once for each shop.
        int gold;
        bool firstPurchaseMade;
        const char* shop;  // null: the purchase goes through
    } cases[] = {{41, false, nullptr}, {40, false, "GameView_FirstBuy"}, {40, true, "GameView_Market"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold");
        // The first case buys pet 4. Without emptying the list the later cases would find it owned
        // and could not show that nothing was bought.
        PetComponent::getInstance()->setOwnPetList({});
        setFirstPurchaseMade(c.firstPurchaseMade);
        setBalances(c.gold, 0, 50, 50);
        RecordingView::clearJournal();
        reports.clear();
        eng::RefPtr<GoldBuyPetLayer> popup(open("4_0"));
        ASSERT_TRUE(tapWidget(popup.get(), "BuyButton"));
        advance(0.6);
        if (c.shop == nullptr) {
            EXPECT_NE(GameData::getInstance()->getPetData(4), nullptr);
            // The 41 gold pays for the missing macarons and the 50 of each in hand are used up as
            // well, so all the balances end at zero.
            EXPECT_EQ(balances(), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_THAT(reports, testing::ElementsAre(Report{0, 4, true}));
            EXPECT_EQ(popup->getParent(), nullptr);
            continue;
        }
        EXPECT_EQ(GameData::getInstance()->getPetData(4), nullptr);
        EXPECT_EQ(balances(), (std::vector<int>{c.gold, 0, 50, 50}));
        RecordingView* shop = RecordingView::findLive(c.shop);
        ASSERT_NE(shop, nullptr);
        // The shop depends on whether a first purchase was made: the market opens with a
        // parameter, the first-buy offer with none.
        EXPECT_EQ(shop->getParameter(), c.firstPurchaseMade ? "1_0" : "");
        EXPECT_EQ(shop->getParent(), home());
        EXPECT_EQ(shop->getLocalZOrder(), kZ + 10);
        EXPECT_EQ(popup->getParent(), home()) << "the popup stays";
        EXPECT_TRUE(reports.empty());
        // Both views would otherwise stay on the home view and be found again in the next case.
        shop->removeFromParent();
        popup->removeFromParent();
    }
}

TEST_F(GoldBuyPetLayerTest, FeedingModeFeedsAndReportsAfterTheExit) {
    // With no macarons at all, feeding pet 1 from level 1 lacks 30 and 10, so 11 gold is exactly
    // the price.
    setBalances(11, 0, 0, 0);
    eng::RefPtr<GoldBuyPetLayer> popup(open("1_1"));
    ASSERT_TRUE(tapWidget(popup.get(), "BuyButton"));
    // No time has passed since the tap: the level and the balances change inside it, and only the
    // callback is put off.
    EXPECT_EQ(levelOf(1), 2) << "fed at once";
    EXPECT_EQ(balances(), (std::vector<int>{0, 0, 0, 0}));
    advance(0.3);
    EXPECT_TRUE(reports.empty()) << "the callback waits for the exit";
    advance(0.3);
    EXPECT_THAT(reports, testing::ElementsAre(Report{1, 1, true}));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(GoldBuyPetLayerTest, ASecondBuyDuringTheExitChargesNothingMore) {
    // After the first payment 89 gold is left, plenty for another, so a second charge would show
    // in the balance instead of being refused for lack of gold.
    setBalances(100, 0, 0, 0);
    eng::RefPtr<GoldBuyPetLayer> popup(open("1_1"));
    ASSERT_TRUE(tapWidget(popup.get(), "BuyButton"));
    advance(0.25);
    ASSERT_TRUE(tapWidget(popup.get(), "BuyButton"));
    // The back key during the exit must not drop the callback that the first Buy has already
    // earned, nor run it twice.
    popup->onKeyBack();
    advance(0.6);
    EXPECT_EQ(levelOf(1), 2);
    EXPECT_EQ(balances(), (std::vector<int>{89, 0, 0, 0}));
    EXPECT_THAT(reports, testing::ElementsAre(Report{1, 1, true}));
}

TEST_F(GoldBuyPetLayerTest, CloseAndTheBackKeyLeaveWithoutACallback) {
    // The gold covers either popup, 41 for pet 4 and 11 for feeding pet 1, so an unchanged balance
    // means that leaving did not pay.
    setBalances(100, 0, 0, 0);
    eng::RefPtr<GoldBuyPetLayer> closed(open("4_0"));
    ASSERT_TRUE(tapWidget(closed.get(), "CloseButton"));
    eng::RefPtr<GoldBuyPetLayer> backed(open("1_1"));
    backed->onKeyBack();
    advance(0.6);
    EXPECT_EQ(closed->getParent(), nullptr);
    EXPECT_EQ(backed->getParent(), nullptr);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(balances(), (std::vector<int>{100, 0, 0, 0}));
    EXPECT_EQ(levelOf(1), 1);
}

TEST_F(GoldBuyPetLayerTest, TheCallbackRunsOnlyWhileItsOpenerIsInTheTree) {
    setBalances(100, 0, 0, 0);
    // A node of its own stands in as opener because the home view cannot be removed here. The
    // reference keeps it alive after removal, so the test is about being in the tree, not about a
    // destroyed node.
    eng::RefPtr<eng::Node> opener(eng::Node::create());
    home()->addChild(opener.get());
    GoldBuyPetLayer* popup = GoldBuyPetLayer::createMe("1_1");
    ASSERT_NE(popup, nullptr);
    home()->addChild(popup, kZ);
    bool called = false;
    popup->m_feedCallBack = OpenerCallback<eng::Ref*, int>(opener.get(), [&called](eng::Ref*, int) { called = true; });
    advance(0.5);
    ASSERT_TRUE(tapWidget(popup, "BuyButton"));
    // The opener leaves after the payment but before the exit ends. This shows that its place in
    // the tree is looked at when the callback is due, not when Buy is tapped.
    opener->removeFromParent();
    advance(0.6);
    EXPECT_FALSE(called);
    EXPECT_EQ(levelOf(1), 2) << "the feeding itself stands";
}

TEST_F(GoldBuyPetLayerTest, AParameterOfAnotherShapeOrAPetWithoutARowFails) {
    // Among these are too few and too many parts, a pet id without a row, a mode other than 0 and
    // 1, and an id that is no number.
    for (const char* parameter : {"4", "4_0_1", "99_0", "4_2", "x_0", ""}) {
        SCOPED_TRACE(parameter);
        log().clear();
        // Refusal is a null result, so the popup is created directly here: the fixture's open
        // counts null as a failure. The log is cleared for each parameter so that exactly one line
        // belongs to each refusal.
        EXPECT_EQ(GoldBuyPetLayer::createMe(parameter), nullptr);
        EXPECT_EQ(logLines("GoldBuyPetLayer:").size(), 1u);
    }
}

}  // namespace
