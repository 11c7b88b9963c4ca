// The pet taken into a level: its collecting animation, its battle-score
// bonus and its skill. A pet is linked to the jewel colour whose item type
// equals its id.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <array>
#include <cstdio>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"

namespace {

// The three pet slots of a level: the current pet, then two empty ones.
std::array<int, 3> s_petTeam() {
    // Without a current pet the slot is 0, which checkPetAniStatus skips like the two empty ones.
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    return {pet != nullptr ? pet->m_nId : 0, 0, 0};
}

void s_postPetStatus(int petId, int status) {
    char payload[32];
    // Two ints of up to 11 characters, the comma and the end mark take 24 bytes at most, so the
    // buffer holds any pair.
    std::snprintf(payload, sizeof(payload), "%d,%d", petId, status);
    GameModel_Notifier::post(GameModel_Chessboard::s_szPetStatus, payload, true);
}

// Takes the first entry with no removal in progress out of the list; when
// every entry is already being removed, the first one (which stays).
bool s_takeTarget(std::vector<t_chess_pos>& list, const GameModel_Chessboard& board, t_chess_pos& out) {
    if (list.empty()) {
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const GameModel_ChessCell* cell = board.getCellInfo(list[i].x, list[i].y);
        // An earlier shot may already have started removing a listed cell, for instance as part of
        // a row, so the status is read anew for each shot.
        if (cell != nullptr && cell->m_item.m_nRemoveStatus == 0) {
            out = list[i];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    // The entry is not erased, so a non-empty list always yields a target and later shots still
    // have something to land on.
    out = list.front();
    return true;
}

}  // namespace

// Posts a status for each pet in the team, and nothing during a pet trial. The collecting status
// has a condition: some unlocked jewel of the pet's colour must be in the middle of its removal.
void GameModel_Chessboard::checkPetAniStatus(int status) {
    if (m_bPetTrial) {
        return;
    }
    const std::array<int, 3> team = s_petTeam();
    for (int petId : team) {
        if (petId <= 0) {
            continue;
        }
        if (status != PET_STATUS_COLLECTING) {
            s_postPetStatus(petId, status);
            continue;
        }
        for (const GameModel_ChessCell& cell : m_vCells) {
            const GameModel_ChessCell_Item& item = cell.m_item;
            if (!item.isEmpty() && !cell.m_sky.isLock() && item.m_nRemoveStatus > 0 && item.isJewelType() &&
                item.m_nType == petId) {
                s_postPetStatus(petId, PET_STATUS_COLLECTING);
                // One matching jewel is enough, so the status is posted once per pet however many
                // are being removed.
                break;
            }
        }
    }
}

// Adds a percentage of the round's score to the total and returns the points added, or 0 without a
// pet or a positive percent.
int GameModel_Chessboard::addPetAdditionScore() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    if (pet == nullptr) {
        return 0;
    }
    const int percent = GameData::getInstance()->getPetBattleScore(pet->m_nId);
    if (percent <= 0) {
        // A negative percent in the table would wrap into a huge bonus.
        return 0;
    }
    const uint32_t product = m_nRoundScore * static_cast<uint32_t>(percent);
    // The fraction is cut off: a round score of 1250 at 15 percent gives 18750 / 100 = 187.5, so
    // 187 points.
    const int bonus = static_cast<int>(static_cast<float>(product) / 100.0f);
    if (bonus > 0) {
        m_nScore += static_cast<uint32_t>(bonus);
        // The goal's copy of the score is brought level before the notification goes out, so
        // listeners find both values equal.
        m_goalInfo.m_nCurScore = m_nScore;
        GameModel_Notifier::post(GameModel_Notifier::s_szScoreChange, std::to_string(bonus), true);
    }
    return bonus;
}

// Fires the skill's shots, given as (kind, count) pairs, at random pieces and returns what was
// aimed at. An unknown skill or an empty board yields a result without targets; the column test
// also guards the divisions by m_nCols below.
GameModel_PetUsingSkillInfo GameModel_Chessboard::pet_usingSkill(int petId, int skill) {
    GameModel_PetUsingSkillInfo result;
    result.m_nPetId = petId;
    result.m_nSkill = skill;
    std::vector<int> shots;
    GameData::getInstance()->getPetSkillCom(shots, petId, skill);
    if (shots.empty() || m_nCols == 0) {
        return result;
    }

    std::vector<t_chess_pos> jewels;
    std::vector<t_chess_pos> others;
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        const GameModel_ChessCell& cell = m_vCells[i];
        if (cell.isEmpty()) {
            continue;
        }
        const t_chess_pos pos{static_cast<uint8_t>(i % m_nCols), static_cast<uint8_t>(i / m_nCols)};
        const uint8_t type = cell.m_item.m_nType;
        // Jewels and other pieces go into separate lists so that each shot can prefer one group.
        // Collectables and cover throwers are in neither and are never aimed at.
        if (cell.m_item.isJewelType()) {
            jewels.push_back(pos);
        } else if (type != ITEM_COLLECTABLE && type != ITEM_COVER_THROWER) {
            others.push_back(pos);
        }
    }
    // s_takeTarget searches from the front, so this shuffle is what makes the targets random.
    Vesk_DefaultEngine::shuffle(jewels.begin(), jewels.end());
    Vesk_DefaultEngine::shuffle(others.begin(), others.end());

    for (size_t pair = 0; pair + 1 < shots.size(); pair += 2) {
        const int kind = shots[pair];
        const int count = shots[pair + 1];
        // The chance of aiming at a jewel: 70 in 100 for a single shot, 90 in 100 for the other
        // kinds.
        const unsigned weight = kind == PET_SHOT_SINGLE ? 70u : 90u;
        for (int shot = 0; shot < count; ++shot) {
            const bool wantJewel = Vesk_Helper::rndRate(weight, 100) || others.empty();
            t_chess_pos target;
            const bool found =
                (wantJewel && s_takeTarget(jewels, *this, target)) || s_takeTarget(others, *this, target);
            // Reached only when both lists are empty: a shot that wants a jewel falls back to the
            // others, and with no others every shot wants a jewel.
            if (!found) {
                continue;
            }
            // Recorded before the removal and for every kind, even one the switch below does not
            // handle.
            result.m_vTargets.push_back(
                {static_cast<int8_t>(kind), static_cast<int8_t>(target.x), static_cast<int8_t>(target.y)});
            switch (kind) {
            case PET_SHOT_SINGLE:
                // updateObstacleStatus takes a record with this source as a direct hit even on a
                // jewel, so its neighbours are not hit.
                piece_remove_one(target.x, target.y, 0, REMOVED_BY_PET);
                break;
            case PET_SHOT_ROW:
                piece_remove_row(target.x, target.y, 0);
                break;
            case PET_SHOT_COLUMN:
                piece_remove_col(target.x, target.y, 0);
                break;
            case PET_SHOT_AREA:
                piece_remove_oneArea(target.x, target.y, 1, 0, REMOVED_BY_BOARD);
                break;
            case PET_SHOT_DIAGONALS:
                piece_remove_crossX(target.x, target.y, 0, 0);
                break;
            default:
                break;
            }
        }
    }
    return result;
}
