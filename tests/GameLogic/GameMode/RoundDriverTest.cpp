// Every sample level played to its end by the round driver, under several
// seeds: after each round the board is settled and the moves and goals add
// up; each play ends in a win or a loss; the same seed plays the same game,
// and the first seed's final board of each level matches the hash recorded
// in fixtures/round_driver_golden.txt. Every play of every seed also
// matches, round by round, the fingerprints of everything the model shows
// (BoardPlayTrace) recorded in fixtures/round_driver_trace.txt: a change
// that should leave play alone (a faster model, say) shows there as soon as
// one record, list order or drop-pass field of one round differs.
//
// The recorded hashes follow every rule of the board: a change to the rules
// that changes how a level plays out changes them. Record them again with
// ORBIS_RECORD_GOLDEN=1 (the test then rewrites the files and passes) and
// review the difference like any other change.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "BoardFixture.h"
#include "BoardPlayTrace.h"
#include "QuietStdout.h"
#include "RoundDriver.h"
#include "RoundDriverLevels.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

constexpr int s_nSeeds = 5;
constexpr int s_nMaxRounds = 300;
// The pet every play takes along: its bonus feeds the score at frame ends,
// and every s_nPetSkillEvery-th round fires its skill (three single shots).
constexpr int s_nPetId = 2;
constexpr int s_nPetSkillEvery = 6;

const char* s_outcomeName(RoundDriver::Outcome outcome) {
    switch (outcome) {
    case RoundDriver::Outcome::Playing:
        return "playing";
    case RoundDriver::Outcome::Won:
        return "won";
    case RoundDriver::Outcome::Lost:
        return "lost";
    case RoundDriver::Outcome::NoMove:
        return "nomove";
    case RoundDriver::Outcome::Stuck:
        return "stuck";
    }
    return "?";
}

std::string goldenPath() { return std::string(ORBIS_TEST_FIXTURES) + "/round_driver_golden.txt"; }
std::string tracePath() { return std::string(ORBIS_TEST_FIXTURES) + "/round_driver_trace.txt"; }

// "<database> <key> <rest of the line>" per line, keyed by the first two
// fields; "#" starts a comment.
std::map<std::string, std::string> readGolden(const std::string& path) {
    std::map<std::string, std::string> golden;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string db;
        std::string key;
        std::string rest;
        fields >> db >> key;
        std::getline(fields >> std::ws, rest);
        golden[db + " " + key] = rest;
    }
    return golden;
}

struct Play {
    RoundDriver::Outcome outcome = RoundDriver::Outcome::Playing;
    RoundDriver::Totals totals;
    uint32_t score = 0;
    uint64_t finalHash = 0;
    std::vector<uint64_t> roundHashes;
    // The fingerprints of the loaded board and of the board after each
    // round, hashed one after the other.
    uint64_t trace = 0;
};

// FNV-1a of the next fingerprint over the fingerprints before it.
uint64_t s_chain(uint64_t chain, uint64_t fingerprint) {
    for (int i = 0; i < 8; ++i) {
        chain ^= (fingerprint >> (8 * i)) & 0xffu;
        chain *= 1099511628211ull;
    }
    return chain;
}

class RoundDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        eng::Log::setQuiet(true);
        board_fixture::usePet(s_nPetId, 1, {10}, {{0, 3}});
        DreamComponent::getInstance()->m_vCurBlocks = {8, 0, 2, 10, 0, 2};
    }
    void TearDown() override {
        board_fixture::clearPets();
        DreamComponent::getInstance()->m_vCurBlocks.clear();
        orbis::test::TestSupport::endTest();
    }

    // Plays one sample level with one seed.
    Play play(const RoundDriverLevels::Level& level, uint32_t seed, bool checkRounds = true) {
        // Dream levels play as the second level of a run, so their blocks
        // fire as the goal comes closer.
        return play([&](GameModel_Chessboard& board) { return RoundDriverLevels::load(board, level); }, seed,
                    level.dream ? 2 : 1, 0, checkRounds);
    }

    // Plays the board `load` makes with one seed, checking every round as it
    // ends (unless checkRounds is false); a timed board loses
    // `secondsPerRound` before each round.
    Play play(const std::function<bool(GameModel_Chessboard&)>& load, uint32_t seed, int dreamRunLevel,
              int secondsPerRound = 0, bool checkRounds = true) {
        Play result;
        RoundDriver::seedAll(seed);
        GameModel_Chessboard board;
        bool loaded = false;
        {
            // Without the loader's board trace; the checks below still report.
            QuietStdout quiet;
            loaded = load(board);
        }
        if (!loaded) {
            ADD_FAILURE() << "the level does not load";
            return result;
        }
        RoundDriver driver(board, seed, dreamRunLevel);
        driver.setPetSkillEvery(s_nPetSkillEvery, s_nPetId, 1);
        driver.setSecondsPerRound(secondsPerRound);
        Snapshot last = snapshot(board);
        BoardPlayTrace fingerprints;
        result.trace = s_chain(1469598103934665603ull, fingerprints.fingerprint(board));
        driver.setObserver([&](const RoundDriver::RoundReport& report) {
            // Before the checks: they ask the model again.
            result.trace = s_chain(result.trace, fingerprints.fingerprint(board));
            if (checkRounds) {
                checkRound(board, report, last);
                last = snapshot(board);
            }
            result.roundHashes.push_back(RoundDriver::boardHash(board));
        });
        result.outcome = driver.playToEnd(s_nMaxRounds);
        result.totals = driver.totals();
        result.score = board.m_nScore;
        result.finalHash = RoundDriver::boardHash(board);

        EXPECT_TRUE(result.outcome == RoundDriver::Outcome::Won || result.outcome == RoundDriver::Outcome::Lost ||
                    result.outcome == RoundDriver::Outcome::NoMove)
            << s_outcomeName(result.outcome) << " after " << result.totals.rounds << " rounds";
        if (result.outcome == RoundDriver::Outcome::Won) {
            EXPECT_TRUE(board.isWin());
            EXPECT_TRUE(board.isEndPlay());
        } else if (result.outcome == RoundDriver::Outcome::Lost) {
            EXPECT_FALSE(board.isWin());
            EXPECT_TRUE(board.isEndPlay());
            if (board.isCountDownLevel()) {
                EXPECT_EQ(0, board.m_nSecondsLeft);
            } else {
                EXPECT_EQ(0, board.getPlaySteps());
            }
        }
        // Every listed move removes something.
        EXPECT_EQ(0, result.totals.refusedSwaps);
        return result;
    }

private:
    struct Snapshot {
        uint32_t score = 0;
        std::vector<GameModel_ItemGoal> goals;
    };

    static Snapshot snapshot(const GameModel_Chessboard& board) {
        return {board.m_nScore, board.m_goalInfo.m_vItemGoals};
    }

    static void checkRound(GameModel_Chessboard& board, const RoundDriver::RoundReport& report, const Snapshot& last) {
        SCOPED_TRACE(::testing::Message()
                     << "round with swap " << report.swapX << "," << report.swapY << " dir " << report.swapDir);
        // Settled: no run stands and no piece can fall.
        for (int y = 0; y < board.getRows(); ++y) {
            for (int x = 0; x < board.getCols(); ++x) {
                EXPECT_FALSE(board.canRemove(x, y)) << "a run stands at " << x << "," << y;
            }
        }
        EXPECT_FALSE(board.piece_autoDrop()) << "a piece can still fall";

        if (board.isCountDownLevel()) {
            // Seconds: the round takes none (type-24 pieces add some); the
            // bonus phase spends the rest.
            EXPECT_GE(board.m_nSecondsLeft, 0);
            if (report.bonusBatches > 0 || board.m_nHeroMode != HERO_NONE) {
                EXPECT_EQ(0, report.secondsAfter);
            } else {
                EXPECT_GE(report.secondsAfter, report.secondsBefore);
            }
        } else {
            checkMoves(board, report);
        }
        checkGoals(board, last);
    }

    static void checkMoves(const GameModel_Chessboard& board, const RoundDriver::RoundReport& report) {
        // Moves: one for the swap, two for each count-down piece that ran
        // out, never beyond the limit; the bonus phase spends the rest.
        const int limit = board.m_nStepLimit + board.m_nExtraSteps;
        EXPECT_LE(board.m_nStepsUsed, limit);
        if (report.bonusBatches > 0 || board.m_nHeroMode != HERO_NONE) {
            EXPECT_EQ(limit, report.stepsUsedAfter);
        } else if (report.extraStepsAfter == report.extraStepsBefore) {
            // A pet skill uses no move and ticks no count-down piece.
            const int swap = report.petSkill ? 0 : 1;
            EXPECT_TRUE(!report.petSkill || report.explodedCountDowns == 0);
            const int expected = std::min(report.stepsUsedBefore + swap + 2 * report.explodedCountDowns, limit);
            EXPECT_EQ(expected, report.stepsUsedAfter);
        }
    }

    static void checkGoals(const GameModel_Chessboard& board, const Snapshot& last) {
        // Goals and score: the score only grows and is the goal's score;
        // collected counts only grow, targets never shrink.
        EXPECT_GE(board.m_nScore, last.score);
        EXPECT_EQ(board.m_nScore, board.m_goalInfo.m_nCurScore);
        const std::vector<GameModel_ItemGoal>& goals = board.m_goalInfo.m_vItemGoals;
        ASSERT_EQ(last.goals.size(), goals.size());
        for (size_t i = 0; i < goals.size(); ++i) {
            EXPECT_GE(goals[i].m_nCollected, last.goals[i].m_nCollected) << "goal " << i;
            EXPECT_GE(goals[i].m_nTarget, last.goals[i].m_nTarget) << "goal " << i;
        }
        EXPECT_EQ(board.isWin(), board.m_goalInfo.isMet());
    }
};

TEST_F(RoundDriverTest, EverySampleLevelPlaysToItsEnd) {
    RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
    std::string reason;
    ASSERT_TRUE(levels.ready(reason)) << reason;

    const bool record = std::getenv("ORBIS_RECORD_GOLDEN") != nullptr;
    const std::map<std::string, std::string> golden = readGolden(goldenPath());
    const std::map<std::string, std::string> traces = readGolden(tracePath());
    std::ostringstream recorded;
    recorded << "# Final boards of the round driver's first seed on every sample level:\n"
             << "# database, mapID, outcome, score, board hash (RoundDriver::boardHash).\n"
             << "# Written by RoundDriverTest with ORBIS_RECORD_GOLDEN=1.\n";
    std::ostringstream recordedTraces;
    recordedTraces << "# Every play of the round driver's test on every sample level: database,\n"
                   << "# mapID:seed, rounds, and the fingerprints (BoardPlayTrace) of the loaded board and\n"
                   << "# of the board after each round, hashed in turn.\n"
                   << "# Written by RoundDriverTest with ORBIS_RECORD_GOLDEN=1.\n";
    int won = 0;
    int lost = 0;
    RoundDriver::Totals all;
    for (const RoundDriverLevels::Level& level : levels.levels()) {
        SCOPED_TRACE(level.name());
        for (uint32_t seed = 1; seed <= s_nSeeds; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            const Play first = play(level, seed);
            (first.outcome == RoundDriver::Outcome::Won ? won : lost) += 1;
            all.rounds += first.totals.rounds;
            all.reshuffles += first.totals.reshuffles;
            all.explodedCountDowns += first.totals.explodedCountDowns;
            all.bonusBatches += first.totals.bonusBatches;
            all.bossChanges += first.totals.bossChanges;
            all.petSkills += first.totals.petSkills;
            all.petSkillsWithoutTarget += first.totals.petSkillsWithoutTarget;
            char trace[128];
            std::snprintf(trace, sizeof(trace), "%d %016" PRIx64, first.totals.rounds, first.trace);
            recordedTraces << level.name() << ":" << seed << " " << trace << "\n";
            if (!record) {
                const auto expected = traces.find(level.name() + ":" + std::to_string(seed));
                ASSERT_NE(traces.end(), expected) << "no recorded trace: record with ORBIS_RECORD_GOLDEN=1";
                EXPECT_EQ(expected->second, trace)
                    << "a round of this play now shows something else (a record, a list's order, a cell's "
                       "field); when a change meant it, record again with ORBIS_RECORD_GOLDEN=1";
            }
            if (seed != 1) {
                continue;
            }
            // The same seed plays the same game, round by round, also
            // without the checks (they change nothing).
            const Play again = play(level, seed, false);
            EXPECT_EQ(first.roundHashes, again.roundHashes);
            EXPECT_EQ(first.score, again.score);

            char line[128];
            std::snprintf(line, sizeof(line), "%s %" PRIu32 " %016" PRIx64, s_outcomeName(first.outcome), first.score,
                          first.finalHash);
            recorded << level.name() << " " << line << "\n";
            if (!record) {
                const auto expected = golden.find(level.name());
                ASSERT_NE(golden.end(), expected) << "no recorded hash: record with ORBIS_RECORD_GOLDEN=1";
                EXPECT_EQ(expected->second, line)
                    << "this level now plays out otherwise; when a rule change meant it, record again with "
                       "ORBIS_RECORD_GOLDEN=1 and review the difference";
            }
        }
    }
    if (record) {
        std::ofstream out(goldenPath(), std::ios::trunc);
        out << recorded.str();
        ASSERT_TRUE(out.good()) << "cannot write " << goldenPath();
        std::ofstream outTraces(tracePath(), std::ios::trunc);
        outTraces << recordedTraces.str();
        ASSERT_TRUE(outTraces.good()) << "cannot write " << tracePath();
    }
    // The sample levels are meant to be played: some plays must win.
    EXPECT_GT(won, 0);
    // What the plays went through, in the test's XML report.
    RecordProperty("won", won);
    RecordProperty("lost", lost);
    RecordProperty("rounds", all.rounds);
    RecordProperty("reshuffles", all.reshuffles);
    RecordProperty("exploded_count_downs", all.explodedCountDowns);
    RecordProperty("bonus_batches", all.bonusBatches);
    RecordProperty("skill_changed_cells", static_cast<int>(all.bossChanges));
    RecordProperty("pet_skills", all.petSkills);
    RecordProperty("pet_skills_without_target", all.petSkillsWithoutTarget);
}

// A 5 x 5 board of the grid (one move at the bottom rows, the rest without
// runs), refilled from the six colours, with `moves` moves and a score goal.
void loadSmallBoard(GameModel_Chessboard& board, const char* middleRow, int moves, uint32_t target) {
    const std::string grid = std::string("1 2 3 4 5\n2 3 4 5 6\n") + middleRow + "\n1 1 2 1 2\n5 6 1 2 3";
    ASSERT_TRUE(board_fixture::load(board, grid));
    board.m_vDropRates = {1, 0, 10, 2, 0, 10, 3, 0, 10, 4, 0, 10, 5, 0, 10, 6, 0, 10};
    board.m_nStepLimit = static_cast<uint16_t>(moves);
    board.m_goalInfo.m_nTargetScore = target;
}

TEST_F(RoundDriverTest, TimedBoardsEndWithTheirSeconds) {
    HideLevelPointInfo hidden(1, 60, 3000, 30);
    struct Case {
        const char* what;
        std::function<bool(GameModel_Chessboard&)> load;
        bool canWin;
    };
    const Case cases[] = {
        {"a hidden level", [&](GameModel_Chessboard& board) { return board.loadHideLevelMapData(3, &hidden); }, true},
        // The arena's goal is out of reach: its 60 seconds end the match.
        {"the arena", [](GameModel_Chessboard& board) { return board.loadArenaMapData(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed = 1; seed <= s_nSeeds; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            const Play result = play(c.load, seed, 1, 3);
            EXPECT_GT(result.totals.rounds, 0);
            if (!c.canWin) {
                // 3 seconds before each round: the 20th wait ends the 60.
                EXPECT_EQ(RoundDriver::Outcome::Lost, result.outcome);
                EXPECT_EQ(19, result.totals.rounds);
            }
        }
    }
}

TEST_F(RoundDriverTest, ACountDownPieceRunsOutAfterTheSwap) {
    RoundDriver::seedAll(5);
    GameModel_Chessboard board;
    // Under a lock no removal next to it can hit the piece: it can only run
    // out. Its lock goes as it explodes.
    loadSmallBoard(board, "3 4 14+L 6 1", 10, 1000000);
    board.getCellInfo(2, 2)->m_item.m_nSpecial = 1;
    RoundDriver driver(board, 5);
    std::vector<RoundDriver::RoundReport> reports;
    driver.setObserver([&](const RoundDriver::RoundReport& report) { reports.push_back(report); });
    ASSERT_TRUE(driver.playRound());
    ASSERT_EQ(1u, reports.size());
    // The swap's move and two for the piece that ran out; its explosion was
    // one more frame of the same round.
    EXPECT_EQ(1, reports[0].explodedCountDowns);
    EXPECT_EQ(3, board.m_nStepsUsed);
    EXPECT_GE(reports[0].frames, 2);
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_NE(ITEM_COUNTDOWN, cell.m_item.m_nType);
        EXPECT_EQ(LAYER_NONE, cell.m_sky.m_nType);
    }
    EXPECT_EQ(RoundDriver::Outcome::Playing, driver.outcome());
}

TEST_F(RoundDriverTest, AWonLevelSpendsItsMovesInTheBonusPhase) {
    RoundDriver::seedAll(6);
    GameModel_Chessboard board;
    loadSmallBoard(board, "3 4 5 6 1", 6, 1);  // won by the first swap
    RoundDriver driver(board, 6);
    EXPECT_EQ(RoundDriver::Outcome::Won, driver.playToEnd(5));
    EXPECT_EQ(1, driver.totals().rounds);
    EXPECT_GE(driver.totals().bonusBatches, 1);
    EXPECT_EQ(6, board.m_nStepsUsed);
    // Every special made from the five moves left went off.
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        EXPECT_FALSE(cell.m_item.isSpecialJewel());
    }
}

}  // namespace
