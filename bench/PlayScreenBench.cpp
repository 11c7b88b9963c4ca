// The whole play screen's frame time on one core, headless, during a
// cascade: the game started on the sample pack and an empty writable
// folder, level 12 opened after loading as the desktop host opens it (top
// bar, booster bar, pet slot, board frame and board view all on the
// screen), the goal intro gone. Each iteration opens the level afresh with
// the same seeds (not timed), drags the same swap, and times every engine
// frame (input, scheduler and actions, the scene drawn into draw records)
// until the board takes input again; the swap's removals are followed by
// more from the pieces that fell. Counters: milliseconds per frame against
// the goal of 0.2 ms, frames per replay and the cascade depth.
// Run on one core: taskset -c 1 build/release/bench/bench_play_screen

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "AppDelegate.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/HeadlessApp.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/BoardDrag.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGoalMsPerFrame = 0.2;
constexpr const char* kLevel = "12";
constexpr long kSeed = 4;

void seedAll() {
    Vesk_Helper::rndSeed(static_cast<int>(kSeed));
    Vesk_Rand48::seed(kSeed);
    Vesk_PlatformRand::seed(static_cast<unsigned int>(kSeed));
    Vesk_DefaultEngine::seed(static_cast<Vesk_DefaultEngine::Engine::result_type>(kSeed));
}

// One timed frame, kept out of line so that a profiler can collect it
// alone: valgrind --tool=callgrind --toggle-collect='*cascadeFrame*'
[[gnu::noinline]] void cascadeFrame(eng::Director* director) { director->step(kFrame); }

GameView_Play* livePlay() {
    return dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_Play::kViewName));
}

// Frames until `done`, at most `frames` of them.
bool stepUntil(const std::function<bool()>& done, int frames) {
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < frames && !done(); ++i) {
        director->step(kFrame);
        std::this_thread::yield();
    }
    return done();
}

// The level opened afresh in place of `previous`, with its HUD in place,
// the intro gone and the board taking input; null when it never got there.
GameView_Play* openLevel(const GameView_Play* previous) {
    seedAll();
    Vesk_App::getInstance()->jumpView(GameView_Play::kViewName, kLevel, 0.0f);
    const bool ready = stepUntil(
        [previous] {
            // The new scene is made while the one it replaces still lives.
            GameView_Play* play = livePlay();
            return play != nullptr && play != previous && play->getUIState() == 1 && play->getStartTipsState() == 1 &&
                   play->getChessboard() != nullptr && play->getChessboard()->isPlayerOperatingMode() &&
                   Vesk_Mgr_DynamicView::getViewWithViewType("BattleGoalsLayer") == nullptr;
        },
        60 * 20);
    return ready ? livePlay() : nullptr;
}

void BM_PlayScreenCascadeFrame(benchmark::State& state) {
    eng::Log::setQuiet(getenv("BENCH_LOG") == nullptr);
    const fs::path writable = fs::temp_directory_path() / ("orbis_bench_play_" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(writable, ignored);
    fs::create_directories(writable);
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});
    files->setWritablePath(writable.string() + "/");
    eng::UserDefault::getInstance()->reload();
    eng::Clock::setNow(1700000000.0);
    eng::Clock::advanceWithFrames(true);
    {
        AppDelegate app;
        // The level opens in place of the title once loading has ended; the
        // title's message that its checks are done starts the loading.
        GameLogic::setViewAfterLoading(GameView_Play::kViewName, kLevel, [] { seedAll(); });
        Vesk_Message* titleReady = Vesk_Message::create();
        titleReady->setID(1, 0);
        Vesk_App::getInstance()->postMsg(titleReady);
        eng::HeadlessApp::run(app, 1, kFrame);
        double spent = 0.0;
        double cpuSpent = 0.0;  // the process's processor time, the same frames
        long frames = 0;
        int replays = 0;
        int cascade = 0;
        // Loading ends with the level on the screen.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (livePlay() == nullptr && std::chrono::steady_clock::now() < giveUp) {
            eng::Director::getInstance()->step(kFrame);
            // The loads finish on worker threads: leave them the core.
            std::this_thread::yield();
        }
        if (livePlay() == nullptr) {
            state.SkipWithError("loading did not open the level within 30 s");
        }
        for (auto _ : state) {
            state.PauseTiming();
            GameView_Play* play = openLevel(livePlay());
            GameModel_Chessboard* model = play != nullptr ? play->getChessboardModel() : nullptr;
            if (model == nullptr || !model->findCanRemove() || model->m_vCanRemoveList.empty()) {
                state.SkipWithError("the level did not open with a move to play");
                break;
            }
            const std::vector<uint8_t>& move = model->m_vCanRemoveList.front();
            // A special pair names its direction; a run names both cells.
            int dir = move[0];
            if (dir == DIR_NONE) {
                dir = move[3] > move[1]   ? DIR_RIGHT
                      : move[3] < move[1] ? DIR_LEFT
                      : move[4] > move[2] ? DIR_UP
                                          : DIR_DOWN;
            }
            GameWidget_Chessboard* board = play->getChessboard();
            eng::Director* director = eng::Director::getInstance();
            state.ResumeTiming();

            const auto begin = std::chrono::steady_clock::now();
            const std::clock_t cpuBegin = std::clock();
            orbis::test::dragSwap(director->getInputInjector(), board, move[1], move[2], dir);
            long replayFrames = 0;
            int depth = 0;
            do {
                cascadeFrame(director);
                ++replayFrames;
                // The removal frames of the round so far (cleared at its end).
                depth = std::max(depth, static_cast<int>(model->m_nCascade));
            } while (!board->isPlayerOperatingMode() && !model->isEndPlay() && replayFrames < 60 * 30);
            spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            cpuSpent += 1000.0 * static_cast<double>(std::clock() - cpuBegin) / CLOCKS_PER_SEC;
            frames += replayFrames;
            ++replays;
            cascade = depth;
        }
        if (frames > 0) {
            state.counters["ms_per_frame"] = spent / static_cast<double>(frames);
            state.counters["cpu_ms_per_frame"] = cpuSpent / static_cast<double>(frames);
            state.counters["goal_ms"] = kGoalMsPerFrame;
            state.counters["frames_per_replay"] = static_cast<double>(frames) / replays;
            state.counters["cascade"] = cascade;
            if (cascade < 2) state.SkipWithError("the swap set off no cascade: choose another seed");
        }
        GameLogic::setViewAfterLoading("", "");
    }
    eng::Clock::advanceWithFrames(false);
    eng::Clock::useSystem();
    fs::remove_all(writable, ignored);
}

BENCHMARK(BM_PlayScreenCascadeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
