// Board model speed on one core:
//   BM_PlayerRounds       player rounds played by the round driver through every
//                         sample level in turn (a level that ends is loaded
//                         again, outside the timing), with the heap
//                         allocations per round;
//   BM_ModelRounds        the same rounds with the driver's choice of each
//                         turn (its possible-move list asked and a move drawn)
//                         left out of the timing: the board's own rounds per
//                         second (the time is taken by hand around the round's
//                         two parts on the board, four clock reads a round);
//   BM_MoveSearch         the possible-move search on a board that changed
//                         since the last search (two pieces are exchanged
//                         before each one);
//   BM_MoveSearchSettled  the search asked again on an unchanged board, as a
//                         round asks it several times;
//   BM_DropComputation    the drop computation alone, on boards whose runs
//                         were just removed;
//   BM_RunCheck           the run finder alone, on settled boards and on
//                         boards with runs.
// The boards are the first-filled boards of the sample levels. The same
// source builds against an older model (scripts/bench-compare), so it uses
// only the model's public operations.
//
// Besides the benchmark flags the program takes:
//   --play-rounds=N   plays N rounds as BM_PlayerRounds does, untimed, and
//                     prints the rounds and allocations (for callgrind:
//                     instructions per round, all of RoundDriver::playRound
//                     or only its parts on the board, RoundDriver::startRound
//                     and RoundDriver::playTurn);
//   --trace=S         plays every sample level to its end with seeds 1 to S
//                     and prints a fingerprint of the board after each
//                     round (two builds that play alike print the same).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BoardPlayTrace.h"
#include "CountingAllocator.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "QuietStdout.h"
#include "RoundDriver.h"
#include "RoundDriverLevels.h"
#include "base/Log.h"

namespace {

RoundDriverLevels& sampleLevels() {
    static RoundDriverLevels levels(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
    return levels;
}

bool levelsReady(std::string& reason) {
    eng::Log::setQuiet(true);
    return sampleLevels().ready(reason);
}

bool levelsReady(benchmark::State& state) {
    std::string reason;
    if (!levelsReady(reason)) {
        state.SkipWithError(reason.c_str());
        return false;
    }
    return true;
}

// One level in play: a board and the driver playing it.
struct Game {
    std::unique_ptr<GameModel_Chessboard> board;
    std::unique_ptr<RoundDriver> driver;
};

bool startGame(Game& game, const RoundDriverLevels::Level& level, uint32_t seed) {
    game.driver.reset();
    game.board = std::make_unique<GameModel_Chessboard>();
    RoundDriver::seedAll(seed);
    if (!RoundDriverLevels::load(*game.board, level)) {
        return false;
    }
    game.driver = std::make_unique<RoundDriver>(*game.board, seed, level.dream ? 2 : 1);
    return true;
}

// Plays the sample levels one after another, each to its end, seed 1 for
// the first pass over them, then seed 2, and so on.
class RoundSequence {
public:
    // No level loaded yet, or the current one has ended.
    bool needsLevel() const {
        return m_game.driver == nullptr || m_game.driver->outcome() != RoundDriver::Outcome::Playing;
    }
    void loadNextLevel() {
        const std::vector<RoundDriverLevels::Level>& levels = sampleLevels().levels();
        while (!startGame(m_game, levels[m_nLevel % levels.size()], m_nSeed)) {
            advance();
        }
        advance();
        ++m_nLevelsPlayed;
    }
    // Loads the next level when the current one has ended, outside a
    // benchmark's timing (a level load allocates).
    void loadWhenEnded(benchmark::State& state) {
        if (needsLevel()) {
            state.PauseTiming();
            loadNextLevel();
            state.ResumeTiming();
        }
    }
    // Plays one round of the current level; true when it was played.
    bool playRound() { return m_game.driver->playRound(); }
    // The same, adding the time of the round's two parts on the board (its
    // start and the chosen turn played) to `boardSeconds`.
    bool playRoundApart(double& boardSeconds) {
        using Clock = std::chrono::steady_clock;
        RoundDriver& driver = *m_game.driver;
        const Clock::time_point start = Clock::now();
        const bool started = driver.startRound();
        const Clock::time_point chosenFrom = Clock::now();
        if (started) {
            driver.chooseTurn();
        }
        const Clock::time_point chosen = Clock::now();
        driver.playTurn();
        const Clock::time_point end = Clock::now();
        boardSeconds += std::chrono::duration<double>((chosenFrom - start) + (end - chosen)).count();
        return started;
    }
    int64_t levelsPlayed() const { return m_nLevelsPlayed; }

private:
    void advance() {
        if (++m_nLevel % sampleLevels().levels().size() == 0) {
            ++m_nSeed;
        }
    }

    Game m_game;
    size_t m_nLevel = 0;
    uint32_t m_nSeed = 1;
    int64_t m_nLevelsPlayed = 0;
};

void BM_PlayerRounds(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    // The report is written after the run.
    QuietStdout quiet;
    RoundSequence sequence;
    int64_t rounds = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Outside the count too.
        sequence.loadWhenEnded(state);
        const uint64_t before = CountingAllocator::count();
        if (sequence.playRound()) {
            ++rounds;
        }
        allocations += CountingAllocator::count() - before;
    }
    state.counters["rounds_per_second"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
    state.counters["allocations_per_round"] =
        benchmark::Counter(rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0.0);
    state.counters["levels"] = benchmark::Counter(static_cast<double>(sequence.levelsPlayed()));
}
BENCHMARK(BM_PlayerRounds)->Unit(benchmark::kMicrosecond);

void BM_ModelRounds(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    QuietStdout quiet;
    RoundSequence sequence;
    int64_t rounds = 0;
    double boardSeconds = 0.0;
    for (auto _ : state) {
        sequence.loadWhenEnded(state);
        double seconds = 0.0;
        if (sequence.playRoundApart(seconds)) {
            ++rounds;
        }
        boardSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["model_rounds_per_second"] =
        benchmark::Counter(boardSeconds > 0.0 ? static_cast<double>(rounds) / boardSeconds : 0.0);
    state.counters["levels"] = benchmark::Counter(static_cast<double>(sequence.levelsPlayed()));
}
BENCHMARK(BM_ModelRounds)->UseManualTime()->Unit(benchmark::kMicrosecond);

benchmark::Counter perSecond(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The first-filled board of every sample level (seed 1).
std::vector<std::unique_ptr<GameModel_Chessboard>> loadSampleBoards() {
    QuietStdout quiet;
    std::vector<std::unique_ptr<GameModel_Chessboard>> boards;
    RoundDriver::seedAll(1);
    for (const RoundDriverLevels::Level& level : sampleLevels().levels()) {
        auto board = std::make_unique<GameModel_Chessboard>();
        if (RoundDriverLevels::load(*board, level)) {
            boards.push_back(std::move(board));
        }
    }
    return boards;
}

// Calls `measure` once per iteration on the boards in turn and reports the
// calls per second as `counter`.
template <typename Measure>
void measureOnBoards(benchmark::State& state, std::vector<std::unique_ptr<GameModel_Chessboard>>& boards,
                     const char* counter, Measure measure) {
    if (boards.empty()) {
        state.SkipWithError("no sample level loaded");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        GameModel_Chessboard& board = *boards[next];
        next = (next + 1) % boards.size();
        measure(board);
    }
    state.counters[counter] = perSecond(state);
}

// Two neighbouring cells of different plain colours, for a change of the
// board that the search sees; false when there is none.
bool findExchange(const GameModel_Chessboard& board, int& x, int& y) {
    for (y = 0; y < board.getRows(); ++y) {
        for (x = 0; x + 1 < board.getCols(); ++x) {
            const GameModel_ChessCell* a = board.getCellInfo(x, y);
            const GameModel_ChessCell* b = board.getCellInfo(x + 1, y);
            const int ta = a->m_item.m_nType;
            const int tb = b->m_item.m_nType;
            if (ta != tb && ta >= ITEM_COLOUR_FIRST && ta <= ITEM_COLOUR_LAST && tb >= ITEM_COLOUR_FIRST &&
                tb <= ITEM_COLOUR_LAST) {
                return true;
            }
        }
    }
    return false;
}

void BM_MoveSearch(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    struct Target {
        std::unique_ptr<GameModel_Chessboard> board;
        int x;
        int y;
    };
    std::vector<Target> targets;
    for (std::unique_ptr<GameModel_Chessboard>& board : loadSampleBoards()) {
        int x = 0;
        int y = 0;
        if (findExchange(*board, x, y)) {
            targets.push_back({std::move(board), x, y});
        }
    }
    if (targets.empty()) {
        state.SkipWithError("no sample level loaded");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        Target& target = targets[next];
        next = (next + 1) % targets.size();
        // The board alternates between two states, so every search sees a
        // change.
        target.board->piece_info_swap(target.x, target.y, target.x + 1, target.y);
        benchmark::DoNotOptimize(target.board->findCanRemove());
        benchmark::DoNotOptimize(target.board->m_vCanRemoveList.size());
    }
    state.counters["searches_per_second"] = perSecond(state);
}
BENCHMARK(BM_MoveSearch);

void BM_MoveSearchSettled(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    std::vector<std::unique_ptr<GameModel_Chessboard>> boards = loadSampleBoards();
    measureOnBoards(state, boards, "searches_per_second", [](GameModel_Chessboard& board) {
        benchmark::DoNotOptimize(board.findCanRemove());
        benchmark::DoNotOptimize(board.m_vCanRemoveList.size());
    });
}
BENCHMARK(BM_MoveSearchSettled);

// A sample board after the first listed line move was swapped in: with its
// runs standing (for the run check) and with their pieces taken off (for
// the drop).
struct SwappedBoard {
    std::unique_ptr<GameModel_Chessboard> board;
    std::vector<GameModel_ChessCell> withRuns;
    std::vector<GameModel_ChessCell> runsRemoved;
};

std::vector<SwappedBoard> swappedSampleBoards() {
    std::vector<SwappedBoard> result;
    for (std::unique_ptr<GameModel_Chessboard>& board : loadSampleBoards()) {
        board->findCanRemove();
        if (board->m_vCanRemoveList.empty() || board->m_vCanRemoveList.front().size() != 7) {
            continue;
        }
        const std::vector<uint8_t> move = board->m_vCanRemoveList.front();
        int tx = 0;
        int ty = 0;
        board->getMovetoXY(move[1], move[2], move[0], tx, ty);
        board->piece_info_swap(move[1], move[2], tx, ty);
        if (!board->piece_findRemoveRuns()) {
            continue;
        }
        SwappedBoard swapped;
        swapped.withRuns = board->m_vCells;
        for (const GameModel_PieceRemove& run : board->m_vRemoveRuns) {
            const auto take = [&](int x, int y) { board->getCellInfo(x, y)->m_item = GameModel_ChessCell_Item(); };
            take(run.m_nX, run.m_nY);
            for (int x = run.m_nMinX; run.hasHorizontalPart() && x <= run.m_nMaxX; ++x) {
                take(x, run.m_nY);
            }
            for (int y = run.m_nMinY; run.hasVerticalPart() && y <= run.m_nMaxY; ++y) {
                take(run.m_nX, y);
            }
        }
        board->resetAllStepInfos();
        swapped.runsRemoved = board->m_vCells;
        swapped.board = std::move(board);
        result.push_back(std::move(swapped));
    }
    return result;
}

void BM_DropComputation(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    std::vector<SwappedBoard> boards = swappedSampleBoards();
    if (boards.empty()) {
        state.SkipWithError("no sample level gave a run");
        return;
    }
    size_t next = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        SwappedBoard& swapped = boards[next];
        next = (next + 1) % boards.size();
        state.PauseTiming();
        swapped.board->m_vCells = swapped.runsRemoved;
        state.ResumeTiming();
        benchmark::DoNotOptimize(swapped.board->piece_autoDrop());
        moved += static_cast<int64_t>(swapped.board->m_vDropInfos.size());
    }
    state.counters["drops_per_second"] = perSecond(state);
    state.counters["pieces_per_drop"] =
        benchmark::Counter(static_cast<double>(moved) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DropComputation);

void BM_RunCheck(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    // Settled boards (no run) and boards with runs, in turn.
    std::vector<std::unique_ptr<GameModel_Chessboard>> boards = loadSampleBoards();
    for (SwappedBoard& swapped : swappedSampleBoards()) {
        swapped.board->m_vCells = swapped.withRuns;
        boards.push_back(std::move(swapped.board));
    }
    measureOnBoards(state, boards, "checks_per_second",
                    [](GameModel_Chessboard& board) { benchmark::DoNotOptimize(board.piece_findRemoveRuns()); });
}
BENCHMARK(BM_RunCheck);

// --play-rounds=N: the rounds of BM_PlayerRounds without the timing.
int playRounds(long count) {
    RoundSequence sequence;
    long rounds = 0;
    uint64_t allocations = 0;
    {
        QuietStdout quiet;
        for (long i = 0; i < count; ++i) {
            if (sequence.needsLevel()) {
                sequence.loadNextLevel();
            }
            const uint64_t before = CountingAllocator::count();
            if (sequence.playRound()) {
                ++rounds;
            }
            allocations += CountingAllocator::count() - before;
        }
    }
    std::printf("rounds %ld levels %lld allocations_per_round %.2f\n", rounds,
                static_cast<long long>(sequence.levelsPlayed()),
                rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0.0);
    return 0;
}

// --trace=S: every sample level to its end with seeds 1 to S, one line per
// round.
int trace(int seeds) {
    constexpr int s_nMaxRounds = 400;
    std::string lines;
    {
        QuietStdout quiet;
        BoardPlayTrace fingerprints;
        char line[160];
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(seeds); ++seed) {
            for (const RoundDriverLevels::Level& level : sampleLevels().levels()) {
                Game game;
                if (!startGame(game, level, seed)) {
                    std::snprintf(line, sizeof(line), "%s seed %u: not loaded\n", level.name().c_str(), seed);
                    lines += line;
                    continue;
                }
                std::snprintf(line, sizeof(line), "%s seed %u loaded %016llx\n", level.name().c_str(), seed,
                              static_cast<unsigned long long>(fingerprints.fingerprint(*game.board)));
                lines += line;
                for (int round = 1; round <= s_nMaxRounds && game.driver->playRound(); ++round) {
                    std::snprintf(line, sizeof(line), "%s seed %u round %d %016llx\n", level.name().c_str(), seed,
                                  round, static_cast<unsigned long long>(fingerprints.fingerprint(*game.board)));
                    lines += line;
                }
                std::snprintf(line, sizeof(line), "%s seed %u outcome %d\n", level.name().c_str(), seed,
                              static_cast<int>(game.driver->outcome()));
                lines += line;
            }
        }
    }
    std::fputs(lines.c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool playFlag = std::strncmp(arg, "--play-rounds=", 14) == 0;
        const bool traceFlag = std::strncmp(arg, "--trace=", 8) == 0;
        if (!playFlag && !traceFlag) {
            continue;
        }
        std::string reason;
        if (!levelsReady(reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
        const long value = std::strtol(std::strchr(arg, '=') + 1, nullptr, 10);
        if (value <= 0) {
            std::fprintf(stderr, "%s: a positive number is needed\n", arg);
            return 2;
        }
        return playFlag ? playRounds(value) : trace(static_cast<int>(value));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
