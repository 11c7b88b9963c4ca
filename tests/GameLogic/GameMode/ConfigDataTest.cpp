// The boss table: reading "boss.txt" and its read errors, and the lookups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/ConfigData.h"
#include "base/Log.h"

namespace {

// Parses small fixture files into a map owned by the test, then compares ids, stage fields and the
// number of read errors found in the captured log. The lookups run on the shared singleton
// instead, so that test clears its map before filling it and again at the end. The last test feeds
// the shipped table to the same reader and checks every stage of every boss.
std::string fixture(const std::string& name) { return std::string(ORBIS_TEST_FIXTURES) + "/" + name; }

// Keys come out in the map's iteration order, and the expected id lists rely on that order.
std::vector<int> idsOf(const ConfigData::BossMap& bosses) {
    std::vector<int> ids;
    for (const auto& entry : bosses) {
        ids.push_back(entry.first);
    }
    return ids;
}

TEST(ConfigData, ReadsTablesAndReportsReadErrors) {
    struct Case {
        const char* file;
        std::vector<int> ids;
        int errors;
    };
    const Case cases[] = {
        {"boss_two.txt", {1, 2}, 0},       {"boss_one_line.txt", {}, 1},      // fewer than three lines
        {"boss_bad_line.txt", {1, 3}, 1},                                     // the short line is skipped
        {"boss_duplicate.txt", {3, 5}, 0}, {"boss_short_header.txt", {}, 1},  // a header without three stages
        {"boss_missing.txt", {}, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the errors of one file out of the next count.
        eng::LogCapture log;
        ConfigData::BossMap bosses;
        ConfigData::ReadBossConfigFile(bosses, fixture(c.file));
        EXPECT_EQ(idsOf(bosses), c.ids) << c.file;
        int errors = 0;
        const std::string text = log.text();
        // Each search resumes one character past the last hit, so every message counts once and
        // the loop ends when none is left.
        for (size_t at = text.find("boss.txt read error!"); at != std::string::npos;
             at = text.find("boss.txt read error!", at + 1)) {
            ++errors;
        }
        EXPECT_EQ(errors, c.errors) << c.file;
    }
}

TEST(ConfigData, StagesInFileOrder) {
    ConfigData::BossMap bosses;
    ConfigData::ReadBossConfigFile(bosses, fixture("boss_two.txt"));
    ASSERT_EQ(bosses.count(2), 1u);
    const BossConfigData& boss = *bosses.at(2);
    EXPECT_EQ(boss.m_nId, 2);
    EXPECT_EQ(boss.m_nLevelId, 30);
    ASSERT_EQ(boss.m_vecSkills.size(), 3u);
    EXPECT_EQ(boss.m_vecSkills[0].m_nPercent, 25);
    EXPECT_EQ(boss.m_vecSkills[0].m_vecParam, (std::vector<int32_t>{9, 0, 7}));
    EXPECT_EQ(boss.m_vecSkills[0].m_nTargetNum, 2);
    EXPECT_EQ(boss.m_vecSkills[1].m_vecParam, (std::vector<int32_t>{13, 0}));
    EXPECT_TRUE(boss.m_vecSkills[1].isUsable());
    // A parameter text that is not a number reads as 0: one parameter only.
    EXPECT_EQ(boss.m_vecSkills[2].m_vecParam, (std::vector<int32_t>{0}));
    EXPECT_FALSE(boss.m_vecSkills[2].isUsable());
}

TEST(ConfigData, LookupsByLevelAndId) {
    ConfigData* table = ConfigData::getInstance();
    ASSERT_NE(table, nullptr);
    table->m_mapBoss.clear();
    ConfigData::ReadBossConfigFile(table->m_mapBoss, fixture("boss_duplicate.txt"));
    // The first line of id 5 wins; of two bosses of level 10 the smaller id.
    ASSERT_NE(table->getBossById(5), nullptr);
    EXPECT_EQ(table->getBossById(5)->m_nLevelId, 10);
    ASSERT_NE(table->getBossByLevel(10), nullptr);
    EXPECT_EQ(table->getBossByLevel(10)->m_nId, 3);
    EXPECT_EQ(table->getBossByLevel(11), nullptr);
    // The capture starts after the failed level lookup, so the single expected line belongs to the
    // failed id lookup alone.
    eng::LogCapture log;
    EXPECT_EQ(table->getBossById(4), nullptr);
    EXPECT_EQ(log.lineCount(), 1);
    table->m_mapBoss.clear();
}

TEST(ConfigData, ShippedTableGivesEveryBossThreeUsableStages) {
    eng::LogCapture log;
    ConfigData::BossMap bosses;
    ConfigData::ReadBossConfigFile(bosses, std::string(ORBIS_SOURCE_DIR) + "/Resources/boss.txt");
    EXPECT_FALSE(log.contains("boss.txt read error!"));
    // The boss_missing.txt case above gives an empty map without a read error, so a clean log
    // alone would not prove that the table was read.
    ASSERT_FALSE(bosses.empty());
    for (const auto& entry : bosses) {
        ASSERT_EQ(entry.second->m_vecSkills.size(), 3u);
        // Restarts at 0 for each boss: the first stage needs a percent above 0 and each later one
        // a strictly larger percent.
        int previous = 0;
        for (const BossSkill& stage : entry.second->m_vecSkills) {
            EXPECT_TRUE(stage.isUsable()) << "boss " << entry.first;
            EXPECT_GT(stage.m_nPercent, previous) << "boss " << entry.first;
            previous = stage.m_nPercent;
        }
    }
}

}  // namespace
