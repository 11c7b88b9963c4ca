// The start-up figure on one core: from the application delegate's
// construction to the title screen being told "end_loading", headless, on
// the sample pack and an empty writable folder, with message 1 sent as the
// title screen sends it once its version check is done. Frames of 1/60 s
// run as fast as the machine allows while the loads finish on their worker
// threads; there is no network. One start per run (the game's singletons
// live for the whole process): repeat the program for more samples. The
// goal is 200 ms or less (taskset -c 1 build/release/bench/bench_startup).
// The desktop host logs the same figure, counted from the process start.
// A second figure: the delegate's construction to the first frame drawn
// with the real title screen in loading mode (--benchmark_filter to run one
// alone).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "AppDelegate.h"
#include "GameLogic/GameLogic.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/HeadlessApp.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;

bool s_endLoadingTold = false;

// Stands in for the title screen: its version check done, it sends message
// 1 and waits for "end_loading".
class BenchTitle : public Abs_Vesk_UI_View {
public:
    explicit BenchTitle(const std::string& /*parameter*/) {
        Vesk_Message* ready = Vesk_Message::create();
        ready->setID(1, 0);
        Vesk_App::getInstance()->postMsg(ready);
    }
    void doCommand(const std::string& command, const std::vector<std::string>& /*arguments*/) override {
        s_endLoadingTold = s_endLoadingTold || command == "end_loading";
    }
};

void prepareFolders(const fs::path& writable) {
    std::error_code ignored;
    fs::remove_all(writable, ignored);
    fs::create_directories(writable);
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});
    files->setWritablePath(writable.string());
    eng::UserDefault::getInstance()->reload();
}

void BM_StartUp(benchmark::State& state) {
    eng::Log::setQuiet(getenv("BENCH_LOG") == nullptr);
    const fs::path writable = fs::temp_directory_path() / ("orbis_bench_startup_" + std::to_string(getpid()));
    for (auto _ : state) {
        prepareFolders(writable);
        s_endLoadingTold = false;
        const auto begin = std::chrono::steady_clock::now();
        GameLogic::markStartupBegin();
        {
            AppDelegate app;
            // In place of the title screen the delegate registered.
            Vesk_Mgr_DynamicView::create("GameView_MainMenu", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
                return Vesk_Mgr_DynamicView::createMeFor<BenchTitle>("GameView_MainMenu", parameter);
            });
            eng::HeadlessApp::run(app, 1, 1.0f / 60.0f);
            eng::Director* director = eng::Director::getInstance();
            const auto giveUp = begin + std::chrono::seconds(30);
            while (!s_endLoadingTold && std::chrono::steady_clock::now() < giveUp) {
                director->step(1.0f / 60.0f);
                // The loads finish on worker threads: leave them the core.
                std::this_thread::yield();
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (!s_endLoadingTold) {
                state.SkipWithError("loading did not end within 30 s");
                break;
            }
            state.SetIterationTime(seconds);
            state.counters["logged_ms"] = GameLogic::getStartupMilliseconds();
        }
    }
    std::error_code ignored;
    fs::remove_all(writable, ignored);
}

BENCHMARK(BM_StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the delegate's construction to the first frame drawn with the real
// title screen in loading mode (its bar, tip and title figure), headless
// on the sample pack and an empty writable folder. The title's version
// check starts but is not waited for (no platform answers here).
void BM_FirstTitleFrame(benchmark::State& state) {
    eng::Log::setQuiet(getenv("BENCH_LOG") == nullptr);
    const fs::path writable = fs::temp_directory_path() / ("orbis_bench_title_" + std::to_string(getpid()));
    for (auto _ : state) {
        prepareFolders(writable);
        const auto begin = std::chrono::steady_clock::now();
        {
            AppDelegate app;
            eng::HeadlessApp::run(app, 1, 1.0f / 60.0f);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            auto* title = Vesk_Mgr_DynamicView::getViewWithViewType("GameView_MainMenu");
            if (title == nullptr || eng::Director::getInstance()->getTotalFrames() < 1) {
                state.SkipWithError("no frame was drawn with the title screen");
                break;
            }
            state.SetIterationTime(seconds);
        }
    }
    std::error_code ignored;
    fs::remove_all(writable, ignored);
}

BENCHMARK(BM_FirstTitleFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
