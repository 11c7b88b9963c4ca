// The level points of "pet_map.xml", read by position, and the board's
// hidden levels and boosters through the current tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/LevelPointTable.h"
#include "GameStateFixture.h"

namespace {

// Reads level points from XML text or a file and checks what the table makes of regular, short and
// broken input. The first attribute gives the level id; the children give, in order, the two
// coordinates, the hidden kind, the hidden level's numbers and its reward list. Points are
// appended in file order and found by level id, while the element count covers the latest read
// alone. The current table is a static pointer, which the table itself has to give up when it is
// destroyed.
class LevelPointTableTest : public GameStateFixture {};

TEST_F(LevelPointTableTest, ValuesAreReadByPositionWhateverTheNames) {
    LevelPointTable table;
    table.loadText(R"(<map>
<p id="1" other="9"><x>120</x><y>340</y><k>0</k></p>
<level lv="2"><a>-30</a><b>x5</b><c>0</c><d>60,5000,200</d><e>1,50</e></level>
<q n="3"><x>10</x><y>20</y><k>2</k><t>45,8000,300,99</t><r>1,100,2,300,4</r></q>
<!-- a comment is no element -->
<p id="3"><x>1</x><y>2</y><k>0</k></p>
</map>)");
    // Four elements under three different tags count alike, and the comment between them does not.
    // A second point for level 3 is counted as well, though lookups do not reach it.
    EXPECT_EQ(table.getElementCount(), 4);
    ASSERT_EQ(table.points().size(), 4u);
    const LevelPoint* one = table.points()[0].get();
    EXPECT_EQ(one->m_nLevelId, 1);
    EXPECT_EQ(one->m_nHideKind, 0);
    EXPECT_FLOAT_EQ(one->m_vPosition.x, 120.0f);
    EXPECT_FLOAT_EQ(one->m_vPosition.y, 340.0f);
    EXPECT_EQ(one->m_pHideLevelInfo, nullptr);

    // A hidden kind of 0 ignores the fourth and fifth children; a bad
    // number reads 0.
    const LevelPoint* two = table.getLevelPoint(2);
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->m_vPosition.x, -30.0f);
    EXPECT_FLOAT_EQ(two->m_vPosition.y, 0.0f);
    EXPECT_EQ(two->m_pHideLevelInfo, nullptr);

    // Two points of level 3: both kept in file order, the first is found.
    const LevelPoint* three = table.getLevelPoint(3);
    ASSERT_EQ(three, table.points()[2].get());
    EXPECT_EQ(table.points()[3]->m_nLevelId, 3);
    const HideLevelPointInfo* hidden = three->m_pHideLevelInfo.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(table.getHideLevelInfo(3), hidden);
    EXPECT_EQ(hidden->m_nHideKind, 2);
    // The first three values of the fourth child; every value of the fifth,
    // a trailing unpaired one included.
    EXPECT_EQ(hidden->m_nPlayTime, 45);
    EXPECT_EQ(hidden->m_nTargetScore, 8000);
    EXPECT_EQ(hidden->m_nPrice, 300);
    EXPECT_EQ(hidden->m_vRewards, (std::vector<int32_t>{1, 100, 2, 300, 4}));
    // A null from getHideLevelInfo has two causes: level 1 has a point but no hidden level, while
    // level 4 has no point.
    EXPECT_EQ(table.getLevelPoint(4), nullptr);
    EXPECT_EQ(table.getHideLevelInfo(1), nullptr);
    EXPECT_EQ(table.getHideLevelInfo(4), nullptr);
}

// Elements short of children or text read the missing values as 0 and are
// still appended and counted: an element counted but left out would keep
// the loading step waiting for ever.
TEST_F(LevelPointTableTest, ShortElementsReadMissingValuesAsZero) {
    LevelPointTable table;
    table.loadText(R"(<map>
<p><x>5</x></p>
<p id="7"/>
<p id="8"><x>1</x><y>2</y><k>3</k><t>40</t></p>
<p id="9"><x>1</x><y></y><k>1</k></p>
<p id="10"><x>1</x><y>2</y><k>1</k><t>30,600,</t><r>2,</r></p>
</map>)");
    // What is missing decides what reads 0: the first element has no id and becomes level 0, the
    // second has no children and sits at 0, 0. A hidden kind above 0 creates the hidden info even
    // when the numbers and the rewards are absent, as for level 9.
    EXPECT_EQ(table.getElementCount(), 5);
    ASSERT_EQ(table.points().size(), 5u);
    EXPECT_EQ(table.points()[0]->m_nLevelId, 0);
    EXPECT_FLOAT_EQ(table.points()[0]->m_vPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(table.points()[1]->m_vPosition.x, 0.0f);
    const HideLevelPointInfo* eight = table.getHideLevelInfo(8);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->m_nPlayTime, 40);
    EXPECT_EQ(eight->m_nTargetScore, 0);
    EXPECT_EQ(eight->m_nPrice, 0);
    EXPECT_TRUE(eight->m_vRewards.empty());
    const HideLevelPointInfo* nine = table.getHideLevelInfo(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->m_nPlayTime, 0);
    // A final "," adds no value.
    const HideLevelPointInfo* ten = table.getHideLevelInfo(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->m_nTargetScore, 600);
    EXPECT_EQ(ten->m_nPrice, 0);
    EXPECT_EQ(ten->m_vRewards, std::vector<int32_t>{2});
}

TEST_F(LevelPointTableTest, AParseErrorAddsNothingAndCountsNothing) {
    // A mismatched tag, an empty text and an unclosed root each log an error and leave no partial
    // points behind.
    for (const char* text : {"<map><p id=\"1\"><x>1</x></map>", "", "<map>"}) {
        LevelPointTable table;
        log().clear();
        table.loadText(text);
        EXPECT_EQ(table.getElementCount(), 0) << text;
        EXPECT_TRUE(table.points().empty()) << text;
        EXPECT_TRUE(log().contains("errorid: ")) << text << log().text();
    }
    LevelPointTable missing;
    missing.loadFile("pet_map.xml");
    EXPECT_EQ(missing.getElementCount(), 0);
    EXPECT_TRUE(missing.points().empty());
}

TEST_F(LevelPointTableTest, TheCountRestartsWithEveryRead) {
    writeResource("pet_map.xml", "<m><p id=\"1\"><x>1</x><y>1</y><k>0</k></p></m>");
    LevelPointTable table;
    table.loadFile("pet_map.xml");
    table.loadFile("pet_map.xml");
    // Reading the same one-point file twice leaves a count of 1 but two points. Count and number
    // of points agree only if the table was empty before the read; clear() resets both.
    EXPECT_EQ(table.getElementCount(), 1);
    EXPECT_EQ(table.points().size(), 2u);
    table.clear();
    EXPECT_EQ(table.getElementCount(), 0);
    EXPECT_TRUE(table.points().empty());
}

TEST_F(LevelPointTableTest, CurrentTableStopsBeingCurrentWhenItGoes) {
    {
        // The inner scope destroys the table while it is still the current one. Without the reset,
        // getCurrent() would return a pointer to a dead object.
        LevelPointTable table;
        LevelPointTable::setCurrent(&table);
        EXPECT_EQ(LevelPointTable::getCurrent(), &table);
    }
    EXPECT_EQ(LevelPointTable::getCurrent(), nullptr);
}

class SamplePointsTest : public GameStateFixture {
protected:
    // The flag brings in the sample pack. Without it the same base has no "pet_map.xml", as the
    // failed load in the tests above shows.
    SamplePointsTest() : GameStateFixture(true) {}
};

TEST_F(SamplePointsTest, OnePointPerSampleLevelWithHiddenLevelsOnAFew) {
    LevelPointTable table;
    table.loadFile("pet_map.xml");
    ASSERT_EQ(table.getElementCount(), 31);
    std::vector<int> hidden;
    std::vector<int> rewardKinds;
    bool oddList = false;
    for (int level = 1; level <= 31; ++level) {
        const LevelPoint* point = table.getLevelPoint(level);
        ASSERT_NE(point, nullptr) << level;
        // The points stand in level order without gaps, so level 1 is at index 0 and level 31 at
        // index 30.
        EXPECT_EQ(point, table.points()[static_cast<size_t>(level - 1)].get()) << level;
        if (const HideLevelPointInfo* info = point->m_pHideLevelInfo.get()) {
            hidden.push_back(level);
            EXPECT_GT(info->m_nPlayTime, 0) << level;
            EXPECT_GT(info->m_nTargetScore, 0) << level;
            EXPECT_GT(info->m_nPrice, 0) << level;
            oddList = oddList || info->m_vRewards.size() % 2 != 0;
            // Rewards are stored as kind and amount in turn, so a step of 2 picks the kinds:
            // 1,100,2,300 gives 1 and 2.
            for (size_t i = 0; i < info->m_vRewards.size(); i += 2) {
                rewardKinds.push_back(info->m_vRewards[i]);
            }
        }
    }
    EXPECT_GE(hidden.size(), 3u);
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), 12), hidden.end());
    for (int kind = 1; kind <= 6; ++kind) {
        EXPECT_NE(std::find(rewardKinds.begin(), rewardKinds.end(), kind), rewardKinds.end()) << kind;
    }
    EXPECT_TRUE(oddList);
    // Reading the sample file has to log nothing at all.
    EXPECT_EQ(log().lineCount(), 0) << log().text();
}

}  // namespace
