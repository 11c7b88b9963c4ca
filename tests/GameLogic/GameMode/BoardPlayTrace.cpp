/*
 * Folds the visible state of a board, the notifications posted to it and the state of the random
 * engine into one 64-bit number. While a BoardPlayTrace lives, its Recorder is the current
 * notifier and hashes each post as it arrives; fingerprint() then hashes the cells, counters and
 * record lists and adds the recorder's value. The helpers feed values in a fixed order and with
 * fixed widths, so a change to either changes the result and no longer matches fingerprints
 * recorded before.
 */
#include "BoardPlayTrace.h"

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Notifier.h"
#include "Vesk/Vesk_DefaultEngine.h"

namespace {

// FNV-1a over the bytes of each value added.
class Hash {
public:
    // Takes the low bytes of v, lowest first, whatever the byte order of the machine: add(0x0102,
    // 2) mixes in 0x02, then 0x01. Bits above the given width are ignored, so the width must cover
    // the packed fields.
    void add(uint64_t v, int bytes = 8) {
        for (int i = 0; i < bytes; ++i) {
            m_value ^= (v >> (8 * i)) & 0xffu;
            m_value *= 1099511628211ull;
        }
    }
    void add(const std::string& text) {
        // The length goes in first, so that "ab" followed by "c" differs from "a" followed by
        // "bc".
        add(text.size());
        for (const char c : text) {
            add(static_cast<uint8_t>(c), 1);
        }
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 1469598103934665603ull;
};

void s_addLayer(Hash& hash, const GameModel_TypeCount& layer) {
    // One byte per field: a ground tile of type 16 with level 1 and maximum 1 is 0x010110.
    hash.add(layer.m_nType | (layer.m_nLevel << 8) | (layer.m_nMax << 16), 3);
}

void s_addItem(Hash& hash, const GameModel_ChessCell_Item& item) {
    hash.add(item.m_nType, 1);
    hash.add(item.m_nCount, 1);
    hash.add(item.m_nSpecial, 1);
    hash.add(item.m_nMaxHits, 1);
    hash.add(item.m_bHitThisRound ? 1 : 0, 1);
    hash.add(item.m_nGoalIndex, 1);
    hash.add(static_cast<uint32_t>(item.m_nRemoveStatus), 4);
    hash.add(item.m_nMoveMode, 1);
    hash.add(item.m_nLayout, 1);
    hash.add(item.m_nDeleteMode, 1);
    hash.add(item.m_nColorTarget, 1);
}

void s_addCell(Hash& hash, const GameModel_ChessCell& cell) {
    const GameModel_ChessCell_Terrain& terrain = cell.m_terrain;
    hash.add(terrain.m_nKind, 1);
    hash.add(terrain.m_nDirs[0] | (terrain.m_nDirs[1] << 8) | (terrain.m_nDirs[2] << 16), 3);
    hash.add(terrain.m_nPullDirs, 1);
    hash.add(terrain.m_nFeedState, 1);
    hash.add(terrain.m_nPortalRole, 1);
    hash.add(terrain.m_nPortalCode, 1);
    s_addLayer(hash, cell.m_ground);
    s_addItem(hash, cell.m_item);
    hash.add(cell.m_bDropMoved ? 1 : 0, 1);
    s_addLayer(hash, cell.m_sky);
    hash.add(cell.m_score.m_nMultiplier | (cell.m_score.m_nJewelScore << 16), 4);
    hash.add(cell.m_score.m_nFlatScore, 2);
}

void s_addUpdates(Hash& hash, const std::vector<GameModel_ItemUpdateInfo>& updates) {
    // The count marks where the list ends; without it, an entry moving from the end of one list to
    // the start of the next could go unnoticed.
    hash.add(updates.size());
    for (const GameModel_ItemUpdateInfo& u : updates) {
        hash.add(u.m_nX | (u.m_nY << 8) | (u.m_nKind << 16), 3);
        hash.add(static_cast<uint32_t>(u.m_nValue), 4);
    }
}

void s_addBytes(Hash& hash, const std::vector<uint8_t>& bytes) {
    hash.add(bytes.size());
    for (const uint8_t b : bytes) {
        hash.add(b, 1);
    }
}

// Hashes the lists in a fixed sequence, each after its size, and keeps the order of the entries,
// so the same records in another order give another value.
void s_addRecords(Hash& hash, const GameModel_Chessboard& board) {
    hash.add(board.m_vNewItems.size());
    for (const GameModel_ChessCell_Item& item : board.m_vNewItems) {
        s_addItem(hash, item);
    }
    hash.add(board.m_vDropInfos.size());
    for (const GameModel_ChessItemDropInfo& drop : board.m_vDropInfos) {
        hash.add(drop.m_nOrder, 2);
        // The casts keep a negative coordinate within its own byte: from x = -1 and y = 3 come the
        // bits 0x03FF. Without them the sign bits of x would cover y.
        hash.add(static_cast<uint8_t>(drop.m_nFromX) | (static_cast<uint8_t>(drop.m_nFromY) << 8), 2);
        hash.add(drop.m_vSteps.size());
        for (const GameModel_ChessItemMoveStepInfo& step : drop.m_vSteps) {
            hash.add(step.m_nX | (step.m_nY << 8) | (step.m_bMainDir << 16) | (step.m_nPortal << 24), 4);
            hash.add(step.m_nDelay, 1);
        }
    }
    hash.add(board.m_vCanRemoveList.size());
    for (const std::vector<uint8_t>& move : board.m_vCanRemoveList) {
        s_addBytes(hash, move);
    }
    hash.add(board.m_vRemoveRuns.size());
    for (const GameModel_PieceRemove& run : board.m_vRemoveRuns) {
        hash.add(run.m_bFusion | (run.m_nFusionKind << 8) | (run.m_nX << 16) | (run.m_nY << 24), 4);
        hash.add(run.m_nMinX | (run.m_nMaxX << 8) | (run.m_nMinY << 16) | (run.m_nMaxY << 24), 4);
    }
    hash.add(board.m_vRemoveAlone.size());
    for (const GameModel_PieceRemove_alone& single : board.m_vRemoveAlone) {
        hash.add(single.m_nX | (single.m_nY << 8) | (single.m_nSource << 16), 3);
        hash.add(static_cast<uint32_t>(single.m_nDelay), 4);
    }
    hash.add(board.m_vAniInfos.size());
    for (const GameModel_AniInfo& ani : board.m_vAniInfos) {
        hash.add(ani.m_nX | (ani.m_nY << 8) | (ani.m_nKind << 16), 3);
        hash.add(static_cast<uint32_t>(ani.m_nDelay), 4);
    }
    hash.add(board.m_vSkyMoves.size());
    for (const GameModel_SkyMoveInfo& move : board.m_vSkyMoves) {
        hash.add(move.m_nFromX | (move.m_nFromY << 8) | (move.m_nToX << 16) | (move.m_nToY << 24), 4);
        hash.add(move.m_nSkyType, 1);
    }
    s_addUpdates(hash, board.m_vItemUpdates);
    s_addUpdates(hash, board.m_vAutoActionUpdates);
    s_addUpdates(hash, board.m_vRoundEndUpdates);
    // Both lists hold the same kind of entry and go through the same loop, first the targets, then
    // the found ones.
    for (const std::vector<GameModel_UnderGroundInfo>* list : {&board.m_vUnderGround, &board.m_vUnderGroundFound}) {
        hash.add(list->size());
        for (const GameModel_UnderGroundInfo& target : *list) {
            for (const int32_t v : {target.m_nX, target.m_nY, target.m_nType, target.m_nWidth, target.m_nHeight,
                                    target.m_nLayer, target.m_nDelay}) {
                hash.add(static_cast<uint32_t>(v), 4);
            }
        }
    }
    s_addBytes(hash, board.m_vSweetieDropCells);
    s_addBytes(hash, board.m_vSweetieTargetCells);
    s_addBytes(hash, board.m_vDropRates);
    s_addBytes(hash, board.m_vKeepGoals);
    s_addBytes(hash, board.m_vDropRules);
    s_addBytes(hash, board.m_vUsableProps);
}

void s_addCounters(Hash& hash, const GameModel_Chessboard& board) {
    const GameModel_GoalInfo& goal = board.m_goalInfo;
    hash.add(goal.m_nKind, 1);
    hash.add(goal.m_nTargetScore, 4);
    hash.add(goal.m_nCurScore, 4);
    hash.add(goal.m_vItemGoals.size());
    for (const GameModel_ItemGoal& item : goal.m_vItemGoals) {
        hash.add(item.m_nType | (item.m_nSubType << 8), 2);
        hash.add(item.m_nTarget | (item.m_nCollected << 16), 4);
    }
    hash.add(static_cast<uint32_t>(board.m_nComboCount), 4);
    hash.add(board.m_bCountDownExploded ? 1 : 0, 1);
    hash.add(board.m_nStepLimit | (board.m_nExtraSteps << 16), 4);
    // The cast confines a negative second count to the upper half: 5 steps used and -1 seconds mix
    // in as 0xFFFF0005.
    hash.add(board.m_nStepsUsed | (static_cast<uint16_t>(board.m_nSecondsLeft) << 16), 4);
    hash.add(board.m_nBossId | (board.m_nMapId << 16), 4);
    // The flag sits at bit 8, just above the colour's byte, hence two bytes.
    hash.add(board.m_nLastColorPieceColor | (board.m_bSpreaderHit ? 0x100 : 0), 2);
    for (int i = 0; i < 4; ++i) {
        hash.add(static_cast<uint32_t>(board.m_nStarScores[i]), 4);
        hash.add(board.m_nStarPercents[i], 2);
    }
    hash.add(static_cast<uint16_t>(board.m_nCascade), 2);
    hash.add(board.m_nScore, 4);
    hash.add(board.m_nRoundScore, 4);
    hash.add(static_cast<uint32_t>(board.m_nHeroMode), 4);
    hash.add(static_cast<uint32_t>(board.m_nSkillStage), 4);
    // One bit per mode: a pet trial in a dream level gives 1 + 4 = 5.
    hash.add((board.m_bPetTrial ? 1 : 0) | (board.m_bArena ? 2 : 0) | (board.m_bDream ? 4 : 0), 1);
}

}  // namespace

// Keeps a running hash instead of the posts themselves, so memory does not grow with the play.
// Posts are not passed on to the previous notifier.
class BoardPlayTrace::Recorder : public GameModel_Notifier {
public:
    void postNotify(const std::string& name, const std::string& payload, bool immediate) override {
        m_hash.add(name);
        m_hash.add(payload);
        m_hash.add(immediate ? 1 : 0, 1);
    }
    // Returns the hash of the posts so far and starts afresh, so each post counts in a single
    // fingerprint.
    uint64_t take() {
        const uint64_t value = m_hash.value();
        m_hash = Hash();
        return value;
    }
    GameModel_Notifier* m_previous = nullptr;

private:
    Hash m_hash;
};

BoardPlayTrace::BoardPlayTrace() : m_recorder(std::make_unique<Recorder>()) {
    // The previous notifier must be read before the recorder is installed, or the recorder would
    // be remembered as its own predecessor.
    m_recorder->m_previous = GameModel_Notifier::getCurrent();
    GameModel_Notifier::setCurrent(m_recorder.get());
}

// Runs before m_recorder is freed, so the current notifier does not point at a dead object. Nested
// traces must end in reverse order of their creation.
BoardPlayTrace::~BoardPlayTrace() { GameModel_Notifier::setCurrent(m_recorder->m_previous); }

// Asking twice without play in between can give two values, since the first call empties the
// recorder.
uint64_t BoardPlayTrace::fingerprint(const GameModel_Chessboard& board) {
    Hash hash;
    // The size tells apart boards with equal cell lists, such as 2 x 6 and 3 x 4.
    hash.add(board.getCols());
    hash.add(board.getRows());
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        s_addCell(hash, cell);
    }
    s_addCounters(hash, board);
    s_addRecords(hash, board);
    hash.add(m_recorder->take());
    // The next draw shows up plays that end on the same board but took a different number of
    // random draws.
    Vesk_DefaultEngine::Engine next = Vesk_DefaultEngine::engine();
    hash.add(next());
    return hash.value();
}
