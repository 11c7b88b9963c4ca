// The per-frame update: the idle hint and the idle shine.
//
// Hint: after 4.0 s without player action on an open board (no booster
// chosen, no tutorial, not the pet trial's board), the first record of the
// model's possible-move list (shuffled at every round end) shows its hint
// look, and a hand on the piece to move points the way it goes. A shown
// hand holds the count at 0 until it is cleared.
//
// Shine: every 2.0 s up to a third of the jewels (15 at most), picked at
// random, start a shine.

#include <algorithm>
#include <utility>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_RandomStream.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

// A hand on a column beyond this is drawn mirrored.
constexpr int kLastUnmirroredColumn = 6;
constexpr int kMaxShines = 15;
constexpr int kJewelsPerShine = 3;

}  // namespace

void GameWidget_Chessboard::update(float dt) {
    updateIdleHint(dt);
    updateIdleShine(dt);
    updateGuideCheck();
}

void GameWidget_Chessboard::updateIdleHint(float dt) {
    GameModel_Chessboard* board = getModel();
    const bool petTrial = board && board->m_bPetTrial;
    if (!m_bPlayerOp || m_nPropMode != 0 || petTrial || GameData::getInstance()->m_bGuideRunning || m_pHintHand) {
        m_fIdleTime = 0.0f;
        return;
    }
    m_fIdleTime += dt;
    if (m_fIdleTime <= GameConfig_Play::s_fTime_waitTips) {
        return;
    }
    m_fIdleTime -= GameConfig_Play::s_fTime_waitTips;
    if (board && !board->m_vCanRemoveList.empty()) {
        showHint(board->m_vCanRemoveList.front());
    }
}

int GameWidget_Chessboard::hintDirection(const std::vector<std::pair<int, int>>& cells) {
    const auto vertical = [](bool up) { return up ? DIR_UP : DIR_DOWN; };
    const auto horizontal = [](bool right) { return right ? DIR_RIGHT : DIR_LEFT; };
    if (cells.size() == 2) {
        const int dx = cells[0].first - cells[1].first;
        const int dy = cells[0].second - cells[1].second;
        if (dx == 0) {
            return vertical(dy < 0);
        }
        return dy == 0 ? horizontal(dx < 0) : DIR_NONE;
    }
    if (cells.size() != 3) {
        return DIR_NONE;
    }
    const auto [x0, y0] = cells[0];
    const auto [x1, y1] = cells[1];
    const auto [x2, y2] = cells[2];
    if (x1 == x2) {
        // The partners share a column.
        return x0 == x1 ? vertical(y0 < y1) : horizontal(x0 < x1);
    }
    if (y1 == y2) {
        // They share a row.
        return y0 != y1 ? vertical(y0 < y1) : horizontal(x0 < x1);
    }
    return DIR_NONE;
}

void GameWidget_Chessboard::showHint(const std::vector<uint8_t>& record) {
    // Byte 0 is the move's code; then (x, y) pairs, the mover first.
    std::vector<std::pair<int, int>> cells;
    for (size_t i = 1; i + 1 < record.size(); i += 2) {
        cells.emplace_back(record[i], record[i + 1]);
    }
    bool changed = false;
    for (const auto& [x, y] : cells) {
        GameWidget_ChessPiece* piece = pieceAt(x, y);
        if (piece && piece->getAniStatus() != ANI_HINT) {
            piece->updateItemAniMode(ANI_HINT);
            changed = true;
        }
    }
    if (changed) {
        Vesk_App::getInstance()->effect_play(GameConfig_PlayAssets::s_szHintSound, false);
    }
    const int dir = hintDirection(cells);
    if (dir == DIR_NONE || cells[0].first < 0 || cells[0].second < 0) {
        return;
    }
    const auto [x0, y0] = cells[0];
    const bool mirrored = x0 > kLastUnmirroredColumn;
    const std::string name = GameConfig_PlayAssets::hintHandArmature(dir, mirrored);
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(GameConfig_PlayAssets::s_szHintHandPicture,
                                                                 GameConfig_PlayAssets::s_szHintHandSheet,
                                                                 GameConfig_PlayAssets::hintHandFile(name));
    eng::Armature* hand = eng::Armature::create(name);
    if (!hand) {
        return;
    }
    m_pHintHand = hand;
    hand->setPosition(getItemPos(x0, y0));
    hand->getAnimation()->playWithIndex(0, -1, 1);
    addChild(hand, s_nHintHandZ);
    if (mirrored) {
        hand->setScaleX(-hand->getScaleX());
    }
}

void GameWidget_Chessboard::updateIdleShine(float dt) {
    m_fShineTime += dt;
    if (m_fShineTime <= GameConfig_Play::s_fTime_waitJewelFx) {
        return;
    }
    m_fShineTime = 0.0f;
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    std::vector<GameModel_ChessCell*> cells;
    cells.reserve(board->m_vCells.size());
    int jewels = 0;
    for (GameModel_ChessCell& cell : board->m_vCells) {
        cells.push_back(&cell);
        jewels += cell.m_item.isJewelType() ? 1 : 0;
    }
    const int wanted = std::min(jewels / kJewelsPerShine, kMaxShines);
    if (wanted == 0) {
        return;
    }
    // The screens' stream: the board's own draws stay with the board rules.
    Vesk_DefaultEngine::shuffle(cells.begin(), cells.end(), Vesk_RandomStream::screens());
    int started = 0;
    for (GameModel_ChessCell* cell : cells) {
        if (!cell->m_item.isJewelType()) {
            continue;
        }
        int x = 0;
        int y = 0;
        if (!board->getXYByInfo(x, y, cell)) {
            continue;
        }
        GameWidget_ChessPiece* piece = pieceAt(x, y);
        if (piece && piece->playRndJewelFx() && ++started >= wanted) {
            break;
        }
    }
}
