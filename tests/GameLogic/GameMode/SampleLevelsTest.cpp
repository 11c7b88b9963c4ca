// Every sample level of the databases the build makes loads, as a first
// start would find it: copied from the packaged resources into "game_cfg/",
// and the loaded board holds what its columns say.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"
#include "LevelDbSupport.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// The key is column 0 of the table and is kept apart, so columns[0] is table column 1 and
// columns[10] is table column 11.
struct StoredRow {
    int key = 0;
    std::vector<std::vector<int>> columns;  // description to dir
};

// A file that cannot be opened is reported here, but a select that cannot be prepared just gives
// no rows; the caller's check on the number of rows catches that.
std::vector<StoredRow> readRows(const std::string& path) {
    std::vector<StoredRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails, so it is closed on this path
        // too.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "select * from mapData order by mapID", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            StoredRow row;
            row.key = sqlite3_column_int(select, 0);
            for (int column = 1; column <= 11; ++column) {
                const unsigned char* text = sqlite3_column_text(select, column);
                // The text belongs to the statement and lasts only until the next step, so it is
                // split into numbers at once. A NULL column is read as empty text.
                row.columns.push_back(
                    GameModel_Chessboard::splitLevelColumn(text == nullptr ? "" : reinterpret_cast<const char*>(text)));
            }
            rows.push_back(row);
        }
    }
    // The statement goes first, because sqlite3_close refuses to close a connection with an open
    // statement. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// Narrows the numbers as the board's byte lists hold them: 200 stays 200, while -1 becomes 255.
std::vector<uint8_t> lowBytes(const std::vector<int>& values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// The loaded board against the row's columns, by the rules of the row format.
void expectBoardOfRow(const GameModel_Chessboard& board, const StoredRow& row) {
    const std::vector<int>& description = row.columns[0];
    const int side = description[1];
    // These two stop the function on a wrong size, since the loop below indexes side * side cells
    // without a check of its own.
    ASSERT_EQ(board.getCols(), side);
    ASSERT_EQ(board.getRows(), side);
    EXPECT_EQ(board.m_nStepLimit, description[2]);
    EXPECT_EQ(board.m_nStarScores[0], description[3]);
    // The last threshold is derived, with integer division: 1000 in description[3] and 3000 in
    // description[5] give 3500.
    EXPECT_EQ(board.m_nStarScores[3], description[5] + description[3] / 2);

    GameModel_GoalInfo goal;
    // The expected goal comes from the board class's own parser, so this shows that loading used
    // the goal column, not that the parser reads it correctly. Of the item goals only the number
    // is compared.
    GameModel_Chessboard::init_goalInfo(row.columns[1], goal);
    EXPECT_EQ(board.m_goalInfo.m_nKind, goal.m_nKind);
    EXPECT_EQ(board.m_goalInfo.m_nTargetScore, goal.m_nTargetScore);
    ASSERT_EQ(board.m_goalInfo.m_vItemGoals.size(), goal.m_vItemGoals.size());
    EXPECT_EQ(board.m_vDropRules, lowBytes(row.columns[2]));
    EXPECT_EQ(board.m_vKeepGoals, lowBytes(row.columns[3]));
    EXPECT_EQ(board.m_vDropRates, lowBytes(row.columns[4]));
    // The column holds five numbers for each entry of the list.
    EXPECT_EQ(board.m_vUnderGround.size() * 5, row.columns[5].size());
    EXPECT_EQ(board.m_vSweetieTargetCells, lowBytes(row.columns[6]));
    EXPECT_EQ(board.m_vSweetieDropCells, lowBytes(row.columns[7]));

    std::vector<int> rateTypes;
    // The rates come in groups of three that begin with the piece type. Adding 3 to i, rather than
    // taking it from the unsigned size, keeps an empty column from wrapping round; an incomplete
    // last group is passed over.
    for (size_t i = 0; i + 3 <= row.columns[4].size(); i += 3) {
        rateTypes.push_back(row.columns[4][i]);
    }
    const std::vector<int>& map = row.columns[8];
    const std::vector<int>& data = row.columns[9];
    const std::vector<int>& dir = row.columns[10];
    // Cells are stored row by row, with four numbers each in map, two in data and three in dir. On
    // a board of side 9, cell 10 is (1, 1) and its numbers start at map[40], data[20] and dir[30].
    for (int i = 0; i < side * side; ++i) {
        const GameModel_ChessCell& cell = board.m_vCells[static_cast<size_t>(i)];
        const size_t m = static_cast<size_t>(4 * i);
        const size_t d = static_cast<size_t>(2 * i);
        const size_t r = static_cast<size_t>(3 * i);
        SCOPED_TRACE(::testing::Message() << "cell (" << i % side << ", " << i / side << ")");
        // The first map number serves both terrain and ground: only 1 and 2 are terrain kinds, and
        // any other value leaves the kind at 0.
        const int kind = (map[m] == 1 || map[m] == 2) ? map[m] : 0;
        EXPECT_EQ(cell.m_terrain.m_nKind, kind);
        EXPECT_EQ(cell.m_ground.m_nType, map[m] == GROUND_TILE ? GROUND_TILE : LAYER_NONE);
        EXPECT_EQ(cell.m_ground.m_nLevel, map[m] == 16 ? map[m + 1] : 0);
        EXPECT_EQ(cell.m_sky.m_nType, map[m + 2]);
        EXPECT_EQ(cell.m_sky.m_nLevel, map[m + 3]);
        // A -1 leaves the piece to the random fill, so the test can only ask that its type is one
        // the rates column lists.
        if (data[d] == -1) {
            EXPECT_NE(std::find(rateTypes.begin(), rateTypes.end(), cell.m_item.m_nType), rateTypes.end());
        } else {
            EXPECT_EQ(cell.m_item.m_nType, data[d]);
            EXPECT_EQ(cell.m_item.m_nSpecial, data[d + 1]);
        }
        // With a portal code, the other two numbers are the partner's column and row instead of
        // directions. The partner may carry a code of its own and so be an exit too, which is why
        // any role but none passes for it.
        if (GameModel_Chessboard::isPortalCode(dir[r])) {
            EXPECT_EQ(cell.m_terrain.m_nPortalRole, PORTAL_EXIT);
            const GameModel_ChessCell* partner = board.getCellInfo(dir[r + 1], dir[r + 2]);
            ASSERT_NE(partner, nullptr);
            EXPECT_EQ(partner->m_terrain.m_nPortalCode, dir[r]);
            EXPECT_NE(partner->m_terrain.m_nPortalRole, PORTAL_NONE);
        } else {
            for (size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(cell.m_terrain.m_nDirs[k], GameModel_Chessboard::translateDirDigit(dir[r + k])) << k;
            }
        }
    }
}

class SampleLevels : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // A fixed clock and random seed make the first fill of each board the same on every run.
        eng::Clock::setNow(1766700000.0);
        Vesk_Helper::rndSeed(3);
        eng::FileUtils::getInstance()->setResourceRoots({std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        // The boss table belongs to a shared instance, so it is filled for each test and emptied
        // in TearDown, leaving nothing behind for other tests.
        ConfigData::ReadBossConfigFile(ConfigData::getInstance()->m_mapBoss,
                                       std::string(ORBIS_SOURCE_DIR) + "/Resources/boss.txt");
        eng::Log::setQuiet(true);
    }
    void TearDown() override {
        ConfigData::getInstance()->m_mapBoss.clear();
        orbis::test::TestSupport::endTest();
    }

    level_db::ConfigFolder folder;
};

TEST_F(SampleLevels, EveryRowLoadsAsItsColumnsSay) {
    // Asked first, so that unbuilt databases fail with this hint and not with a wrong count of
    // copied files.
    ASSERT_FALSE(Vesk_ConfigSeeder::findPackaged("map.db").empty())
        << "the sample databases are built by the level_databases target";
    // The result counts the files copied, so 2 also means that neither was in the config folder
    // before.
    ASSERT_EQ(Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db"}), 2);

    const struct {
        const char* db;
        bool dream;
    } databases[] = {{"map.db", false}, {"map_dream.db", true}};
    for (const auto& database : databases) {
        const std::vector<StoredRow> rows = readRows(folder.cfg(database.db));
        // Without a lower limit an empty or unreadable database would pass, as the loop below
        // would check nothing.
        EXPECT_GE(rows.size(), 3u) << database.db;
        for (const StoredRow& row : rows) {
            SCOPED_TRACE(::testing::Message() << database.db << " mapID " << row.key);
            const GameModel_LevelRowChecker checker(row.columns, GameModel_LevelRowChecker::Reading::AsStored);
            // The message is evaluated only when the check fails, so front() is not called on the
            // empty fault list of a sound row.
            EXPECT_TRUE(checker.isSound()) << checker.faults().front().text();

            GameModel_Chessboard board;
            // A dream key packs two numbers: 305 loads as 3 and 5.
            const bool loaded =
                database.dream ? board.loadDreamMapData(row.key / 100, row.key % 100) : board.loadMapData(row.key);
            ASSERT_TRUE(loaded);
            expectBoardOfRow(board, row);
            EXPECT_TRUE(board.findCanRemove()) << "no move after the first fill";
            if (!database.dream) {
                // A level without a boss gives a null entry here and must leave the board's boss
                // ID at 0.
                const BossConfigData* boss = ConfigData::getInstance()->getBossByLevel(row.key);
                EXPECT_EQ(board.getBossID(), boss == nullptr ? 0 : boss->m_nId);
                EXPECT_EQ(board.getMapId(), row.key);
                GameModel_GoalInfo goal;
                // Reads the goal from the level key alone, with no board loaded, and must agree
                // with what the load above found.
                EXPECT_EQ(GameModel_Chessboard::getCheckInfo(row.key, goal), 4);
                EXPECT_EQ(goal.m_nKind, board.m_goalInfo.m_nKind);
                EXPECT_EQ(goal.m_nTargetScore, board.m_goalInfo.m_nTargetScore);
            }
        }
    }
}

}  // namespace
