// Board view speed on one core: the drop path action's per-frame update
// for a board full of clip-node pieces, on long plain paths and on paths
// through portals (each fading, clipping and unclipping as it goes). The
// frame loop must not allocate: every frame's allocations are counted and
// a frame that allocates fails the benchmark.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"
#include "GameLogic/PlayScene/MoveActions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrameCache.h"

namespace {

std::atomic<long> s_allocations{0};

}  // namespace

// GCC cannot see that these two replace the global pair together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Path = std::vector<GameModel_ChessItemMoveStepInfo>;

GameModel_ChessItemMoveStepInfo moveTo(int x, int y, int delay, int portal) {
    GameModel_ChessItemMoveStepInfo step;
    step.m_nX = static_cast<uint8_t>(x);
    step.m_nY = static_cast<uint8_t>(y);
    step.m_nDelay = static_cast<uint8_t>(delay);
    step.m_nPortal = static_cast<uint8_t>(portal);
    return step;
}

// Forty cells down and across the board, waiting now and then.
Path longPath(int column) {
    Path path;
    for (int i = 0; i < 40; ++i) path.push_back(moveTo((column + i) % 9, 8 - i % 9, i % 7 == 3 ? 2 : 0, 0));
    return path;
}

// Down one column, through a portal to the top of the next, and so on.
Path portalPath(int column) {
    Path path;
    for (int i = 0; i < 12; ++i) {
        const int x = (column + i) % 9;
        path.push_back(moveTo(x, 8, 0, 20));
        path.push_back(moveTo(x, 7, 0, 0));
        path.push_back(moveTo(x, 6, i % 3, 0));
    }
    return path;
}

// A headless 9 x 9 board with one clip node per cell, each running a path.
class MovingBoard {
public:
    explicit MovingBoard(bool portals) {
        auto* files = eng::FileUtils::getInstance();
        files->setResourceRoots({std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        eng::Director::getInstance()->setOpenGLView(eng::GLView::createWithFrameSize("bench", 1280, 1280));
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("play_ui0.plist");
        m_model.init(9, 9);
        m_model.m_bPetTrial = true;  // no music
        m_view = GameWidget_Chessboard::create();
        m_view->retain();
        const int cell = GameConfig_Play::s_nChessCellSize;
        m_view->setModel(&m_model, cell, cell);
        for (int i = 0; i < 81; ++i) {
            GameWidget_ClipNode* node = GameWidget_ClipNode::create();
            node->addChild(eng::Node::create());
            m_view->getItemRoot()->addChild(node, 6);
            MoveActions* action = MoveActions::create(portals ? portalPath(i % 9) : longPath(i % 9));
            action->retain();
            action->startWithTarget(node);
            m_nodes.push_back(node);
            m_actions.push_back(action);
        }
    }
    ~MovingBoard() {
        for (MoveActions* action : m_actions) action->release();
        m_view->release();
        eng::Director::destroyInstance();
    }
    // One frame of 1/60 s for every piece; a finished path starts again.
    void frame() {
        for (size_t i = 0; i < m_actions.size(); ++i) {
            if (m_actions[i]->isDone()) m_actions[i]->startWithTarget(m_nodes[i]);
            m_actions[i]->step(1.0f / 60.0f);
        }
    }

private:
    GameModel_Chessboard m_model;
    GameWidget_Chessboard* m_view = nullptr;
    std::vector<eng::Node*> m_nodes;
    std::vector<MoveActions*> m_actions;
};

void runFrames(benchmark::State& state, bool portals) {
    eng::Log::setQuiet(true);
    MovingBoard board(portals);
    long allocations = 0;
    for (auto _ : state) {
        const long before = s_allocations.load(std::memory_order_relaxed);
        board.frame();
        allocations += s_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["pieces"] = 81;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the path action allocated during its frames");
}

void BM_DropPathFrame_Long(benchmark::State& state) { runFrames(state, false); }
void BM_DropPathFrame_Portals(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_DropPathFrame_Long)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropPathFrame_Portals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
