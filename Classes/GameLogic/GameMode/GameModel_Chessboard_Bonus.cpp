// The bonus phase of a won level: the moves (or seconds of a hidden level)
// left turn into specials, which then go off a batch per round.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <string>

#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"

int GameModel_Chessboard::enterHeroMode() {
    m_nHeroMode = HERO_NONE;
    if ((isHideLevel() && m_nSecondsLeft > 0) || getPlaySteps() > 0) {
        m_nHeroMode = HERO_MOVES_LEFT;
    } else {
        const bool special = std::any_of(m_vCells.begin(), m_vCells.end(), [](const GameModel_ChessCell& cell) {
            return cell.m_item.isSpecialJewel() && !cell.m_sky.isLock();
        });
        if (special) {
            m_nHeroMode = HERO_SPECIALS_LEFT;
        }
    }
    return m_nHeroMode;
}

int GameModel_Chessboard::startHeroModeStep() {
    m_vRoundEndUpdates.clear();
    if (m_nHeroMode != HERO_MOVES_LEFT || m_nCols == 0) {
        return 0;
    }
    int n = isHideLevel() ? m_nSecondsLeft / 2 + m_nSecondsLeft % 2 : getPlaySteps();

    std::vector<size_t>& cells = m_vIndexScratch;
    cells.resize(m_vCells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = i;
    }
    // Pass 0: plain jewels in the open become specials; pass 1: plain
    // jewels under a cover; pass 2: specials under a cover. The covered
    // ones change nothing here: the view takes a level off their cover.
    for (int pass = 0; pass < 3 && n > 0; ++pass) {
        Vesk_DefaultEngine::shuffle(cells.begin(), cells.end());
        for (size_t k = cells.size(); k-- > 0 && n > 0;) {
            GameModel_ChessCell& cell = m_vCells[cells[k]];
            const GameModel_ChessCell_Item& item = cell.m_item;
            if (!item.isJewelType()) {
                continue;
            }
            const bool covered = cell.m_sky.isLock();
            const bool special = item.isSpecialJewel();
            const bool fits = (pass == 0 && !special && !covered) || (pass == 1 && !special && covered) ||
                              (pass == 2 && special && covered);
            if (!fits) {
                continue;
            }
            uint8_t kind = UPDATE_SKY;
            if (pass == 0) {
                // A row or column remover or an area blast.
                const int specialKind = Vesk_Helper::rndInt(SPECIAL_ROW, SPECIAL_AREA);
                cell.m_item.m_nSpecial = static_cast<uint8_t>(specialKind);
                addCellScore(&cell, specialKind, false, false);
                kind = UPDATE_PIECE;
            }
            GameModel_ItemUpdateInfo update;
            update.m_nX = static_cast<uint8_t>(cells[k] % m_nCols);
            update.m_nY = static_cast<uint8_t>(cells[k] / m_nCols);
            update.m_nKind = kind;
            update.m_nValue = 0;
            m_vRoundEndUpdates.push_back(update);
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(k));
            --n;
        }
    }
    return 0;
}

void GameModel_Chessboard::doHeroModeItemSkillOnce(bool last) {
    if (isCountDownLevel()) {
        m_nSecondsLeft = last ? 0 : static_cast<int16_t>(std::max(0, m_nSecondsLeft - 2));
    } else {
        const int limit = m_nStepLimit + m_nExtraSteps;
        m_nStepsUsed = static_cast<uint16_t>(last ? limit : std::min(limit, m_nStepsUsed + 1));
    }
    // Made once: a post builds no string.
    static const std::string s_name(s_szStepChange);
    static const std::string s_payload("");
    GameModel_Notifier::post(s_name, s_payload, true);
}

bool GameModel_Chessboard::doHeroModeStep() {
    std::vector<uint8_t>& colours = m_vColourScratch;
    std::vector<size_t>& specials = m_vIndexScratch;
    colours.clear();
    specials.clear();
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        const GameModel_ChessCell& cell = m_vCells[i];
        const GameModel_ChessCell_Item& item = cell.m_item;
        if (item.isJewelType() && item.m_nType != ITEM_COLOUR_PIECE &&
            std::find(colours.begin(), colours.end(), item.m_nType) == colours.end()) {
            colours.push_back(item.m_nType);
        }
        if (item.isJewelType() && item.isSpecialJewel() && !cell.m_sky.isLock()) {
            specials.push_back(i);
        }
    }
    if (specials.empty() || m_nCols == 0) {
        return false;
    }
    Vesk_DefaultEngine::shuffle(specials.begin(), specials.end());
    // Every colour piece goes off in this batch, each on a colour of its
    // own while colours are left.
    bool colourPiece = false;
    for (size_t index : specials) {
        GameModel_ChessCell_Item& item = m_vCells[index].m_item;
        if (item.m_nType != ITEM_COLOUR_PIECE) {
            continue;
        }
        colourPiece = true;
        if (!colours.empty()) {
            Vesk_DefaultEngine::shuffle(colours.begin(), colours.end());
            item.m_nColorTarget = colours.front();
            colours.erase(colours.begin());
        } else {
            // No colour left to give: it picks one when it goes off.
            item.m_nColorTarget = ITEM_RANDOM;
        }
        piece_remove_one(static_cast<int>(index % m_nCols), static_cast<int>(index / m_nCols), 0, REMOVED_BY_BOARD);
    }
    if (!colourPiece) {
        const size_t first = specials.front();
        piece_remove_one(static_cast<int>(first % m_nCols), static_cast<int>(first / m_nCols), 0, REMOVED_BY_BOARD);
    }
    return true;
}
