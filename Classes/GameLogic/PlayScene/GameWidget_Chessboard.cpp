/*
 * Ties the board view to its level model and to the app's notices, and supplies the small lookups
 * and resets that the booster code builds on. Cell and piece lookups answer null instead of
 * failing, so callers test the result once. Looks are changed through those lookups, cell by cell.
 * The input lock is a flag plus a posted notice, and the two are not seen at the same moment.
 */
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/Log.h"
#include "render/Armature.h"
#include "render/ArmatureDataManager.h"

GameWidget_Chessboard::GameWidget_Chessboard() {
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(s_szJewelFxFile);
}

GameWidget_Chessboard::~GameWidget_Chessboard() {
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(s_szJewelFxFile);
}

bool GameWidget_Chessboard::init() {
    if (!Abs_ChessGame_Widget_Chessboard::init()) {
        return false;
    }
    Vesk_App::getInstance()->addNotifyListener(s_szPropChose, this,
                                               vesk_notify_selector(GameWidget_Chessboard::fun_game_choose_prop));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The idle hint and shine count time here.
    scheduleUpdate();
    return true;
}

void GameWidget_Chessboard::onEnter() {
    Abs_ChessGame_Widget_Chessboard::onEnter();
    // The top bar shows the moves and goals of the board just entered.
    Vesk_App* app = Vesk_App::getInstance();
    app->postNotify(s_szStepChange, "", true);
    app->postNotify(s_szGoalChange, "", true);
}

void GameWidget_Chessboard::onExit() {
    Abs_ChessGame_Widget_Chessboard::onExit();
    Vesk_App::getInstance()->removeNotifyListener(this);
}

void GameWidget_Chessboard::setModel(Abs_ChessGame_model_Chessboard* model, int cellW, int cellH) {
    // The base call comes first because getModel below reads the model it stores.
    Abs_ChessGame_Widget_Chessboard::setModel(model, cellW, cellH);
    GameModel_Chessboard* board = getModel();
    // A model that is not a level board also ends here, since getModel returns null for it.
    if (!board || board->m_bPetTrial) {
        return;
    }
    const bool special = board->isBossLevel() || board->isHideLevel();
    Vesk_App::getInstance()->sound_play(
        special ? GameConfig_PlayAssets::s_szBossLevelMusic : GameConfig_PlayAssets::s_szLevelMusic, -1);
    removeHintHand();
}

GameModel_Chessboard* GameWidget_Chessboard::getModel() const { return dynamic_cast<GameModel_Chessboard*>(m_pModel); }

GameModel_ChessCell* GameWidget_Chessboard::getCellInfo(int x, int y) const {
    GameModel_Chessboard* board = getModel();
    return board ? board->getCellInfo(x, y) : nullptr;
}

GameWidget_ChessPiece* GameWidget_Chessboard::pieceAt(int x, int y) {
    // An empty cell and an item of another class both give null.
    return dynamic_cast<GameWidget_ChessPiece*>(getItem(x, y, ORDER_PIECE));
}

void GameWidget_Chessboard::setItemAni(int x, int y, int mode) {
    if (GameWidget_ChessPiece* piece = pieceAt(x, y)) {
        piece->updateItemAniMode(mode);
    }
}

// selectPropItem relies on this full sweep, as it keeps no list of lit cells: when an area target
// moves from column 2 to 3, columns 1 to 3 go plain before 2 to 4 light up.
void GameWidget_Chessboard::removeAllItemAni() {
    if (m_pModel) {
        for (int x = 0; x < m_pModel->getCols(); ++x) {
            for (int y = 0; y < m_pModel->getRows(); ++y) {
                setItemAni(x, y, ANI_PLAIN);
            }
        }
    }
    // Outside the model test, so the hand goes even when no model is set.
    removeHintHand();
}

void GameWidget_Chessboard::removeHintHand() {
    if (m_pHintHand) {
        m_pHintHand->removeFromParent();
        // Clearing the pointer makes a repeated call harmless.
        m_pHintHand = nullptr;
    }
}

void GameWidget_Chessboard::setGameOperatingMode(bool on) {
    ENG_LOG("setGameOperatingMode %d", on ? 1 : 0);
    // The flag changes at once while the queued notice arrives later, so fun_game_choose_prop
    // checks the flag itself.
    m_bPlayerOp = on;
    Vesk_App::getInstance()->postNotify(s_szPlayerOpEnable, Vesk_Helper::string_btoa(on), true);
}

void GameWidget_Chessboard::endChessBoard_restAni(eng::Node* /*node*/) { setGameOperatingMode(true); }
