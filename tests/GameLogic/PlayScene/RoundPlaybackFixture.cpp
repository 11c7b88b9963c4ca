/*
 * Plays a board view headless, frame by frame, under a clock the test sets, and keeps a timed
 * record of what the board does. Set-up hangs one listener per notification name on the
 * application's bus, and each appends to a shared list of posts; sounds are read back from the
 * audio recorder instead. A test calls start() first, then a touch helper, then one of the run
 * methods, and finally asks the query methods. The queries filter the records gathered since the
 * last clearRecords(), which also restarts the time they count from.
 */
#include "RoundPlaybackFixture.h"

#include <algorithm>
#include <iterator>

#include "BoardFixture.h"
#include "GameData/AchieveComponent.h"
#include "GameData/AchieveData.h"
#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/Clock.h"
#include "core/InputInjector.h"
#include "render/AudioEngine.h"
#include "render/AudioRecorder.h"
#include "support/BoardDrag.h"

namespace {

// Jewel colour c counts for achievement c + 28.
constexpr int kFirstJewelAchievement = 29;

// A fixed day, so that the framework clock's milliseconds are whole.
constexpr double kStartTime = 1766700000.0;

// Only names in this list get a tap, so posts() stays empty for any other name even when the board
// posts it. The names in kLevelEnds have to be here too, or levelEnds() never finds them.
const char* const kBoardNotifications[] = {
    "notify_chessboard_step_change",
    "notify_chessboard_score_change",
    "notify_chessboard_goal_change",
    "notify_chessboard_update_pet_status",
    "notify_chessboard_player_op_enable",
    "notify_chessboard_end_nochess",
    "notify_chessboard_add_pet_energy",
    "notify_update_item_point_chessboard",
    "notify_show_step_change_ani",
    "notify_chessboard_round_end",
    "notify_chessboard_end_play_win",
    "notify_chessboard_end_play_failure",
    "notify_arena_end_play",
    "notify_chessboard_enter_hero_mode",
    "notify_chessboard_do_role_ani",
    "notify_chessboard_do_boss_skill",
    "notify_chessboard_prop_select_ani",
};

// The posts that end a level.
const char* const kLevelEnds[] = {"notify_chessboard_end_play_win", "notify_chessboard_end_play_failure",
                                  "notify_arena_end_play"};

}  // namespace

// Records the posts of one notification name.
class RoundPlaybackTest::Tap : public eng::Ref {
public:
    Tap(RoundPlaybackTest* owner, std::string name) : m_owner(owner), m_name(std::move(name)) {}
    // The callback receives the payload alone, so each tap carries the name it was registered for.
    // The time is taken on delivery, relative to m_start.
    void onPost(const std::string& payload) { m_owner->m_posts.push_back({m_name, payload, m_owner->now()}); }

private:
    RoundPlaybackTest* m_owner;
    std::string m_name;
};

void RoundPlaybackTest::SetUp() {
    BoardViewTest::SetUp();
    GameData::setTaskCodeObserver([this](const std::string& code) { m_vTaskCodes.push_back(code); });
    // Every random source the board draws from, fixed.
    Vesk_Helper::rndSeed(7);
    Vesk_DefaultEngine::seed(8);
    eng::Clock::setNow(kStartTime);
    eng::Clock::advanceWithFrames(true);
    m_start = eng::Clock::now();
    GameModel_Notifier::setCurrent(&m_notifier);
    board_fixture::clearPets();
    std::vector<AchieveData> jewels;
    for (int id = kFirstJewelAchievement; id < kFirstJewelAchievement + 6; ++id) jewels.emplace_back(id, 0, 0, 0);
    AchieveComponent::getInstance()->setAchieveDataList(jewels);
    for (const char* name : kBoardNotifications) {
        m_taps.push_back(eng::RefPtr<eng::Ref>::adopt(new Tap(this, name)));
        app->addNotifyListener(name, m_taps.back().get(), vesk_notify_selector(Tap::onPost));
    }
}

void RoundPlaybackTest::TearDown() {
    // The observer captures this fixture, so it is taken off before the fixture goes.
    GameData::setTaskCodeObserver(nullptr);
    // The bus was given plain pointers, so the taps leave it before m_taps lets go of them.
    for (const eng::RefPtr<eng::Ref>& tap : m_taps) {
        app->removeNotifyListener(tap.get());
    }
    m_taps.clear();
    // The current notifier is a member of this fixture and must not stay set after it.
    GameModel_Notifier::setCurrent(nullptr);
    AchieveComponent::getInstance()->setAchieveDataList({});
    board_fixture::clearPets();
    BoardViewTest::TearDown();
}

bool RoundPlaybackTest::start(const std::string& grid) {
    if (!loadGrid(grid)) {
        return false;
    }
    m_board.clearInfo();
    m_board.m_bDream = false;
    m_board.m_bPetTrial = false;
    m_board.m_bArena = false;
    m_board.m_nSecondsLeft = 0;
    m_board.m_goalInfo.m_nTargetScore = 1000000;
    m_board.m_nStepLimit = 50;
    // New pieces: the six colours alike, unless a test forces them.
    m_board.m_vDropRates = {1, 0, 1, 2, 0, 1, 3, 0, 1, 4, 0, 1, 5, 0, 1, 6, 0, 1};
    if (!makeBoardView()) {
        return false;
    }
    m_pView->setBoardTrace(false);
    // The first frame runs before the records are cleared, so what it posts or plays is not
    // counted and time 0 is the moment start() returns.
    step();
    clearRecords();
    return true;
}

// Stops at the first frame that reaches the end, so it can overshoot by up to one frame: 0.005 s
// in frames of 0.002 s takes three frames, 0.006 s. Zero seconds plays no frame.
void RoundPlaybackTest::runFor(double seconds, double dt) {
    const double end = now() + seconds - 1e-9;
    while (now() < end) {
        step(static_cast<float>(dt));
    }
}

bool RoundPlaybackTest::runUntilInput(double limit) {
    const double end = now() + limit;
    while (now() < end) {
        // The frame comes before the check, so input that is already on still costs one frame. On
        // success now() is the time of the frame that found input on, which lets tests compare it
        // directly.
        step(static_cast<float>(kFrame));
        if (m_pView->isPlayerOperatingMode()) {
            return true;
        }
    }
    return false;
}

bool RoundPlaybackTest::runUntilInputOrEnd(double limit, double dt) {
    const double end = now() + limit;
    while (now() < end) {
        step(static_cast<float>(dt));
        // A decided level may keep input off, so waiting for input alone would run to the limit.
        // An end recorded before the call also counts, until clearRecords() drops it.
        if (m_pView->isPlayerOperatingMode() || !levelEnds().empty()) {
            return true;
        }
    }
    return false;
}

std::vector<RoundPlaybackTest::Post> RoundPlaybackTest::levelEnds() const {
    std::vector<Post> found;
    for (const Post& post : m_posts) {
        if (std::find(std::begin(kLevelEnds), std::end(kLevelEnds), post.name) != std::end(kLevelEnds)) {
            found.push_back(post);
        }
    }
    return found;
}

double RoundPlaybackTest::now() const { return eng::Clock::now() - m_start; }

std::vector<RoundPlaybackTest::Post> RoundPlaybackTest::posts(const std::string& name) const {
    std::vector<Post> found;
    for (const Post& post : m_posts) {
        if (post.name == name) found.push_back(post);
    }
    return found;
}

std::vector<std::string> RoundPlaybackTest::payloads(const std::string& name) const {
    std::vector<std::string> found;
    for (const Post& post : posts(name)) found.push_back(post.payload);
    return found;
}

std::vector<double> RoundPlaybackTest::effectTimes(const std::string& name) const {
    const std::string path = app->getAudioPath_effect(name);
    std::vector<double> times;
    for (const eng::AudioCall& call : eng::AudioEngine::recorder().calls()) {
        // The recorder keeps absolute clock times; taking m_start off puts them on the same scale
        // as the posts.
        if (call.op == "playEffect" && call.path == path) times.push_back(call.time - m_start);
    }
    return times;
}

// Posts are stored with times already relative to m_start, so they have to go when it moves;
// otherwise old and new posts would count from different moments. The task codes are kept.
void RoundPlaybackTest::clearRecords() {
    m_start = eng::Clock::now();
    m_posts.clear();
    eng::AudioEngine::recorder().clearCalls();
}

eng::Vec2 RoundPlaybackTest::boardPoint(int x, int y, float dx, float dy) const {
    return orbis::test::boardCellPoint(m_pView, x, y, dx, dy);
}

void RoundPlaybackTest::drag(int x, int y, float dx, float dy) {
    orbis::test::dragFromCell(input(), m_pView, x, y, dx, dy);
}

void RoundPlaybackTest::tap(int x, int y) { input()->tap(boardPoint(x, y)); }

void RoundPlaybackTest::swap(int x, int y, int dir) { orbis::test::dragSwap(input(), m_pView, x, y, dir); }

GameWidget_ChessPiece* RoundPlaybackTest::piece(int x, int y) const {
    // The cast gives null both for a cell without a node and for a node of another class.
    return dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(x, y, Abs_ChessGame_Widget_Chessboard::ORDER_PIECE));
}

// Works in two passes: it counts the layer's nodes by tag, then compares each cell with the model.
// Counting finds doubled nodes, which a lookup by cell could hide. Only the piece type is
// compared, so a count-down piece showing the wrong number of rounds is not reported.
std::string RoundPlaybackTest::boardDisagreements() const {
    std::string found;
    const auto cellName = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    std::vector<int> nodesPerCell(m_board.m_vCells.size(), 0);
    for (eng::Node* node : layer(Abs_ChessGame_Widget_Chessboard::ORDER_PIECE)) {
        const int tag = node->getTag();
        // Tags run from 1 to the number of cells. A tag outside that range is reported here and
        // skipped, as it would index past the counters.
        if (tag < 1 || tag > static_cast<int>(m_board.m_vCells.size())) {
            found += "a piece node with tag " + std::to_string(tag) + "\n";
            continue;
        }
        ++nodesPerCell[static_cast<size_t>(tag - 1)];
    }
    for (int y = 0; y < m_board.getRows(); ++y) {
        for (int x = 0; x < m_board.getCols(); ++x) {
            const GameModel_ChessCell* cell = m_board.getCellInfo(x, y);
            // A cell's tag is x + y * columns + 1: with 5 columns, (4, 1) has tag 10 and counter
            // 9.
            const int nodes = nodesPerCell[static_cast<size_t>(x + y * m_board.getCols())];
            const int wanted = cell->isEmpty() ? 0 : 1;
            if (nodes != wanted) {
                found += cellName(x, y) + " has " + std::to_string(nodes) + " piece nodes\n";
            } else if (wanted == 1 && piece(x, y)->getType() != cell->m_item.m_nType) {
                found += cellName(x, y) + " shows " + std::to_string(piece(x, y)->getType()) + " for " +
                         std::to_string(cell->m_item.m_nType) + "\n";
            }
        }
    }
    return found;
}

std::vector<int> RoundPlaybackTest::jewelAchievements() const {
    std::vector<int> progress;
    for (int id = kFirstJewelAchievement; id < kFirstJewelAchievement + 6; ++id) {
        const AchieveData* record = AchieveComponent::getInstance()->findAchieveData(id);
        // A missing record gives -1, which keeps it apart from a progress of 0. The first entry
        // belongs to achievement 29.
        progress.push_back(record ? record->m_nProgress : -1);
    }
    return progress;
}

void RoundPlaybackTest::usePet(int id, bool secondTalent, const std::vector<std::vector<int>>& skills) {
    board_fixture::usePet(id, 1, {0}, skills);
    // The talent flag is set on the pet's record after the call above; without a record it is
    // skipped silently.
    if (PetData* pet = GameData::getInstance()->getPetData(id)) pet->m_bTalent2 = secondTalent;
}
