// The board view's frame time on one core, headless, while it plays: a
// sample level on a running scene, a swap put in by touch whenever the
// board takes input again (its removals, drops and cascades played back by
// the round chain), the level loaded afresh when it ends or has no swap
// left. Each iteration is one whole frame of the engine (input, scheduler
// and actions, the scene drawn into draw records); the counters give
// frames per second and milliseconds per frame. The goal of a play-screen
// frame is 0.2 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "GameLogic/GameLogic.h"
#include "GameLogic/GameMode/GameModel_AppNotifier.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "IdleLogic.h"
#include "QuietStdout.h"
#include "RoundDriver.h"
#include "RoundDriverLevels.h"
#include "Vesk/Vesk_App.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "platform/FileUtils.h"
#include "render/ArmatureDataManager.h"
#include "render/SpriteFrameCache.h"
#include "support/BoardDrag.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGoalMsPerFrame = 0.2;

// The headless game, the level's board on the running scene, and the swaps.
class PlayingBoard {
public:
    explicit PlayingBoard(int level) : m_level{false, level} {
        eng::Log::setQuiet(true);
        eng::Clock::setNow(1766700000.0);
        eng::Clock::advanceWithFrames(true);
        m_levels = std::make_unique<RoundDriverLevels>(ORBIS_BINARY_DIR, ORBIS_SOURCE_DIR);
        std::string reason;
        m_bReady = m_levels->ready(reason);
        eng::FileUtils::getInstance()->setResourceRoots(
            {std::string(ORBIS_SOURCE_DIR) + "/Resources/", std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        eng::Director* director = eng::Director::getInstance();
        director->setOpenGLView(eng::GLView::createWithFrameSize("bench", 1280, 1280));
        GameModel_Notifier::setCurrent(&m_notifier);
        Vesk_App* app = Vesk_App::getInstance();
        m_pModel = new GameModel();
        m_pModel->m_nAniItemCount = 26;
        app->setModel(m_pModel);
        app->startWithLogic(new IdleLogic());
        m_pLogic = new GameLogic();
        m_pLogic->loadJewelFxConfigure();
        for (const GameLogic::ArmatureFile& file : GameLogic::getArmatureList(*m_pModel)) {
            eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file.atlasPicture, file.atlasSheet, file.file);
        }
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("play_ui0.plist");
        director->step(kFrame);
        m_bReady = m_bReady && restart();
    }
    ~PlayingBoard() {
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView->release();
        }
        m_pLogic->release();
        Vesk_App::releaseInstance();
        GameModel_Notifier::setCurrent(nullptr);
        eng::Director::destroyInstance();
        eng::Clock::useSystem();
    }

    bool ready() const { return m_bReady; }
    int rounds() const { return m_nRounds; }
    int restarts() const { return m_nRestarts; }

    // One frame; a new swap when the board takes input again.
    void frame() {
        eng::Director::getInstance()->step(kFrame);
        if (m_pView->isPlayerOperatingMode() && !swap()) {
            restart();
        }
    }

private:
    // The level again from its first fill, on a new board view.
    bool restart() {
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView->release();
            m_pView = nullptr;
        }
        m_board = std::make_unique<GameModel_Chessboard>();
        RoundDriver::seedAll(static_cast<uint32_t>(7 + m_nRestarts));
        if (!RoundDriverLevels::load(*m_board, m_level)) {
            return false;
        }
        m_pChooser = std::make_unique<RoundDriver>(*m_board, 7u + static_cast<uint32_t>(m_nRestarts));
        m_pView = GameWidget_Chessboard::create();
        m_pView->retain();
        const int cell = GameConfig_Play::s_nChessCellSize;
        m_pView->setModel(m_board.get(), cell, cell);
        m_pView->setBoardTrace(false);
        m_pView->setPosition(640, 640);
        eng::Director::getInstance()->getRunningScene()->addChild(m_pView);
        ++m_nRestarts;
        return true;
    }

    // A swap the driver would play, dragged from its cell; false when the
    // level is over or has none.
    bool swap() {
        int x = 0;
        int y = 0;
        int dir = 0;
        if (m_board->isEndPlay() || !m_pChooser->chooseSwap(x, y, dir)) {
            return false;
        }
        orbis::test::dragSwap(eng::Director::getInstance()->getInputInjector(), m_pView, x, y, dir);
        ++m_nRounds;
        return true;
    }

    RoundDriverLevels::Level m_level;
    std::unique_ptr<RoundDriverLevels> m_levels;
    GameModel_AppNotifier<Vesk_App> m_notifier;
    GameModel* m_pModel = nullptr;  // owned by the application
    GameLogic* m_pLogic = nullptr;
    std::unique_ptr<GameModel_Chessboard> m_board;
    std::unique_ptr<RoundDriver> m_pChooser;
    GameWidget_Chessboard* m_pView = nullptr;
    bool m_bReady = false;
    int m_nRounds = 0;
    int m_nRestarts = 0;
};

void BM_BoardViewPlayFrame(benchmark::State& state) {
    // The model's reshuffle and first fill print board traces.
    QuietStdout quiet;
    PlayingBoard board(static_cast<int>(state.range(0)));
    if (!board.ready()) {
        state.SkipWithError("the sample level did not load: build the level_databases target");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        board.frame();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["ms_per_frame"] = frames > 0 ? spent.count() / frames : 0.0;
    state.counters["goal_ms"] = kGoalMsPerFrame;
    state.counters["rounds"] = board.rounds();
    state.counters["levels_started"] = board.restarts();
}

// Level 12 (a plain board) and level 20 (portals beside a hole column).
BENCHMARK(BM_BoardViewPlayFrame)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
