/*
 * Shows the board of one level without the play screen around it, and logs its rounds and how the
 * level ends. Initialisation readies the shared resources, loads the level named by the key into a
 * model the view owns, and lends that model to a board widget added as a child. The board is
 * placed then and again on every size change, and notifications are heard only between entering
 * and leaving the screen. A key without a level still gives a live view, just with no board, so
 * later steps test for the board first.
 */
#include "BoardPreview.h"

#include <algorithm>
#include <vector>

#include "GameLogic/GameLogic.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "render/ArmatureDataManager.h"
#include "render/SpriteFrameCache.h"

namespace {

constexpr const char* kDreamPrefix = "dream_";
// Points kept free around the board when it is scaled to fit.
constexpr float kMargin = 24.0f;
// The board's frames, in the play screen's sheet.
constexpr const char* kBoardSheet = "play_ui0.plist";

// Takes one to six ASCII digits, with no sign or space, so the largest value is 999999 and fits an
// int.
bool isDecimal(const std::string& text) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// What the loading step readies before a level can start.
void prepareResources() {
    GameModel* model = GameModel::csp_instance;
    std::vector<std::string> seeded = Vesk_ConfigSeeder::defaultFiles();
    // The game's own configuration joins the list only if the defaults lack it, so it is not
    // seeded twice. Seeding comes before onLoadCfg, which is given the same file name.
    if (model && std::find(seeded.begin(), seeded.end(), model->m_sGameCfg) == seeded.end()) {
        seeded.push_back(model->m_sGameCfg);
    }
    Vesk_ConfigSeeder::seed(seeded);
    if (model) {
        model->onLoadCfg(model->m_sGameCfg);
        auto* armatures = eng::ArmatureDataManager::getInstance();
        for (const GameLogic::ArmatureFile& file : GameLogic::getArmatureList(*model)) {
            armatures->addArmatureFileInfo(file.atlasPicture, file.atlasSheet, file.file);
        }
    }
    if (GameLogic::csp_instance) {
        GameLogic::csp_instance->loadJewelFxConfigure();
    }
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBoardSheet);
}

}  // namespace

BoardPreview::BoardPreview(const std::string& parameter) : m_sKey(parameter) {}

BoardPreview::~BoardPreview() {
    // The model goes with the view; the board keeps no pointer to it.
    if (m_pBoard) {
        // The destructor's body runs before the members are destroyed, so the model is still alive
        // while the board lets go of it.
        m_pBoard->setModel(nullptr, GameConfig_Play::s_nChessCellSize, GameConfig_Play::s_nChessCellSize);
    }
}

bool BoardPreview::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    prepareResources();
    if (!loadLevel(m_sKey)) {
        ENG_LOG("BoardPreview: no level for the key [%s]", m_sKey.c_str());
        // loadLevel makes the model before it checks the key, so a refused key leaves one behind
        // that holds no level. It is dropped, and true is returned so that the view itself still
        // comes up, empty.
        m_pModel.reset();
        return true;
    }
    m_pBoard = GameWidget_Chessboard::create();
    if (!m_pBoard) {
        return true;
    }
    const int cell = GameConfig_Play::s_nChessCellSize;
    // The board gets a plain pointer; ownership stays with m_pModel, which has to outlive the
    // board's use of it.
    m_pBoard->setModel(m_pModel.get(), cell, cell);
    addChild(m_pBoard);
    placeBoard();
    return true;
}

// A key is either a level number or the dream prefix with at least three digits, the last two
// being the second argument: "dream_1203" calls loadDreamMapData(12, 3), "12" calls
// loadMapData(12), and "0" is refused.
bool BoardPreview::loadLevel(const std::string& key) {
    m_pModel = std::make_unique<GameModel_Chessboard>();
    if (Vesk_Helper::string_startsWith(key, kDreamPrefix)) {
        const std::string digits = key.substr(std::char_traits<char>::length(kDreamPrefix));
        if (!isDecimal(digits) || digits.size() < 3) return false;
        const int dreamKey = Vesk_Helper::string_atoi(digits, 0);
        return m_pModel->loadDreamMapData(dreamKey / 100, dreamKey % 100);
    }
    if (!isDecimal(key)) return false;
    const int level = Vesk_Helper::string_atoi(key, 0);
    return level > 0 && m_pModel->loadMapData(level);
}

void BoardPreview::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    placeBoard();
}

void BoardPreview::placeBoard() {
    if (!m_pBoard) return;
    const eng::Size area = getContentSize();
    m_pBoard->setPosition(area.width / 2, area.height / 2);
    // A nine-column board (702 points) is wider than a portrait screen's
    // visible area: it is scaled down to fit with a margin.
    const eng::Size size = m_pBoard->getContentSize();
    float scale = 1.0f;
    if (size.width > 0 && size.height > 0) {
        // The tighter side decides, and the 1 keeps a small board from being enlarged. In an area
        // 640 wide, a 702-point board gets at most (640 - 24) / 702, about 0.88.
        scale = std::min({1.0f, (area.width - kMargin) / size.width, (area.height - kMargin) / size.height});
    }
    // An area smaller than the margin would give a zero or negative scale; the floor keeps it
    // positive.
    m_pBoard->setScale(std::max(scale, 0.1f));
    // The top bar stands above the board: the moves on the left, the score
    // light on the right, the goal icons between them, the boss above.
    const eng::Size board = m_pBoard->getContentSize();
    // These points are worked out from the board's unscaled content size, so the scale set above
    // does not enter into them.
    const float barY = board.height + 110.0f;
    std::vector<eng::Vec2> goals;
    const size_t goalCount = m_pModel ? m_pModel->m_goalInfo.m_vItemGoals.size() : 0;
    for (size_t i = 0; i < goalCount; ++i) {
        // On a board 702 wide the first three goals stand at x = 245.7, 351 and 456.3.
        goals.emplace_back(board.width * (0.35f + 0.15f * static_cast<float>(i)), barY);
    }
    m_pBoard->setChessGoalPoint(goals);
    m_pBoard->setMoveStepLabelPoint(eng::Vec2(board.width * 0.12f, barY));
    m_pBoard->setProgressLightPoint(eng::Vec2(board.width * 0.9f, barY));
    m_pBoard->setBossHandPoint(eng::Vec2(board.width / 2, barY + 120.0f));
    m_pBoard->setBossSkillDelay(0.5f);
    m_pBoard->setPetMouthPoint({eng::Vec2(board.width * 0.2f, -80.0f), eng::Vec2(board.width * 0.8f, -80.0f)});
}

void BoardPreview::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    logBoardRect();
    if (m_pBoard) {
        Vesk_App* app = Vesk_App::getInstance();
        // Added on each entry; onExit removes them again with a single call for this view.
        app->addNotifyListener(GameWidget_Chessboard::s_szRoundEnd, this,
                               vesk_notify_selector(BoardPreview::onRoundEnd));
        app->addNotifyListener(GameWidget_Chessboard::s_szEndPlayWin, this,
                               vesk_notify_selector(BoardPreview::onLevelWon));
        app->addNotifyListener(GameWidget_Chessboard::s_szEndPlayFailure, this,
                               vesk_notify_selector(BoardPreview::onLevelLost));
        app->addNotifyListener(GameWidget_Chessboard::s_szArenaEndPlay, this,
                               vesk_notify_selector(BoardPreview::onArenaEnd));
    }
}

void BoardPreview::onExit() {
    Vesk_App::getInstance()->removeNotifyListener(this);
    Abs_Vesk_UI_View::onExit();
}

void BoardPreview::onRoundEnd(const std::string& /*payload*/) {
    // Raised before logging, so the first round is logged as 1.
    ++m_nRounds;
    ENG_LOG("BoardPreview: round %d ended, score %u, moves used %d of %d", m_nRounds,
            m_pModel ? m_pModel->m_nScore : 0u, m_pModel ? m_pModel->m_nStepsUsed : 0,
            m_pModel ? m_pModel->m_nStepLimit + m_pModel->m_nExtraSteps : 0);
}

void BoardPreview::onLevelWon(const std::string& /*payload*/) { logLevelEnd(GameWidget_Chessboard::s_szEndPlayWin); }

void BoardPreview::onLevelLost(const std::string& /*payload*/) {
    logLevelEnd(GameWidget_Chessboard::s_szEndPlayFailure);
}

void BoardPreview::onArenaEnd(const std::string& /*payload*/) { logLevelEnd(GameWidget_Chessboard::s_szArenaEndPlay); }

// Shared by the three endings; the notification's name tells them apart in the log. Extra steps
// count towards the limit: 7 used of 20 plus 5 extra reads "7 of 25".
void BoardPreview::logLevelEnd(const char* notification) const {
    ENG_LOG("BoardPreview: level ended with %s after %d rounds, score %u, moves used %d of %d", notification, m_nRounds,
            m_pModel ? m_pModel->m_nScore : 0u, m_pModel ? m_pModel->m_nStepsUsed : 0,
            m_pModel ? m_pModel->m_nStepLimit + m_pModel->m_nExtraSteps : 0);
}

void BoardPreview::logBoardRect() {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (m_bRectLogged || !m_pBoard || !view) return;
    // Set only once the board and the GL view are both there, so an entry without them leaves the
    // logging to a later one.
    m_bRectLogged = true;
    // The box goes from the node to world coordinates, then to frame pixels; the casts below drop
    // the fractions.
    const eng::Rect box = view->designToFrame(Vesk_UI_Helper::getNodeToWorldBox(m_pBoard));
    ENG_LOG("BoardPreview: board of [%s] at frame pixels x=%d y=%d w=%d h=%d", m_sKey.c_str(),
            static_cast<int>(box.origin.x), static_cast<int>(box.origin.y), static_cast<int>(box.size.width),
            static_cast<int>(box.size.height));
}
