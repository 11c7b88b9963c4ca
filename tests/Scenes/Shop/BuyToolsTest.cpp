// The buy-tool-packs dialog: its parameter, the packs laid out by the
// number of prices, the tool discount with its countdown on the economy's
// own timer, the purchase in both modes with the handler's order, the
// refusal routing, and exactly one pause and one resume of a level.

#include <gmock/gmock.h>

#include <ctime>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/ActivityComponent.h"
#include "GameData/GameData.h"
#include "GameData/Tool.h"
#include "GameData/ToolConfigData.h"
#include "Scenes/Shop/GameView_BuyTools.h"
#include "ShopScreenTest.h"
#include "UI/UpMenuLayer.h"
#include "base/Clock.h"
#include "object/RefPtr.h"
#include "platform/AtomicFile.h"
#include "platform/FileBatch.h"
#include "platform/UserDefault.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// A handler target that notes, at each call, what the dialog's parent
// holds and whether the dialog is still on it.
class HandlerProbe : public eng::Ref {
public:
    // Takes its notes while the call runs, since the dialog may be gone and the popup there by the
    // time the test looks. A popup count of 0 with the dialog on its parent proves that the
    // handler ran before both the popup and the removal.
    void onBought(eng::Node* sender) {
        auto* dialog = dynamic_cast<GameView_BuyTools*>(sender);
        ++calls;
        dialogOnParent = dialog != nullptr && dialog->getParent() != nullptr;
        popupsAtCall = dialog != nullptr && dialog->getParent() != nullptr ? successCount(dialog->getParent()) : -1;
    }
    // Goes by the view type and skips children that are no views at all, for which the cast gives
    // null.
    static int successCount(eng::Node* parent) {
        int count = 0;
        for (eng::Node* child : parent->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            count += view != nullptr && view->getViewType() == "GameView_BuySuccess" ? 1 : 0;
        }
        return count;
    }
    int calls = 0;
    bool dialogOnParent = false;
    // -1 means no parent to look at, or no call yet, and so differs from a parent without a popup,
    // which gives 0.
    int popupsAtCall = -1;
};

// Adds to the shop fixture a fixed time zone, a backup of the price rows that the tests rewrite,
// and helpers that open the discount and read a pack's look.
class BuyToolsTest : public ShopScreenTest {
protected:
    void SetUp() override {
        ShopScreenTest::SetUp();
        // In POSIX notation CST-8 is eight hours ahead of UTC. The zone is fixed because the
        // discount and its countdown to midnight depend on local time.
        eng::Clock::setTimeZone("CST-8");
        // The tests rewrite price lists of these rows; the table is shared.
        for (int id : {1, 4}) {
            // Copied by value, so later changes to the row in the table do not reach the backup. A
            // test that rewrites another row has to add its id to this list.
            m_vSaved.push_back(*tool(id));
        }
    }
    void TearDown() override {
        // Each copy finds its row again by its own id. The rows are put back before the base
        // fixture is torn down.
        for (const ToolConfigData& row : m_vSaved) {
            *tool(row.m_nId) = row;
        }
        ShopScreenTest::TearDown();
    }
    // A tool without an entry in the user data counts as none held, so callers can compare counts
    // without a null check.
    static int heldOf(int id) {
        const Tool* held = GameData::getInstance()->getToolFromUserData(id);
        return held != nullptr ? held->m_nCount : 0;
    }
    std::vector<ToolConfigData> m_vSaved;

    GameView_BuyTools* addDialog(const std::string& parameter, int zOrder = 5) {
        return show(GameView_BuyTools::createMe(parameter), zOrder);
    }
    // Gives a pointer into the shared table, so writing through it changes what dialogs created
    // later show and charge.
    static ToolConfigData* tool(int id) { return GameData::getInstance()->getToolById(id); }

    // The tool discount opened by a login reply at a local time of the
    // 5th, its last day, so that the countdown to midnight is `left`.
    static void openDiscountWithSecondsLeft(int left) {
        // Turns the time left into the time of day. With 3725 seconds left this is 82675, which is
        // 22:57:55; with 2 left it is 23:59:58.
        const int since = 86400 - left;
        std::tm date{};
        date.tm_year = 2023 - 1900;
        // Months count from 0 in std::tm, so 10 is November, just as the year counts from 1900.
        date.tm_mon = 10;
        date.tm_mday = 5;
        date.tm_hour = since / 3600;
        date.tm_min = since % 3600 / 60;
        date.tm_sec = since % 60;
        // A negative value lets mktime work out for itself whether daylight saving time applies.
        date.tm_isdst = -1;
        eng::Clock::setNow(static_cast<double>(std::mktime(&date)));
        ActivityComponent* activities = ActivityComponent::getInstance();
        // Clears what an earlier call set up, since one test opens the discount twice. The clock
        // is already set by now, so the reply is handled at the new time.
        activities->reset();
        rapidjson::Document reply;
        // An empty but valid object: the reply itself brings no activity data.
        reply.Parse("{}");
        activities->updateActivityServer(reply);
    }

    // Joins the normal and the pressed texture so that one comparison covers both. A button that
    // is not found gives "missing", which fails the comparison with a readable message instead of
    // a null access.
    std::string skinOf(eng::Node* dialog, const std::string& button) const {
        auto* found = dynamic_cast<eng::ui::Button*>(widget(dialog, button));
        return found != nullptr ? found->getNormalTextureName() + "/" + found->getPressedTextureName() : "missing";
    }
    std::string coinOf(eng::Node* dialog, int pack) const {
        auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(dialog, "CoinIcon_" + std::to_string(pack)));
        return icon != nullptr ? icon->getTextureName() : "missing";
    }
};

// The parameter is the tool id, then optionally a comma and the kind. "3" alone gives kind 1, and
// in "4,2,9" the third piece is ignored.
TEST_F(BuyToolsTest, TheParameterGivesTheToolAndTheKind) {
    struct Case {
        const char* parameter;
        int tool, kind;
    };
    const Case cases[] = {{"3", 3, 1}, {"2,2", 2, 2}, {"1,3", 1, 3}, {"4,2,9", 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        eng::RefPtr<GameView_BuyTools> dialog(addDialog(c.parameter));
        ASSERT_NE(dialog.get(), nullptr);
        EXPECT_EQ(dialog->getViewType(), "GameView_BuyTools");
        EXPECT_EQ(dialog->getParameter(), c.parameter);
        EXPECT_EQ(dialog->getToolId(), c.tool);
        EXPECT_EQ(dialog->getKind(), c.kind);
        ASSERT_NE(dialog->getTopBar(), nullptr);
        EXPECT_EQ(dialog->getTopBar()->getMode(), 2);
        EXPECT_EQ(dialog->getTopBar()->getLocalZOrder(), 3);
        // Removed so that the next row's dialog does not open beside this one.
        dialog->removeFromParent();
    }
    expectLayoutMatchesLookups("BuyTool.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

// "99,2" is well formed but names an id without a row. The empty text and "x" hold no number, and
// they must end in the same way.
TEST_F(BuyToolsTest, AToolTheTableLacksGivesNoDialogAndOneLogLine) {
    for (const char* parameter : {"99,2", "", "x"}) {
        SCOPED_TRACE(parameter);
        // Cleared for each parameter, so that the count of one below belongs to this call alone.
        log().clear();
        EXPECT_EQ(GameView_BuyTools::createMe(parameter), nullptr);
        EXPECT_EQ(logLines("tool config not find").size(), 1u);
    }
}

// One price puts its pack in the middle of the panel, two stand one above the other, and three
// stay where the layout has them. Any other number leaves the layout untouched.
TEST_F(BuyToolsTest, ThePacksAreLaidOutByTheNumberOfPrices) {
    // shown, values and coins have one entry per pack, hidden packs included. moved tells whether
    // the first button leaves its place in the layout.
    struct Case {
        std::vector<int32_t> prices;
        int kind;
        bool shown[3];
        bool moved;
        std::vector<std::string> values;
        std::vector<std::string> coins;
    };
    const std::string gold = "icon_jinbi_1.png";
    const std::string silver = "icon_yinbi_1.png";
    // The sign of a price picks the coin and the text shows it without the sign: -500 reads "500"
    // in silver, 90 reads "90" in gold. A price of 0 shows the silver coin.
    const Case cases[] = {
        {{-500}, 2, {true, false, false}, true, {"500", "0", "0"}, {silver, silver, silver}},
        {{-500, 90}, 2, {true, true, false}, true, {"500", "90", "0"}, {silver, gold, silver}},
        {{10, -20, 0}, 2, {true, true, true}, false, {"10", "20", "0"}, {gold, silver, silver}},
        // Four prices, or a kind without a list: as the layout file has it.
        {{1, 2, 3, 4}, 2, {true, true, true}, false, {"0", "0", "0"}, {silver, silver, silver}},
        {{-500}, 4, {true, true, true}, false, {"0", "0", "0"}, {silver, silver, silver}},
    };
    ToolConfigData* row = tool(1);
    ASSERT_NE(row, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prices.size()) + " prices, kind " + std::to_string(c.kind));
        // Written before the dialog is created, so that it is laid out from this list. TearDown
        // puts the old prices back.
        row->m_vPrice2 = c.prices;
        eng::RefPtr<GameView_BuyTools> dialog(addDialog("1," + std::to_string(c.kind)));
        ASSERT_NE(dialog.get(), nullptr);
        auto* panel = dynamic_cast<eng::ui::Layout*>(widget(dialog.get(), "ButtonLayer"));
        ASSERT_NE(panel, nullptr);
        // The middle of the button panel, from which the expected places of one or two packs are
        // measured.
        const eng::Vec2 centre(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
        for (int k = 0; k < 3; ++k) {
            const std::string name = "BuyToolButton_" + std::to_string(k + 1);
            EXPECT_EQ(isShown(dialog.get(), name), c.shown[k]) << name;
            EXPECT_EQ(textOf(dialog.get(), "Value_" + std::to_string(k + 1)), c.values[k]);
            EXPECT_EQ(coinOf(dialog.get(), k + 1), c.coins[k]);
            // The pack sizes come from the row and do not depend on the prices, so they are
            // expected for hidden packs too.
            EXPECT_EQ(textOf(dialog.get(), "BuyToolNum_" + std::to_string(k + 1)),
                      "\u00d7" + std::to_string(row->m_vPackCount[k]));
        }
        const eng::Vec2 first = widget(dialog.get(), "BuyToolButton_1")->getPosition();
        if (c.moved && c.prices.size() == 1) {
            EXPECT_EQ(first, centre);
        } else if (c.moved) {
            // Two packs sit 120 above and 120 below the middle, so their centres are 240 apart.
            EXPECT_EQ(first, eng::Vec2(centre.x, centre.y + 120));
            EXPECT_EQ(widget(dialog.get(), "BuyToolButton_2")->getPosition(), eng::Vec2(centre.x, centre.y - 120));
        } else {
            // For an unmoved pack the test knows no exact place, and only rules out the two places
            // that the one-price and two-price cases use.
            EXPECT_NE(first, centre);
            EXPECT_NE(first.y, centre.y + 120);
        }
        dialog->removeFromParent();
    }
}

// The discount's look has its opposite here: the description is shown, the countdown and its
// background are hidden, and all three buttons share one skin.
TEST_F(BuyToolsTest, OutsideTheDiscountTheDescriptionAndNormalSkinsShow) {
    GameView_BuyTools* dialog = addDialog("2,2");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isDiscountMode());
    EXPECT_EQ(textOf(dialog, "Name"), "Shuffle");
    EXPECT_EQ(textOf(dialog, "Text"), "Mixes up every jewel on the board.");
    EXPECT_TRUE(isShown(dialog, "Text"));
    EXPECT_FALSE(isShown(dialog, "ActivityTime"));
    EXPECT_FALSE(isShown(dialog, "ActivityIconBg"));
    for (const char* button : {"BuyToolButton_1", "BuyToolButton_2", "BuyToolButton_3"}) {
        EXPECT_EQ(skinOf(dialog, button), "btn_play.png/btn_play2.png") << button;
    }
    EXPECT_EQ(textOf(dialog, "Value_1"), "40");
    auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(dialog, "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), "icon_prop_2.png");
}

// Covers a buy in discount mode from end to end. Pack 2 is already used, so the dialog has to mix
// discounted and normal packs, and after the buy pack 1 has to join the normal ones.
TEST_F(BuyToolsTest, TheDiscountShowsOpenPacksAtTheirDiscountAndABuyKeepsTheDialogOpen) {
    // 3725 seconds are one hour, two minutes and five seconds, the text expected in the dialog.
    openDiscountWithSecondsLeft(3725);
    GameData* state = GameData::getInstance();
    // Marks pack 2 as used. The state is a list of pairs, a pack number and its used mark, so
    // "2|1" is the only pair set. This has to happen before the dialog is created.
    state->setDiscountActivityState(2);
    ASSERT_EQ(state->getDiscountActivityState(), "1|0|2|1|3|0");
    setBalances(100, 0, 0, 0);

    // The RefPtr keeps the probe alive to the end of the test, while autorelease gives up the
    // reference that came from new.
    eng::RefPtr<HandlerProbe> probe(new HandlerProbe());
    probe->autorelease();
    GameView_BuyTools* dialog = addDialog("2,2");
    ASSERT_NE(dialog, nullptr);
    dialog->setCallbackFunc(probe.get(), ENG_CALLFUNCN_SELECTOR(HandlerProbe::onBought));
    EXPECT_TRUE(dialog->isDiscountMode());
    EXPECT_FALSE(isShown(dialog, "Text"));
    EXPECT_TRUE(isShown(dialog, "ActivityTime"));
    EXPECT_TRUE(isShown(dialog, "ActivityIconBg"));
    EXPECT_EQ(textOf(dialog, "ActivityTime"), "01:02:05");
    // The connect skin marks a pack still open at its discount. Pack 2 is used up and keeps the
    // normal skin.
    const std::vector<std::string> discountSkins = {"btn_connect.png/btn_connect2.png", "btn_play.png/btn_play2.png",
                                                    "btn_connect.png/btn_connect2.png"};
    // Pack 1 costs 20 here against its normal 40.
    const std::vector<std::string> discountPrices = {"20", "100", "90"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(skinOf(dialog, "BuyToolButton_" + std::to_string(k + 1)), discountSkins[k]);
        EXPECT_EQ(textOf(dialog, "Value_" + std::to_string(k + 1)), discountPrices[k]);
    }

    // Nothing is advanced before the checks below: in discount mode the charge, the handler and
    // the popup all come with the tap, as no exit has to play first.
    ASSERT_TRUE(tapWidget(dialog, "BuyToolButton_1"));
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->popupsAtCall, 0) << "the handler runs before the success popup";
    EXPECT_EQ(state->getMoney(), 80) << "pack 1 at its discount price";
    // Pack 1's mark goes from 0 to 1, while the other two pairs stay as they were.
    EXPECT_EQ(state->getDiscountActivityState(), "1|1|2|1|3|0");
    Abs_Vesk_UI_View* popup = oneViewOn(home(), "GameView_BuySuccess");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParameter(), "2_3");
    EXPECT_EQ(popup->getLocalZOrder(), 1);
    // Long enough for an exit to have finished, had the purchase started one.
    advance(1.0);
    EXPECT_EQ(dialog->getParent(), home()) << "the dialog stays";
    // Pack 1 has fallen back to its normal skin and price in the open dialog, while pack 3 keeps
    // its price.
    EXPECT_EQ(skinOf(dialog, "BuyToolButton_1"), "btn_play.png/btn_play2.png");
    EXPECT_EQ(textOf(dialog, "Value_1"), "40");
    EXPECT_EQ(textOf(dialog, "Value_3"), "90");
}

// The price, the tools and the pack's used mark are one step: written
// through one journal, the player record and the settings once each, so
// that a kill leaves all of them or none.
TEST_F(BuyToolsTest, ABuyAtTheDiscountWritesThePriceTheToolsAndTheUsedMarkTogether) {
    openDiscountWithSecondsLeft(3725);
    setBalances(100, 0, 0, 0);
    // Writes out what the setup changed before the observer is set, so that the list holds the
    // files of the purchase alone.
    GameData::getInstance()->flushUserData();
    GameView_BuyTools* dialog = addDialog("2,2");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isDiscountMode());
    std::vector<std::string> published;
    // Notes the file name of each write as it is published and passes over the other steps. A path
    // without a slash is kept whole, because npos + 1 is 0.
    eng::AtomicFile::setStepObserver([&published](const std::string& path, eng::AtomicFile::Step step) {
        if (step == eng::AtomicFile::Step::Published) {
            published.push_back(path.substr(path.find_last_of('/') + 1));
        }
    });
    ASSERT_TRUE(tapWidget(dialog, "BuyToolButton_1"));
    // The observer holds a reference to the local list, so it has to go before the test ends.
    eng::AtomicFile::setStepObserver(nullptr);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 80);
    EXPECT_EQ(GameData::getInstance()->getDiscountActivityState(), "1|1|2|0|3|0");
    // Stops the test here if nothing was written, as the next checks read the first element and
    // step past it.
    ASSERT_FALSE(published.empty());
    // The journal has to be published before either file it covers. The two files may then follow
    // in any order, but each exactly once.
    EXPECT_EQ(published[0], eng::FileBatch::kJournalName);
    EXPECT_THAT(std::vector<std::string>(published.begin() + 1, published.end()),
                testing::UnorderedElementsAre(GameData::kUserDataFile, eng::UserDefault::kFileName));
}

// Follows the countdown over one tick, then lets it run out while the dialog is open, which must
// turn the same dialog back to its normal look.
TEST_F(BuyToolsTest, TheCountdownTicksEachSecondAndItsEndLeavesTheDiscount) {
    openDiscountWithSecondsLeft(3725);
    GameView_BuyTools* dialog = addDialog("2,2");
    ASSERT_NE(dialog, nullptr);
    // The entrance took half a second: the first tick is one interval in.
    EXPECT_EQ(textOf(dialog, "ActivityTime"), "01:02:05");
    // With the half second of the entrance this makes 1.1 seconds, so exactly one tick has passed:
    // 3725 becomes 3724.
    advance(0.6);
    EXPECT_EQ(textOf(dialog, "ActivityTime"), "01:02:04");

    // Moves the clock to two seconds before midnight under the open dialog, so the end can be
    // reached without an hour of ticks. The three seconds that follow go past it.
    openDiscountWithSecondsLeft(2);
    advance(3.0);
    EXPECT_EQ(dialog->getCountdown(), 0);
    EXPECT_FALSE(dialog->isDiscountMode());
    EXPECT_TRUE(isShown(dialog, "Text"));
    EXPECT_FALSE(isShown(dialog, "ActivityTime"));
    EXPECT_FALSE(isShown(dialog, "ActivityIconBg"));
    EXPECT_EQ(textOf(dialog, "Value_1"), "40");
    EXPECT_EQ(skinOf(dialog, "BuyToolButton_1"), "btn_play.png/btn_play2.png");
    // The timer has stopped: the countdown text stays.
    const std::string last = textOf(dialog, "ActivityTime");
    // Three more seconds would change the text if anything still ticked.
    advance(3.0);
    EXPECT_EQ(textOf(dialog, "ActivityTime"), last);
}

// Each part is padded to two digits but not cut: 360000 seconds are 100 hours and show three
// digits, with no carry into days.
TEST_F(BuyToolsTest, TheTimeTextHasTwoDigitsAtLeast) {
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {0, "00:00:00"}, {360000, "100:00:00"}, {59, "00:00:59"}, {86399, "23:59:59"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameView_BuyTools::getTimeStr(seconds), text) << seconds;
    }
}

// In normal mode the gold goes at the tap, but the rest waits for the exit animation. The probe
// then proves the order: at its call the dialog is still on its parent and no popup is there yet.
TEST_F(BuyToolsTest, ANormalPurchaseRunsTheHandlerThenThePopupThenTheRemovalAfterTheExit) {
    setBalances(100, 0, 0, 0);
    eng::RefPtr<HandlerProbe> probe(new HandlerProbe());
    probe->autorelease();
    eng::RefPtr<GameView_BuyTools> dialog(addDialog("1,1", 5));
    ASSERT_NE(dialog.get(), nullptr);
    dialog->setCallbackFunc(probe.get(), ENG_CALLFUNCN_SELECTOR(HandlerProbe::onBought));
    ASSERT_TRUE(tapWidget(dialog.get(), "BuyToolButton_2"));
    // Pack 2 costs 80 here, so 20 of the 100 gold are left, and that before any time has passed.
    EXPECT_EQ(GameData::getInstance()->getMoney(), 20);
    EXPECT_EQ(probe->calls, 0) << "not before the exit animation";
    advance(1.0);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(probe->dialogOnParent);
    // Together with the popup found below, this 0 shows that the popup was opened after the
    // handler returned.
    EXPECT_EQ(probe->popupsAtCall, 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    Abs_Vesk_UI_View* popup = oneViewOn(home(), "GameView_BuySuccess");
    ASSERT_NE(popup, nullptr);
    // Tool 1 and the nine pieces of its second pack.
    EXPECT_EQ(popup->getParameter(), "1_9");
    // The popup's z-order is its own: 1, though the dialog was opened at 5.
    EXPECT_EQ(popup->getLocalZOrder(), 1);
}

// With no money, tapping pack 1 must open an offer in place of a sale. Which offer depends on all
// three prices and not just on the one tapped.
TEST_F(BuyToolsTest, ARefusalOpensTheOfferByTheWholePriceListAndCallsNoHandler) {
    struct Case {
        std::vector<int32_t> prices;
        bool firstPurchaseMade;
        const char* view;
        const char* parameter;
    };
    // In the fourth row pack 1 is priced in silver, yet the gold offer opens because the other two
    // prices are gold. Wherever a price is 0 or missing, the silver tab opens instead, even when
    // no first purchase has been made.
    const Case cases[] = {
        {{10, 30, 90}, false, "GameView_FirstBuy", ""},
        {{10, 30, 90}, true, "GameView_Market", "1_0"},
        {{-100, -300, -900}, true, "ShopSystem", "3"},
        {{-10, 30, 90}, true, "GameView_Market", "1_0"},
        // A price missing from a short list counts as 0: the silver tab.
        {{10, 30}, true, "ShopSystem", "3"},
        {{10}, false, "ShopSystem", "3"},
        {{0, 30, 90}, true, "ShopSystem", "3"},
    };
    ToolConfigData* row = tool(4);
    ASSERT_NE(row, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prices.size()) + " prices, first " + std::to_string(c.prices[0]));
        // Tool 4's row in the shared table, rewritten before each dialog is created and restored
        // by TearDown.
        row->m_vPrice2 = c.prices;
        setBalances(0, 0, 0, 0);
        // Decides between the two gold offers: the first-purchase view while none has been made,
        // the market after that.
        setFirstPurchaseMade(c.firstPurchaseMade);
        eng::RefPtr<HandlerProbe> probe(new HandlerProbe());
        probe->autorelease();
        eng::RefPtr<GameView_BuyTools> dialog(addDialog("4,2", 5));
        ASSERT_NE(dialog.get(), nullptr);
        dialog->setCallbackFunc(probe.get(), ENG_CALLFUNCN_SELECTOR(HandlerProbe::onBought));
        // Taken before the tap, so that the check below does not depend on how many the player
        // data starts with.
        const int held = heldOf(4);
        ASSERT_TRUE(tapWidget(dialog.get(), "BuyToolButton_1"));
        advance(1.0);
        Abs_Vesk_UI_View* opened = openedBeside(dialog.get(), c.view);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getParameter(), c.parameter);
        EXPECT_EQ(opened->getLocalZOrder(), 0);
        EXPECT_EQ(dialog->getParent(), home()) << "the dialog stays under it";
        EXPECT_EQ(probe->calls, 0);
        EXPECT_EQ(heldOf(4), held);
        // Both are removed and given half a second, so that the next row starts with neither of
        // them on the parent.
        opened->removeFromParent();
        dialog->removeFromParent();
        advance(0.5);
    }
}

// Opening the dialog posts the pause and closing it posts the resume. A second pause or resume
// would show in the counts, which are read again after the exit.
TEST_F(BuyToolsTest, ClosingCallsNoHandlerAndPostsOnePauseAndOneResume) {
    for (const char* way : {"btnClose", "back"}) {
        SCOPED_TRACE(way);
        // Cleared for each way of closing, so that the counts of one do not include the posts of
        // the other.
        bus().clear();
        eng::RefPtr<HandlerProbe> probe(new HandlerProbe());
        probe->autorelease();
        // Outside a level, as the activity list opens it.
        GameView_BuyTools* dialog = showOn(rootContent(), GameView_BuyTools::createMe("2,2"), 5);
        ASSERT_NE(dialog, nullptr);
        dialog->setCallbackFunc(probe.get(), ENG_CALLFUNCN_SELECTOR(HandlerProbe::onBought));
        // An assertion that ends the test, because the next two lines read the first post and need
        // it to exist.
        ASSERT_EQ(bus().count("notify_chessboard_game_pause"), 1u);
        EXPECT_EQ(bus().postsOf("notify_chessboard_game_pause")[0].payload, "");
        EXPECT_TRUE(bus().postsOf("notify_chessboard_game_pause")[0].immediate);
        EXPECT_EQ(bus().count("notify_chessboard_game_resume"), 0u);
        ASSERT_TRUE(closeBy(dialog, way));
        advance(1.0);
        // Looks on the parent and not through the dialog pointer, which is a plain one here and
        // may no longer be valid after the exit.
        EXPECT_TRUE(viewsOn(rootContent(), "GameView_BuyTools").empty());
        EXPECT_EQ(bus().count("notify_chessboard_game_pause"), 1u);
        ASSERT_EQ(bus().count("notify_chessboard_game_resume"), 1u);
        EXPECT_EQ(bus().postsOf("notify_chessboard_game_resume")[0].payload, "0");
        EXPECT_EQ(probe->calls, 0);
    }
}

}  // namespace
