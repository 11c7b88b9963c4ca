// Buying tool packs: the price of the purchase kind and pack, in gold or
// silver, the units of the pack, and tool 2's discount prices while the
// tool-discount activity runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/ActivityComponent.h"
#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

namespace {

using Post = RecordingBus::Post;

// Tool 1 has discount prices it never gets; tool 2's discount list is
// shorter than its packs and prices pack 2 at 0; tool 5's packs hold no
// units; tool 6 costs the lowest 32-bit silver price.
const char* const kTable =
    "id,name,self,price1,price2,price3,packs,hours,unlock,desc,icon,discount\n"
    "1,n1,0,30|80,-300|-700,0|55,3|9,0,1,d1,i1,10|20\n"
    "2,n2,1,40|100|180,-400|0|-900,0,3|9|18,24,1,d2,i2,20|0\n"
    "3,n3,0,0,0,90|170,1|2,0,1,d3,i3,0\n"
    "5,n5,0,50|60,0,0,0|-2,0,1,d5,i5,0\n"
    "6,n6,0,-2147483648,0,0,1,0,1,d6,i6,0\n";

// How the game started: the local day of November 2023 (the 3rd: the
// discount is open; the 14th: closed) and the stored discount state.
struct Start {
    int day;
    const char* state;
};
const Start kClosed{14, "1|0|2|0|3|0"};
const Start kOpen{3, "1|0|2|0|3|0"};
const Start kPack1Used{3, "1|1|2|0|3|0"};
const Start kOtherForm{3, "1|0|2|0"};

class ToolPurchaseTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        writeResource("purchase_tools.txt", kTable);
        tools()->loadToolConfig("purchase_tools.txt");
        openLevels(1);
        tools()->setUserToolList({});
        bus().clear();
    }
    void TearDown() override {
        activities()->reset();
        PlayerStateFixture::TearDown();
    }

    static ActivityComponent* activities() { return ActivityComponent::getInstance(); }

    static void startWith(const Start& start, int hours = 12, int minutes = 0, int seconds = 0) {
        setNovemberDay(start.day, hours, minutes, seconds);
        eng::UserDefault::getInstance()->setStringForKey("activityState", std::to_string(now()) + "_" + start.state);
        activities()->reset();
    }
    static int stock(int id) {
        const Tool* tool = tools()->getToolFromUserData(id);
        return tool != nullptr ? tool->m_nCount : 0;
    }
};

TEST_F(ToolPurchaseTest, APackCostsItsKindsPriceInGoldOrSilver) {
    const struct {
        const char* what;
        Start start;
        int kind, id, pack;
        int gold, silver;
        bool bought;
        int goldAfter, silverAfter, units;
    } cases[] = {
        {"gold, pack 1", kClosed, 1, 1, 1, 100, 0, true, 70, 0, 3},
        {"gold, pack 2", kClosed, 1, 1, 2, 100, 0, true, 20, 0, 9},
        {"silver", kClosed, 2, 1, 2, 0, 1000, true, 0, 300, 9},
        {"kind 3, pack 1", kClosed, 3, 3, 1, 100, 0, true, 10, 0, 1},
        {"kind 3, pack 2", kClosed, 3, 3, 2, 200, 0, true, 30, 0, 2},
        {"kind 4", kClosed, 4, 1, 1, 100, 1000, false, 100, 1000, 0},
        {"kind 0", kClosed, 0, 1, 1, 100, 1000, false, 100, 1000, 0},
        {"pack 0", kClosed, 1, 1, 0, 100, 1000, false, 100, 1000, 0},
        {"a pack past the list", kClosed, 1, 1, 3, 100, 1000, false, 100, 1000, 0},
        {"a price of 0", kClosed, 3, 1, 1, 100, 1000, false, 100, 1000, 0},
        {"an empty price list", kClosed, 3, 2, 1, 100, 1000, false, 100, 1000, 0},
        {"no table row", kClosed, 1, 9, 1, 100, 1000, false, 100, 1000, 0},
        {"short of gold", kClosed, 1, 1, 2, 79, 1000, false, 79, 1000, 0},
        {"short of silver", kClosed, 2, 1, 1, 100, 299, false, 100, 299, 0},
        {"a pack of no units", kClosed, 1, 5, 1, 100, 1000, false, 100, 1000, 0},
        {"a pack of -2 units", kClosed, 1, 5, 2, 100, 1000, false, 100, 1000, 0},
        {"the lowest silver price", kClosed, 1, 6, 1, 0, 99999998, false, 0, 99999998, 0},
        // Tool 2 during the discount.
        {"discount pack 1", kOpen, 1, 2, 1, 100, 0, true, 80, 0, 3},
        {"discount instead of silver", kOpen, 2, 2, 1, 100, 1000, true, 80, 1000, 3},
        {"discount used", kPack1Used, 1, 2, 1, 100, 0, true, 60, 0, 3},
        {"no discount price for pack 3", kOpen, 1, 2, 3, 200, 0, true, 20, 0, 18},
        {"a discount price of 0", kOpen, 1, 2, 2, 200, 0, false, 200, 0, 0},
        {"a state of another form", kOtherForm, 1, 2, 1, 100, 0, true, 60, 0, 3},
        {"the discount closed", kClosed, 1, 2, 1, 100, 0, true, 60, 0, 3},
        {"tool 1 is never discounted", kOpen, 1, 1, 1, 100, 0, true, 70, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.start);
        res()->init(c.gold, c.silver, 0, 0, 0);
        tools()->setUserToolList({});
        EXPECT_EQ(tools()->buyTool(c.kind, c.id, c.pack), c.bought);
        EXPECT_EQ(res()->getMoney(), c.goldAfter);
        EXPECT_EQ(res()->getCoin(), c.silverAfter);
        EXPECT_EQ(stock(c.id), c.units);
        // The purchase leaves marking the discount to its dialog.
        EXPECT_EQ(activities()->getDiscountActivityState(), c.start.state);
    }
}

TEST_F(ToolPurchaseTest, ThePaymentIsAnnouncedBeforeTheStock) {
    res()->init(100, 0, 0, 0, 0);
    ASSERT_TRUE(tools()->buyTool(1, 1, 1));
    EXPECT_EQ(changesAndCodes(), (std::vector<Post>{{"notify_money_change", "70", true},
                                                    {"notify_task_judge", "4_2_30", true},
                                                    {"notify_achieve_target", "28_30", true},
                                                    {"notify_chessboard_prop_status_change", "1_3", true}}));
}

// The facade takes the purchase kind, the tool and the pack in that order:
// only kind 3 of tool 1, pack 2 costs 55 gold for 9 units.
TEST_F(ToolPurchaseTest, TheFacadeTakesKindThenToolThenPack) {
    res()->init(1000, 0, 0, 0, 0);
    EXPECT_TRUE(state()->buyTool(3, 1, 2));
    EXPECT_EQ(res()->getMoney(), 945);
    EXPECT_EQ(stock(1), 9);
    EXPECT_EQ(stock(2), 0);
    EXPECT_EQ(stock(3), 0);
}

TEST_F(ToolPurchaseTest, TheDiscountEndsWithItsCountdownOrOnceThePackIsMarked) {
    startWith({5, "1|0|2|0|3|0"}, 23, 59, 59);
    rapidjson::Document reply;
    reply.Parse("{}");
    activities()->updateActivityServer(reply);
    ASSERT_EQ(activities()->getToolActivityCountdown(), 1);
    res()->init(1000, 0, 0, 0, 0);
    EXPECT_TRUE(state()->buyTool(1, 2, 1));
    EXPECT_EQ(res()->getMoney(), 980);
    // The buy dialog marks pack 1; pack 3 has no discount price anyway.
    state()->setDiscountActivityState(1);
    EXPECT_TRUE(state()->buyTool(1, 2, 1));
    EXPECT_EQ(res()->getMoney(), 940);

    // A fresh state, and then midnight: the countdown closes the discount.
    startWith({5, "1|0|2|0|3|0"}, 23, 59, 59);
    activities()->updateActivityServer(reply);
    EXPECT_TRUE(state()->buyTool(1, 2, 1));
    EXPECT_EQ(res()->getMoney(), 920);
    advance(1);
    EXPECT_EQ(activities()->getToolActivityCountdown(), 0);
    EXPECT_FALSE(activities()->getActivity(2)->m_bOpen);
    EXPECT_TRUE(state()->buyTool(1, 2, 1));
    EXPECT_EQ(res()->getMoney(), 880);
    EXPECT_EQ(stock(2), 12);
}

}  // namespace
