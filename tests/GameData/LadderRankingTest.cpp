// The ladder's tables and ranking: the name lists by language, the rank
// table "ladder.xml" read by attribute position, the day's opponents with
// their stored form "rankData", and the player's place among them.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "LadderFixture.h"
#include "Vesk/Vesk_Rand48Stream.h"

namespace {

// Checks how the player is placed among a day's opponents, how that day is stored and read back,
// and how the name lists and the rank table load. A ranking test sets m_nLadderScore, gives
// rankAgainst a JSON array of scores and reads the ranking, the place and the posted codes; the
// number returned is the change of place, not the place itself. The loading tests write a resource
// under the name the ladder looks for and then call reload(). Ladder, settings, log and bus keep
// their contents between steps, so the order of steps matters and the log and bus are cleared
// before counting.
class LadderRankingTest : public LadderFixture {
protected:
    // The day's opponents made from the scores, then the ranking.
    int rankAgainst(const char* scoresJson) {
        rapidjson::Document scores;
        scores.Parse(scoresJson);
        ladder()->initRankConfig(scores);
        return ladder()->updateRankData();
    }
    // Copies a fixture into the resources under the name the loader expects. Binary mode leaves
    // its line ends alone. A fixture that cannot be opened gives an empty resource, not an error
    // here.
    void useFixture(const std::string& fixture, const std::string& as) {
        std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/" + fixture, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        writeResource(as, text.str());
    }
    // Builds rows as score-name-icon, the form of one item in "rankData", so that they can be
    // joined and compared with the stored string directly.
    static std::vector<std::string> opponents() {
        std::vector<std::string> rows;
        for (const RankData* row : ladder()->getOpponentList()) {
            rows.push_back(std::to_string(row->m_nScore) + "-" + row->m_sName + "-" + row->m_sIcon);
        }
        return rows;
    }
};

TEST_F(LadderRankingTest, ThePlayerComesBeforeTheFirstLowerScore) {
    // At 1200 the player stands behind 1500 and the equal 1200 but before 900, hence place 3.
    // Against two zeros a score of 0 finds nothing lower, and place 0 stands for having no row.
    const struct {
        const char* scores;
        int ladderScore;
        std::vector<std::string> ranking;
        int place;
    } cases[] = {
        // After every equal score.
        {"[1500, 1200, 900]", 1200, {"Ann:1500", "Ann:1200", "tips_1:1200", "Ann:900"}, 3},
        // Nobody below: no row.
        {"[1500, 1200, 900]", 0, {"Ann:1500", "Ann:1200", "Ann:900"}, 0},
        {"[0, 0]", 0, {"Ann:0", "Ann:0"}, 0},
        {"[1500, 1200, 900]", 2000, {"tips_1:2000", "Ann:1500", "Ann:1200", "Ann:900"}, 1},
        {"[-5, -10]", 0, {"tips_1:0", "Ann:-5", "Ann:-10"}, 1},
        // An element that is not an integer counts as 0.
        {R"([300, "x", 1.5])", 100, {"Ann:300", "tips_1:100", "Ann:0", "Ann:0"}, 2},
        {"[]", 500, {}, 0},
    };
    // One name in the list, so that every opponent is called Ann.
    writeResource("nameList_en.txt", "Ann\nA|nn\nAnn-\n");
    // The file has the three lines a list needs, yet two names hold a separator and are dropped.
    // The lines are therefore counted before the dropping, and Ann alone remains.
    ladder()->reload();
    for (const auto& c : cases) {
        ladder()->m_nLadderScore = c.ladderScore;
        rankAgainst(c.scores);
        EXPECT_EQ(ranking(), c.ranking) << c.scores << " " << c.ladderScore;
        EXPECT_EQ(state()->getRank(), c.place) << c.scores << " " << c.ladderScore;
    }
    EXPECT_EQ(state()->getLadderRankData().size(), 0u);
}

// "26_1" comes at once when the place enters the top three from none or
// from beyond it; the result is how far the place moved.
TEST_F(LadderRankingTest, EnteringTheTopThreeIsAnAchievement) {
    // The steps depend on their order: each change is the distance from the place the previous
    // step left, in either direction, with no row counting as 0. At 350 the scores 600, 500 and
    // 400 are ahead, so the place is 4 and the change 4. Moving 3 -> 1 posts nothing, as the place
    // was in the top three already.
    const struct {
        int ladderScore;
        int change;
        bool achievement;
    } steps[] = {
        {0, 0, false},    // no row
        {350, 4, false},  // 0 -> 4
        {450, 1, true},   // 4 -> 3
        {650, 2, false},  // 3 -> 1
        {250, 4, false},  // 1 -> 5
        {350, 1, false},  // 5 -> 4
        {550, 2, true},   // 4 -> 2
        {0, 2, false},    // 2 -> 0
        {50, 7, false},   // 0 -> 7
        {650, 6, true},   // 7 -> 1
    };
    // Made once for all steps, so only the player's score moves. The first step's change of 0
    // needs the place to be 0 after this call.
    rankAgainst("[600, 500, 400, 300, 200, 100, 0]");
    for (const auto& step : steps) {
        bus().clear();
        ladder()->m_nLadderScore = step.ladderScore;
        EXPECT_EQ(ladder()->updateRankData(), step.change) << step.ladderScore;
        const std::vector<std::string> expected =
            step.achievement ? std::vector<std::string>{"26_1!"} : std::vector<std::string>{};
        EXPECT_EQ(posted("notify_achieve_target"), expected) << step.ladderScore;
    }
}

TEST_F(LadderRankingTest, TheDaysOpponentsAreStoredAndReadBack) {
    Vesk_Rand48Stream::gameState().seed(40);
    rankAgainst("[1520, 980, -7]");
    const std::vector<std::string> made = opponents();
    ASSERT_EQ(made.size(), 3u);
    std::set<std::string> names{"Ann", "Bo", "Cy"};
    for (const RankData* row : ladder()->getOpponentList()) {
        EXPECT_EQ(names.count(row->m_sName), 1u) << row->m_sName;
        const int icon = std::stoi(row->m_sIcon);
        EXPECT_TRUE(icon >= 1 && icon <= 19) << row->m_sIcon;
    }
    // Items follow the order of the opponents. The third one begins with the minus of -7, so not
    // every "-" in the string is a separator.
    EXPECT_EQ(settings()->getStringForKey("rankData"), made[0] + "|" + made[1] + "|" + made[2]);
    EXPECT_EQ(settings()->getIntegerForKey("dataTime"), now());
    // Flushed: a fresh read of the stored settings has them.
    settings()->reload();
    ASSERT_TRUE(ladder()->loadRankConfig());
    EXPECT_EQ(opponents(), made);

    // The stored form of two opponents, and back.
    settings()->setStringForKey("rankData", "1520-Ann-7|980-Bo-12");
    ASSERT_TRUE(ladder()->loadRankConfig());
    EXPECT_EQ(opponents(), (std::vector<std::string>{"1520-Ann-7", "980-Bo-12"}));
    ladder()->saveRankConfig();
    EXPECT_EQ(settings()->getStringForKey("rankData"), "1520-Ann-7|980-Bo-12");

    // Negative scores keep their sign, the lowest one included.
    settings()->setStringForKey("rankData", "-5-Ann-7|" + std::to_string(INT_MIN) + "-Bo-1");
    // The first "-" of an item is the sign: "-5-Ann-7" gives -5, Ann and 7. INT_MIN is the hard
    // case because its magnitude, 2147483648, does not fit a 32-bit int, so reading the digits as
    // an int and negating afterwards would overflow.
    ASSERT_TRUE(ladder()->loadRankConfig());
    ASSERT_EQ(ladder()->getOpponentList().size(), 2u);
    EXPECT_EQ(ladder()->getOpponentList()[0]->m_nScore, -5);
    EXPECT_EQ(ladder()->getOpponentList()[1]->m_nScore, INT_MIN);
    EXPECT_EQ(ladder()->getOpponentList()[1]->m_sName, "Bo");

    // Nothing stored.
    settings()->setStringForKey("rankData", "");
    // Besides answering false, the call has to drop the two rows loaded just before.
    EXPECT_FALSE(ladder()->loadRankConfig());
    EXPECT_TRUE(ladder()->getOpponentList().empty());
}

TEST_F(LadderRankingTest, AnEmptyDayWritesNothing) {
    // Old values are stored first, so that a day left unwritten can be told from one written as
    // empty. Without opponents there is no lower score, so the place stays 0 even with 100 points.
    settings()->setStringForKey("rankData", "1520-Ann-7");
    settings()->setIntegerForKey("dataTime", 5);
    ladder()->m_nLadderScore = 100;
    EXPECT_EQ(rankAgainst("[]"), 0);
    EXPECT_EQ(settings()->getStringForKey("rankData"), "1520-Ann-7");
    EXPECT_EQ(settings()->getIntegerForKey("dataTime"), 5);
    EXPECT_TRUE(ranking().empty());
    EXPECT_EQ(state()->getRank(), 0);
}

TEST_F(LadderRankingTest, DamagedStoredItemsAreSkipped) {
    // Four of the six items fall short: "1520-Ann" has no icon, "x" and "-" hold too little, and
    // "-4-Dee" is only the score -4 and a name, since its first "-" is a sign.
    settings()->setStringForKey("rankData", "1520-Ann|x|980-Bo-12|-|75abc-Cy-3|-4-Dee");
    ASSERT_TRUE(ladder()->loadRankConfig());
    // "75abc" keeps its leading number.
    EXPECT_EQ(opponents(), (std::vector<std::string>{"980-Bo-12", "75-Cy-3"}));
    EXPECT_EQ(logLinesWith("fewer than three fields: skipped"), 4u);
}

// A name holding a separator would not survive the stored form, so the
// name lists drop such names; the list needs three lines.
TEST_F(LadderRankingTest, NameListsByLanguage) {
    // The two full Chinese codes share one list. A bare "zh" does not match them and gets the
    // English list, as does an empty language.
    const struct {
        const char* language;
        std::vector<std::string> names;
    } cases[] = {
        {"zh-Hans", {"An", "Bai", "Chen", "Ding"}},
        {"zh-Hant", {"An", "Bai", "Chen", "Ding"}},
        {"en", {"Ann", "Bo", "Cy"}},
        {"zh", {"Ann", "Bo", "Cy"}},
        {"", {"Ann", "Bo", "Cy"}},
    };
    for (const auto& c : cases) {
        m_sLanguage = c.language;
        ladder()->reload();
        EXPECT_EQ(ladder()->getNameList(), c.names) << c.language;
    }

    m_sLanguage = "en";
    useFixture("nameList_separators.txt", "nameList_en.txt");
    log().clear();
    ladder()->reload();
    EXPECT_EQ(ladder()->getNameList(), (std::vector<std::string>{"Ann", "Cy", "Eve"}));
    EXPECT_EQ(logLinesWith("holds a separator of the stored ranking: dropped"), 2u);
    EXPECT_EQ(logLines("---------3"), 1u);

    useFixture("nameList_two_lines.txt", "nameList_en.txt");
    log().clear();
    // Two lines are too few, so the three names of the previous reload are discarded as well, and
    // drawing a name gives an empty string instead of failing.
    ladder()->reload();
    EXPECT_TRUE(ladder()->getNameList().empty());
    EXPECT_EQ(logLines("namelist read error!"), 1u);
    // Opponents then have the empty name.
    EXPECT_EQ(ladder()->getRandomUserName(), "");
    rankAgainst("[10]");
    EXPECT_EQ(ladder()->getOpponentList()[0]->m_sName, "");

    // A missing file also empties the list but, unlike a short one, logs no error. The purge drops
    // what FileUtils may have cached about the deleted file, so that the reload looks for it
    // afresh.
    std::filesystem::remove(writable().parent_path() / "res" / "nameList_en.txt");
    eng::FileUtils::getInstance()->purgeCachedEntries();
    log().clear();
    ladder()->reload();
    EXPECT_TRUE(ladder()->getNameList().empty());
    EXPECT_EQ(logLines("namelist read error!"), 0u);
}

TEST_F(LadderRankingTest, TheRankTableIsReadByAttributePosition) {
    // Rows are looked up by place, starting at 1, so with four rows both 0 and 5 answer null. A
    // wheel row is checked through its sectors, another through its own two amounts.
    EXPECT_EQ(state()->getRankConfigSize(), 4);
    const LadderConfigData* first = state()->getLadderConfig(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_bTurntable);
    ASSERT_EQ(first->m_vTurntable.size(), 3u);
    EXPECT_EQ(first->m_vTurntable[2]->m_nSize, 40);
    EXPECT_EQ(first->m_vTurntable[2]->m_nWeight, 40);
    EXPECT_EQ(first->m_vTurntable[2]->m_nMacaron1, 30);
    EXPECT_EQ(first->m_vTurntable[2]->m_nMacaron2, 3);
    const LadderConfigData* third = state()->getLadderConfig(3);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->m_bTurntable);
    EXPECT_EQ(third->m_nMacaron1, 10);
    EXPECT_EQ(third->m_nMacaron2, 4);
    EXPECT_EQ(state()->getLadderConfig(5), nullptr);
    EXPECT_EQ(state()->getLadderConfig(0), nullptr);

    // Short rows and sectors are skipped, the first row of a rank stays,
    // the wheel flag takes "on", "YES" and "1" and nothing else.
    useFixture("ladder_short_attributes.xml", "ladder.xml");
    ladder()->reload();
    // Four rows remain although the places run up to 5, because place 3 has none. The size is a
    // count of rows, not the highest place.
    EXPECT_EQ(ladder()->getRankConfigSize(), 4);
    const LadderConfigData* one = ladder()->getLadderConfig(1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->m_bTurntable);
    ASSERT_EQ(one->m_vTurntable.size(), 1u);
    EXPECT_EQ(one->m_vTurntable[0]->m_nWeight, 40);
    EXPECT_EQ(one->m_vTurntable[0]->m_nMacaron1, 8);
    const LadderConfigData* two = ladder()->getLadderConfig(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->m_bTurntable);
    EXPECT_EQ(two->m_nMacaron1, 0);
    EXPECT_EQ(ladder()->getLadderConfig(3), nullptr);
    const LadderConfigData* four = ladder()->getLadderConfig(4);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->m_bTurntable);
    EXPECT_EQ(four->m_nMacaron1, 6);
    const LadderConfigData* five = ladder()->getLadderConfig(5);
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(five->m_bTurntable);
    EXPECT_EQ(five->m_nMacaron1, 0);
    EXPECT_EQ(five->m_nMacaron2, -2);
    EXPECT_EQ(logLinesWith("fewer than four attributes: skipped"), 2u);
}

TEST_F(LadderRankingTest, ARankTableThatDoesNotParseLeavesTheTableEmpty) {
    const struct {
        const char* fixture;  // null: no file
        const char* text;
    } cases[] = {
        {"ladder_no_root.xml", nullptr},
        {nullptr, "<ladder><rank rank=\"1\" wheel=\"0\" m1=\"1\" m2=\"1\"></ladder>"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = writable().parent_path() / "res" / "ladder.xml";
        // Deleted at the start of each case, because the last one writes nothing and would
        // otherwise read the text of the case before it.
        std::filesystem::remove(file);
        if (c.fixture != nullptr) {
            useFixture(c.fixture, "ladder.xml");
        } else if (c.text != nullptr) {
            writeResource("ladder.xml", c.text);
        }
        eng::FileUtils::getInstance()->purgeCachedEntries();
        log().clear();
        ladder()->reload();
        const std::string what = c.fixture != nullptr ? c.fixture : (c.text != nullptr ? c.text : "no file");
        EXPECT_EQ(ladder()->getRankConfigSize(), 0) << what;
        EXPECT_EQ(logLinesWith("errorid: "), 1u) << what;
        // No place earns anything.
        rankAgainst("[10]");
        // One opponent has just been ranked, so the refusal below cannot come from an empty day. A
        // reward of -1 means that there is none.
        ladder()->m_nLadderScore = 0;
        EXPECT_FALSE(ladder()->endLadderLevel(50)) << what;
        EXPECT_EQ(ladder()->getLadderReward(), -1) << what;
    }
}

// The sample pack's tables as the game ships them.
class LadderSamplePackTest : public GameStateFixture {
protected:
    LadderSamplePackTest() : GameStateFixture(true) {}
};

TEST_F(LadderSamplePackTest, TheSampleRankTableAndNameLists) {
    // The language source is static and outlives this test, so it has to be set back to null at
    // the end, or later tests would run with this one's language.
    DataComponent::setLanguageSource([] { return std::string("en"); });
    LadderComponent* ladder = LadderComponent::getInstance();
    ladder->reload();
    EXPECT_EQ(ladder->getRankConfigSize(), 10);
    EXPECT_EQ(ladder->getNameList().size(), 40u);
    std::set<int> wheels;
    for (int rank = 1; rank <= 10; ++rank) {
        const LadderConfigData* row = ladder->getLadderConfig(rank);
        ASSERT_NE(row, nullptr) << rank;
        if (!row->m_bTurntable) {
            EXPECT_GT(row->m_nMacaron1 + row->m_nMacaron2, 0) << rank;
            continue;
        }
        wheels.insert(rank);
        int weights = 0;
        int sizes = 0;
        for (const auto& sector : row->m_vTurntable) {
            weights += sector->m_nWeight;
            sizes += sector->m_nSize;
        }
        EXPECT_EQ(sizes, 100) << rank;
        // Sizes and weights are summed apart: for place 5 the sizes still reach 100 while the
        // weights come to 80, so a weight total of 100 cannot be assumed.
        EXPECT_EQ(weights, rank == 5 ? 80 : 100) << rank;
    }
    EXPECT_EQ(wheels, (std::set<int>{1, 2, 3, 5}));
    // The first of the two rows of place 7 stays.
    EXPECT_FALSE(ladder->getLadderConfig(7)->m_bTurntable);
    EXPECT_EQ(ladder->getLadderConfig(7)->m_nMacaron1, 6);

    DataComponent::setLanguageSource([] { return std::string("zh-Hans"); });
    ladder->reload();
    EXPECT_EQ(ladder->getNameList().size(), 40u);
    // The set drops duplicates, so a size of 40 shows that all the Chinese names differ. For the
    // English list only the number is checked.
    EXPECT_EQ(std::set<std::string>(ladder->getNameList().begin(), ladder->getNameList().end()).size(), 40u);
    DataComponent::setLanguageSource(nullptr);
    // Reloaded after the reset so that the shared instance does not keep the Chinese names.
    ladder->reload();
}

}  // namespace
