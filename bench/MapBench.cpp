// The level map, headless on the sample pack: the map's build to its first
// drawn frame (from the jump to "MapScene" with "mainmenu", the game loaded
// beforehand), and one frame while the map scrolls (the offset moved every
// frame from one end of the map to the other and back). One game per run
// (the game's singletons live for the whole process): the build is one
// sample, the scroll frames are timed over the run's iterations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "AppDelegate.h"
#include "Scenes/Map/MapScene.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/HeadlessApp.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "ui/extension/ScrollView.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
bool s_loaded = false;

// In place of the title screen: it asks for the loading at once and hears
// its end.
class LoadingTitle : public Abs_Vesk_UI_View {
public:
    explicit LoadingTitle(const std::string& /*parameter*/) {
        Vesk_Message* ready = Vesk_Message::create();
        ready->setID(1, 0);
        Vesk_App::getInstance()->postMsg(ready);
    }
    void doCommand(const std::string& command, const std::vector<std::string>& /*arguments*/) override {
        if (command == "end_loading") {
            s_loaded = true;
        }
    }
};

// Steps frames until `done` holds or 30 s of wall clock pass.
template <class Done>
bool stepUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        eng::Director::getInstance()->step(kFrame);
        std::this_thread::yield();
    }
    return done();
}

void BM_MapBuildAndScroll(benchmark::State& state) {
    eng::Log::setQuiet(std::getenv("BENCH_LOG") == nullptr);
    namespace fs = std::filesystem;
    const fs::path writable = fs::temp_directory_path() / ("orbis_bench_map_" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(writable, ignored);
    fs::create_directories(writable);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoots(
        {std::string(ORBIS_BINARY_DIR) + "/Resources/", std::string(ORBIS_SOURCE_DIR) + "/Resources/"});
    files->setSearchPaths({""});
    files->setWritablePath(writable.string());
    eng::UserDefault::getInstance()->reload();
    {
        AppDelegate app;
        Vesk_Mgr_DynamicView::create("GameView_MainMenu", [](const std::string& parameter) -> Abs_Vesk_UI_View* {
            return Vesk_Mgr_DynamicView::createMeFor<LoadingTitle>("GameView_MainMenu", parameter);
        });
        eng::HeadlessApp::run(app, 1, kFrame);
        if (!stepUntil([] { return s_loaded; })) {
            state.SkipWithError("loading did not end within 30 s");
            return;
        }
        eng::Director* director = eng::Director::getInstance();
        const auto begin = std::chrono::steady_clock::now();
        Vesk_App::getInstance()->jumpView(MapScene::kViewName, "mainmenu", 0.0f);
        const uint64_t framesBefore = director->getTotalFrames();
        if (!stepUntil(
                [&] { return MapScene::getInstace() != nullptr && director->getTotalFrames() > framesBefore; })) {
            state.SkipWithError("the map did not open within 30 s");
            return;
        }
        const double buildMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();

        eng::extension::ScrollView* scroll = MapScene::getInstace()->getScrollView();
        const float bottom = scroll->minContainerOffset().y;
        float y = 0.0f;
        float step = bottom / 240.0f;  // end to end in four seconds of frames
        const auto scrolling = std::chrono::steady_clock::now();
        for (auto _ : state) {
            y += step;
            if (y < bottom || y > 0.0f) {
                step = -step;
                y += 2.0f * step;
            }
            scroll->setContentOffset(eng::Vec2(0.0f, y), false);
            director->step(kFrame);
        }
        const double scrollMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - scrolling).count();
        state.counters["build_to_first_frame_ms"] = buildMs;
        state.counters["scroll_frame_ms"] = scrollMs / static_cast<double>(state.iterations());
    }
    fs::remove_all(writable, ignored);
}

BENCHMARK(BM_MapBuildAndScroll)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
