// The tool table "tool.txt", the player's stock, its recovery and the list
// of usable tools.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ToolComponent.h"
#include "GameStateFixture.h"
#include "base/Clock.h"

namespace {

// Checks the tool component end to end: a test writes a small table, loads it, then changes the
// player's stock through the component and reads the result back. The component, the level records
// and the notification poster are shared singletons or statics, so the fixture resets them on both
// sides of a test. Posted notifications land in a vector as plain strings, which lets a test check
// both their order and their payload. Recovery is driven by a clock that reads 1700000000 when a
// test starts and moves only when the test advances it.
const char* const kHeader = "id,name,self,price1,price2,price3,packs,hours,unlock,desc,icon,discount\n";

class ToolComponentTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        tools()->clearToolConfig();
        tools()->setUserToolList({});
        LevelComponent::getInstance()->setCheckpointList({});
        // The lambda captures this fixture and outlives the call, so TearDown must set the poster
        // back to nullptr before the fixture is destroyed. A post becomes one string, for example
        // "notify_achieve_target 1_1 now".
        DataComponent::setNotifyPoster([this](const std::string& name, const std::string& payload, bool immediate) {
            posts.push_back(name + " " + payload + (immediate ? " now" : " later"));
        });
        log().clear();  // the component's first read of "tool.txt"
    }
    void TearDown() override {
        DataComponent::setNotifyPoster(nullptr);
        tools()->clearToolConfig();
        tools()->setUserToolList({});
        LevelComponent::getInstance()->setCheckpointList({});
        GameStateFixture::TearDown();
    }

    static ToolComponent* tools() { return ToolComponent::getInstance(); }

    // Rows of a table with the twelve-field header, and a last row of tool
    // 100 (a table needs three lines at least).
    void loadRows(const std::string& rows) {
        // The rows must end with a newline, or the filler row would run into the last of them.
        // Tool 100 gets no stock record, so it stays out of the usable lists.
        writeResource("tools.txt", kHeader + rows + "100,filler,0,0,0,0,0,0,0,d,i,0\n");
        tools()->loadToolConfig("tools.txt");
    }

    // Numbering restarts at 1 on a second call, so openLevels(2) followed by openLevels(1) adds
    // the ids 1, 2 and 1.
    static void openLevels(int count) {
        for (int level = 1; level <= count; ++level) {
            LevelComponent::getInstance()->addCheckpoint(CheckPoint(level, 0, 0, false, false));
        }
    }

    std::vector<std::string> posts;
};

TEST_F(ToolComponentTest, RowsAreReadColumnByColumn) {
    // Columns beyond the twelfth are ignored.
    writeResource("tools.txt",
                  "id,name,self,price1,price2,price3,packs,hours,unlock,desc,icon,discount,note\n"
                  "2,tool_2,1,30|60|90,-300|0,0,3|6|10,2,5,tool_2_desc,icon_prop_2,20|45|70,extra\n"
                  "1,tool_1,0,,x|7,0,1,0,0,d,icon_prop_1,0,\n");
    tools()->loadToolConfig("tools.txt");
    const ToolConfigData* two = tools()->getToolById(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_sName, "tool_2");
    EXPECT_EQ(two->m_nSelfRecovery, 1);
    // List cells are split at the bar, one entry per pack, so entry 0 belongs to the first pack.
    EXPECT_EQ(two->m_vPrice1, (std::vector<int32_t>{30, 60, 90}));
    EXPECT_EQ(two->m_vPrice2, (std::vector<int32_t>{-300, 0}));
    EXPECT_TRUE(two->m_vPrice3.empty());  // exactly "0" is an empty list
    EXPECT_EQ(two->m_vPackCount, (std::vector<int32_t>{3, 6, 10}));
    EXPECT_EQ(two->m_nRecoveryHours, 2);
    EXPECT_EQ(two->m_nUnlockLevel, 5);
    EXPECT_EQ(two->m_sDesc, "tool_2_desc");
    EXPECT_EQ(two->m_sIcon, "icon_prop_2");
    EXPECT_EQ(two->m_vDiscountPrice, (std::vector<int32_t>{20, 45, 70}));
    EXPECT_TRUE(two->hasDiscountValue());

    const ToolConfigData* one = tools()->getToolById(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_vPrice1, std::vector<int32_t>{0});  // an empty cell is the single entry 0
    // A piece that is not a number reads as 0 and keeps its place: "x|7" gives 0 and 7, so later
    // entries do not shift.
    EXPECT_EQ(one->m_vPrice2, (std::vector<int32_t>{0, 7}));
    EXPECT_FALSE(one->hasDiscountValue());

    // The list starts with a stale null entry to show that getToolList replaces the contents
    // instead of appending. The file has tool 2 first, yet the list comes back ordered by id.
    std::vector<ToolConfigData*> list{nullptr};
    tools()->getToolList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->m_nId, 1);
    EXPECT_EQ(list[1]->m_nId, 2);
    EXPECT_EQ(log().lineCount(), 0) << log().text();
}

TEST_F(ToolComponentTest, BadRowsAndShortFilesAreRefusedWithOneLineEach) {
    // The ids are those left in the table after the load, and errors is the exact number of log
    // lines. A bad row costs only itself, while a table that is too short or too narrow leaves
    // nothing. A repeated id is dropped without a line.
    const struct {
        const char* text;
        std::vector<int> ids;
        int errors;
    } cases[] = {
        // A row with a field fewer than the header is skipped.
        {"h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12\n1,a,0,1,1,1,1,0,0,d,i,0\n2,a,0,1,1,1,1,0,0,d,i\n", {1}, 1},
        // So is a row with a field more.
        {"h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12\n1,a,0,1,1,1,1,0,0,d,i,0\n2,a,0,1,1,1,1,0,0,d,i,0,x\n", {1}, 1},
        // The first row of an id wins.
        {"h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12\n3,first,0,1,1,1,1,0,0,d,i,0\n3,second,0,1,1,1,1,0,0,d,i,0\n", {3}, 0},
        // A header and one row: fewer than three lines.
        {"h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12\n1,a,0,1,1,1,1,0,0,d,i,0\n", {}, 1},
        // A table narrower than the twelve columns a row is read from.
        {"h1,h2,h3\n1,a,0\n2,b,0\n", {}, 1},
    };
    for (const auto& c : cases) {
        writeResource("t.txt", c.text);
        // Clearing per case keeps the lines of earlier loads out of this count.
        log().clear();
        tools()->loadToolConfig("t.txt");
        std::vector<ToolConfigData*> list;
        tools()->getToolList(list);
        std::vector<int> ids;
        for (const ToolConfigData* row : list) {
            ids.push_back(row->m_nId);
        }
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(log().lineCount(), c.errors) << c.text << log().text();
        if (c.errors > 0) {
            // The message says "tool.txt" although the file loaded here is "t.txt"; the name in it
            // is fixed.
            EXPECT_TRUE(log().contains("tool.txt read error!")) << c.text;
        }
    }
    // The third case did load tool 3, so a null here shows that a later load discards the earlier
    // table.
    EXPECT_EQ(tools()->getToolById(3), nullptr);
    writeResource(
        "t.txt", "h1,h2,h3,h4,h5,h6,h7,h8,h9,h10,h11,h12\n3,first,0,1,1,1,1,0,0,d,i,0\n3,second,0,1,1,1,1,0,0,d,i,0\n");
    tools()->loadToolConfig("t.txt");
    EXPECT_EQ(tools()->getToolById(3)->m_sName, "first");
    // A missing file gives an empty table.
    tools()->loadToolConfig("none.txt");
    EXPECT_EQ(tools()->getToolById(3), nullptr);
}

TEST_F(ToolComponentTest, AddingCapsTheStockAt99AndEndsARecovery) {
    loadRows("1,t,1,10,10,10,1,2,0,d,i,0\n");
    EXPECT_TRUE(tools()->AddTool(1, 97));
    EXPECT_TRUE(tools()->AddTool(1, 5));
    // 97 + 5 would be 102. The post carries the capped stock, 99, not the sum or the amount added.
    EXPECT_EQ(tools()->getToolFromUserData(1)->m_nCount, 99);
    EXPECT_EQ(posts, (std::vector<std::string>{"notify_chessboard_prop_status_change 1_97 now",
                                               "notify_chessboard_prop_status_change 1_99 now"}));
    // An id without a table row still gets its record.
    EXPECT_TRUE(tools()->AddTool(42, 4000000000u));
    // The amount is above 2147483647 and would be -294967296 as a signed 32-bit number, which an
    // upper cap lets through. The cap therefore has to apply before any narrowing.
    EXPECT_EQ(tools()->getToolFromUserData(42)->m_nCount, 99);

    // The recovery end is one hour after the clock's start, so a recovery is running when the unit
    // is added.
    tools()->setUserToolList({Tool(1, 0, 1700003600)});
    tools()->AddTool(1, 1);
    EXPECT_EQ(tools()->getToolFromUserData(1)->m_nRecoveryEnd, 0);
    // The remaining time is the end minus now, without a floor: 0 - 1700000000. Callers must read
    // a negative value as no recovery, as they do the percentage of -1.
    EXPECT_EQ(tools()->getToolRecoveryTime(1), -1700000000);
    EXPECT_EQ(tools()->getToolRecoveryTimePer(1), -1);
}

TEST_F(ToolComponentTest, UsingTheLastUnitStartsTheRecovery) {
    loadRows("1,t,1,10,10,10,1,2,0,d,i,0\n");
    tools()->AddTool(1, 1);
    posts.clear();
    EXPECT_TRUE(tools()->useTool(1));
    EXPECT_EQ(posts, (std::vector<std::string>{"notify_chessboard_prop_status_change 1_0 now",
                                               "notify_task_judge 3_1_1 later", "notify_achieve_target 1_1 now"}));
    // The table gives 2 hours, and 2 x 3600 = 7200 seconds from now.
    EXPECT_EQ(tools()->getToolFromUserData(1)->m_nRecoveryEnd, 1700000000 + 7200);
    std::string text = "untouched";
    EXPECT_FALSE(tools()->canUseTool(1, text));
    // The text is id, stock, percentage of the recovery left and seconds left, joined by
    // underscores.
    EXPECT_EQ(text, "1_0_100_7200");
    eng::Clock::advance(60.0);
    EXPECT_FALSE(tools()->canUseTool(1, text));
    EXPECT_EQ(text, "1_0_99_7140");  // floor(7140 / 7200 x 100)
    // Nothing left: refused, nothing posted.
    posts.clear();
    EXPECT_FALSE(tools()->useTool(1));
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(tools()->ReduceTool(1, 1));

    // Before and after the end the list refills it.
    openLevels(1);
    std::vector<int> usable;
    tools()->getUseToolList(usable);
    // The list is flat pairs of id and stock, so a tool with 0 units still appears while it
    // recovers.
    EXPECT_EQ(usable, (std::vector<int>{1, 0}));
    // 60 + 7140 is exactly 7200, the end itself. The refill needs a time strictly past it, which
    // the next second brings.
    eng::Clock::advance(7140.0);
    tools()->getUseToolList(usable);
    EXPECT_EQ(usable, (std::vector<int>{1, 0}));  // not past the end yet
    eng::Clock::advance(1.0);
    tools()->getUseToolList(usable);
    EXPECT_EQ(usable, (std::vector<int>{1, 1}));
    EXPECT_EQ(tools()->getToolFromUserData(1)->m_nRecoveryEnd, 0);
    EXPECT_TRUE(tools()->canUseTool(1, text));
}

TEST_F(ToolComponentTest, CanUseToolTextOnlyForAnExistingRecord) {
    loadRows("1,t,0,10,10,10,1,0,0,d,i,0\n");
    std::string text = "untouched";
    EXPECT_FALSE(tools()->canUseTool(1, text));  // no record
    EXPECT_EQ(text, "untouched");
    // Adding 0 units still creates the record, and that is what makes canUseTool fill in the text.
    tools()->AddTool(1, 0);
    EXPECT_FALSE(tools()->canUseTool(1, text));
    EXPECT_EQ(text, "1_0_-1_-1700000000");  // no recovery runs
    tools()->AddTool(7, 0);                 // no table row
    EXPECT_FALSE(tools()->canUseTool(7, text));
    // Without a table row the seconds are a plain -1, not the end minus now as for tool 1.
    EXPECT_EQ(text, "7_0_-1_-1");
}

TEST_F(ToolComponentTest, OnlySelfRecoveringToolsAreRefilledAndOnlyUnlockedOnesListed) {
    // Tool 1 recovers by itself, tool 2 has a recovery time but no refill,
    // tool 3 unlocks with three levels, tool 4 has a negative unlock level.
    loadRows(
        "1,a,1,10,10,10,1,1,0,d,i,0\n"
        "2,b,0,10,10,10,1,1,0,d,i,0\n"
        "3,c,1,10,10,10,1,1,3,d,i,0\n"
        "4,d,0,10,10,10,1,0,-1,d,i,0\n");
    // The record order differs from the table order on purpose, since the usable list follows the
    // records.
    tools()->setUserToolList({Tool(2, 1, 0), Tool(1, 1, 0), Tool(3, 0, 0), Tool(4, 5, 0), Tool(9, 3, 0)});
    EXPECT_TRUE(tools()->useTool(2));
    EXPECT_TRUE(tools()->useTool(1));
    // The end is set even for a tool that does not refill itself, so a recorded end alone does not
    // promise a refill.
    EXPECT_EQ(tools()->getToolFromUserData(2)->m_nRecoveryEnd, 1700000000 + 3600);
    eng::Clock::advance(3601.0);
    openLevels(2);
    // The leftover 77 must be gone afterwards, because the call clears the list it is given.
    std::vector<int> usable{77};
    tools()->getUseToolList(usable);
    // In record order; tool 3 (refilled, locked) and tool 9 (no row) left out.
    EXPECT_EQ(usable, (std::vector<int>{2, 0, 1, 1}));
    // Its end of 0 counts as past, and the refill runs before the unlock check, so a locked tool
    // gains its unit too.
    EXPECT_EQ(tools()->getToolFromUserData(3)->m_nCount, 1);
    EXPECT_FALSE(tools()->isToolUnlock(3));
    // As an unsigned number -1 is 4294967295, a level count that two records cannot reach.
    EXPECT_FALSE(tools()->isToolUnlock(4));  // compared unsigned
    EXPECT_FALSE(tools()->isToolUnlock(9));
    openLevels(1);
    // This third record repeats level 1, so the unlock goes by the number of records, not by the
    // highest level.
    EXPECT_TRUE(tools()->isToolUnlock(3));
    tools()->getUseToolList(usable);
    EXPECT_EQ(usable, (std::vector<int>{2, 0, 1, 1, 3, 1}));
}

TEST_F(ToolComponentTest, GuideToolsAndReductions) {
    EXPECT_TRUE(tools()->addGuideTool(5));
    EXPECT_EQ(tools()->getToolFromUserData(5)->m_nCount, 2);
    // A reduction beyond the stock is refused whole: the 2 units are still there for the next
    // call.
    EXPECT_FALSE(tools()->ReduceTool(5, 3));
    EXPECT_TRUE(tools()->ReduceTool(5, 2));
    EXPECT_EQ(tools()->getToolFromUserData(5)->m_nCount, 0);
    EXPECT_FALSE(tools()->ReduceTool(6, 0));  // no record
    // The last post is still that of the successful reduction, so the refused one for tool 6
    // posted nothing.
    EXPECT_EQ(posts.back(), "notify_chessboard_prop_status_change 5_0 now");
}

TEST_F(ToolComponentTest, SampleTableHasTheBoostersOfTheArtPack) {
    // Reads the game's own table from the source tree and copies it into the test's resources, so
    // it loads the same way as the small tables.
    const std::string text = [] {
        std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/tool.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    writeResource("tool.txt", text);
    tools()->loadToolConfig("tool.txt");
    EXPECT_EQ(log().lineCount(), 0) << log().text();
    for (int id = 1; id <= 4; ++id) {
        const ToolConfigData* row = tools()->getToolById(id);
        // ASSERT stops the test here, since the lines below dereference the row.
        ASSERT_NE(row, nullptr) << id;
        EXPECT_FALSE(row->m_sIcon.empty()) << id;
        EXPECT_FALSE(row->m_vPackCount.empty()) << id;
    }
    EXPECT_TRUE(tools()->getToolById(2)->hasDiscountValue());
    EXPECT_FALSE(tools()->getToolById(1)->hasDiscountValue());
}

}  // namespace
