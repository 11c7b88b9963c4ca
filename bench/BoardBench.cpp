// Board model speed on one core: player rounds per second, played by the
// round driver through every sample level in turn (a level that ends is
// loaded again, outside the timing), and the possible-move search alone on
// the first-filled boards of the sample levels.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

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

bool levelsReady(benchmark::State& state) {
    eng::Log::setQuiet(true);
    std::string reason;
    if (!sampleLevels().ready(reason)) {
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

bool startGame(Game& game, size_t levelIndex, uint32_t seed) {
    const std::vector<RoundDriverLevels::Level>& levels = sampleLevels().levels();
    const RoundDriverLevels::Level& level = levels[levelIndex % levels.size()];
    game.driver.reset();
    game.board = std::make_unique<GameModel_Chessboard>();
    RoundDriver::seedAll(seed);
    if (!RoundDriverLevels::load(*game.board, level)) {
        return false;
    }
    game.driver = std::make_unique<RoundDriver>(*game.board, seed, level.dream ? 2 : 1);
    return true;
}

void BM_PlayerRounds(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    // The report is written after the run.
    QuietStdout quiet;
    Game game;
    size_t level = 0;
    uint32_t seed = 1;
    int64_t rounds = 0;
    int64_t levelsPlayed = 0;
    for (auto _ : state) {
        if (game.driver == nullptr || game.driver->outcome() != RoundDriver::Outcome::Playing) {
            state.PauseTiming();
            // The next sample level; after the last one, the next seed.
            while (!startGame(game, level, seed)) {
                ++level;
            }
            ++levelsPlayed;
            if (++level % sampleLevels().levels().size() == 0) {
                ++seed;
            }
            state.ResumeTiming();
        }
        if (game.driver->playRound()) {
            ++rounds;
        }
    }
    state.counters["rounds_per_second"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
    state.counters["levels"] = benchmark::Counter(static_cast<double>(levelsPlayed));
}
BENCHMARK(BM_PlayerRounds)->Unit(benchmark::kMicrosecond);

void BM_MoveSearch(benchmark::State& state) {
    if (!levelsReady(state)) {
        return;
    }
    QuietStdout quiet;
    std::vector<std::unique_ptr<GameModel_Chessboard>> boards;
    RoundDriver::seedAll(1);
    for (const RoundDriverLevels::Level& level : sampleLevels().levels()) {
        auto board = std::make_unique<GameModel_Chessboard>();
        if (RoundDriverLevels::load(*board, level)) {
            boards.push_back(std::move(board));
        }
    }
    if (boards.empty()) {
        state.SkipWithError("no sample level loaded");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        GameModel_Chessboard& board = *boards[next];
        next = (next + 1) % boards.size();
        benchmark::DoNotOptimize(board.findCanRemove());
        benchmark::DoNotOptimize(board.m_vCanRemoveList.size());
    }
    state.counters["searches_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveSearch);

}  // namespace

BENCHMARK_MAIN();
