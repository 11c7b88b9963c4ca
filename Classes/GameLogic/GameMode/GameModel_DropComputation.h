#pragma once
// The drop computation of a board (piece_autoDrop): how the pieces left
// after a removal step fall along the cells' drop directions and portals,
// and where new pieces enter.
//
// It works in passes. In one pass every piece moves at most one cell (a
// cell that took a piece in this pass cannot hand it on in the same pass),
// while the cell it left can be refilled at once, so a column shifts down
// one cell per pass and a source deals one piece per pass into each cell it
// feeds. Each pass repeats sweeps over the empty cells, bottom row first,
// until a sweep moves nothing. The pass number is the time unit of the drop
// records: a piece that waited for room carries the passes it waited as the
// delay of its next step.
//
// The drop-pass state of the cells (move mode, pull mask, feed state, taken
// flag) is held here in flat per-cell arrays while the computation runs,
// and written back to the cells when it ends. The sweeps visit the empty
// cells through a bit set in board order, and after a piece moved only the
// pull masks of the cells the two changed cells draw from are computed
// again: the whole-board refresh of the board's rules would find the same
// masks, since a mask depends only on the empty cells that draw from it.
//
// A pull mask decides a drop only where a side entry reads it, so during a
// computation only the masks of the cells that are some cell's side feeder
// are kept (none on a board without side entries); the others are worked
// out once when it ends, from the last pass, as every pass begins with a
// whole-board refresh and the last one moves nothing. A pass after which
// the computation would stop at its limit keeps every mask. The records of
// the last computation are written over in place; only the records that a
// longer drop needs more, or a shorter one less, move to or from the spares.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_ChessItemDropInfo.h"
#include "GameLogic/GameMode/GameModel_Codes.h"

class GameModel_Chessboard;

class GameModel_DropComputation {
public:
    // The most cells a board it computes can have.
    static constexpr int s_nMaxCells = 256;

    // The board's drop computation into `drops` from index `first` on: the
    // records there are written over, more are taken from `spares` (emptied
    // ones whose step lists keep their storage) before new ones are made,
    // and those left over go to `spares`.
    void run(GameModel_Chessboard& board, std::vector<GameModel_ChessItemDropInfo>& drops, size_t first,
             std::vector<GameModel_ChessItemDropInfo>& spares);
    // The board's resetCellItemMoveMode and piece_autoRefreshMainDropInfo on
    // its cells.
    void resetMoveModes(GameModel_Chessboard& board);
    void refreshDropInfo(GameModel_Chessboard& board, bool reset);
    // Sets the per-cell state up for a board of cols x rows cells.
    void reserve(int cols, int rows);

private:
    // A feeder position that is no cell: off the board, or no entry at all.
    static constexpr int s_nOffBoard = -1;
    static constexpr int s_nNoEntry = -2;
    // How a cell that waits for a piece claims one of its feeders.
    enum ClaimKind : uint8_t { CLAIM_MAIN, CLAIM_SIDE };
    struct Claim {
        int16_t claimer;
        ClaimKind kind;
        uint8_t bits;  // the direction code of a side claim
    };

    // Reads the cells' terrain and drop-pass state; the feeders and claims
    // are worked out again only when the terrain changed.
    void load(const GameModel_Chessboard& board, bool withState);
    void linkCells();
    void store(GameModel_Chessboard& board) const;
    // The computation proper on the loaded state.
    void compute(std::vector<GameModel_ChessItemDropInfo>& drops, std::vector<GameModel_ChessItemDropInfo>& spares);
    void resetModes();
    // Feed states (recomputed when reset) and pull masks: of every cell
    // when m_bAllMasks is set, else of the side feeders only.
    void refresh(bool reset);
    // Some mask is kept in this pass.
    bool keepsMasks() const { return m_bAllMasks || !m_sideFeeders.empty(); }
    void refreshFeedStates();
    void computeFeedStates();
    void applyClaims(int cell);

    // The pull mask of one cell, from the claims on it.
    void refreshPullMask(int cell);
    // The pull masks of the cells `cell` draws from.
    void refreshFeederMasks(int cell);
    void removeDeadCells();
    bool canStillBeFed(int cell) const;
    // One sweep over the empty cells; true when it moved a piece.
    bool sweep(int pass, std::vector<GameModel_ChessItemDropInfo>& drops,
               std::vector<GameModel_ChessItemDropInfo>& spares);
    bool feedCell(int cell, int pass, std::vector<GameModel_ChessItemDropInfo>& drops,
                  std::vector<GameModel_ChessItemDropInfo>& spares);

    // The board's getCellMoveMode for a feeder position.
    uint8_t modeAt(int feeder) const {
        if (feeder < 0 || m_vKind[static_cast<size_t>(feeder)] == TERRAIN_BIRTHPLACE) {
            // Pieces also enter from beyond the board's edge.
            return MOVE_SOURCE;
        }
        return m_vMode[static_cast<size_t>(feeder)];
    }
    // The board's getNextCellMoveModeEx for a side feeder reached with
    // `code`; -1 without an entry.
    int sideFeederMode(int feeder, uint8_t code) const;
    // The cell reached from `cell` with a direction code, s_nOffBoard off
    // the board.
    int neighbour(int cell, int code) const;
    void setMode(int cell, uint8_t mode) {
        m_vMode[static_cast<size_t>(cell)] = mode;
        m_empty.set(cell, mode == MOVE_EMPTY);
        m_blocked.set(cell, mode == MOVE_BLOCKED);
    }
    // The changes of mode a sweep makes, each from the one mode it can
    // come from, so only the cell set that changes is written: an empty
    // cell is filled or found dead, a cell that held a piece is emptied.
    void fillEmptyCell(int cell) {
        m_vMode[static_cast<size_t>(cell)] = MOVE_FILLED;
        m_empty.remove(cell);
    }
    void blockEmptyCell(int cell) {
        m_vMode[static_cast<size_t>(cell)] = MOVE_BLOCKED;
        m_empty.remove(cell);
        m_blocked.add(cell);
    }
    void emptyHeldCell(int cell) {
        m_vMode[static_cast<size_t>(cell)] = MOVE_EMPTY;
        m_empty.add(cell);
    }
    // The first empty cell at or after `from`, -1 when none.
    int nextEmpty(int from) const { return m_empty.next(from); }

    // One bit per cell of the board.
    struct CellSet {
        uint64_t words[4] = {0, 0, 0, 0};
        void clear() { words[0] = words[1] = words[2] = words[3] = 0; }
        void add(int cell) { words[cell >> 6] |= uint64_t{1} << (cell & 63); }
        void remove(int cell) { words[cell >> 6] &= ~(uint64_t{1} << (cell & 63)); }
        bool has(int cell) const { return ((words[cell >> 6] >> (cell & 63)) & 1u) != 0; }
        bool empty() const { return (words[0] | words[1] | words[2] | words[3]) == 0; }
        void set(int cell, bool on) {
            const uint64_t bit = uint64_t{1} << (cell & 63);
            words[cell >> 6] = on ? words[cell >> 6] | bit : words[cell >> 6] & ~bit;
        }
        // The first cell of the set at or after `from`, -1 when none.
        int next(int from) const {
            if (from >= s_nMaxCells) {
                return -1;
            }
            int word = from >> 6;
            uint64_t bits = words[word] & (~uint64_t{0} << (from & 63));
            while (bits == 0) {
                if (++word >= 4) {
                    return -1;
                }
                bits = words[word];
            }
            return word * 64 + __builtin_ctzll(bits);
        }
        bool operator==(const CellSet& other) const {
            return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
                   words[3] == other.words[3];
        }
    };

    int m_nCols = 0;
    int m_nRows = 0;
    int m_nCells = 0;
    // The per-cell tables are held in place, sized for the largest board:
    // the sweeps index them by cell, and a table in the object is addressed
    // without first loading where its storage is.
    template <typename T, size_t N = s_nMaxCells>
    using Table = std::array<T, N>;
    // Per cell: terrain, entries and the feeders they name.
    Table<uint8_t> m_vKind{};
    Table<uint8_t, 3 * s_nMaxCells> m_vDirs{};  // three per cell
    // The kind and the three directions as the cell stores them, side by
    // side: one comparison tells whether a cell's terrain changed.
    Table<uint32_t> m_vTerrainBytes{};
    Table<uint8_t> m_vPortal{};
    Table<int16_t> m_vMainFeeder{};                   // or s_nOffBoard, s_nNoEntry
    Table<int16_t, 2 * s_nMaxCells> m_vSideFeeder{};  // two per cell
    // The position of the cell and where its main and side entries take
    // their pieces from (off the board for a source beyond the edge).
    struct Position {
        int16_t x;
        int16_t y;
    };
    Table<Position> m_vPosition{};
    Table<Position, 3 * s_nMaxCells> m_vFeederPosition{};  // main, first side, second side
    // The cells that are the side feeder of some cell.
    CellSet m_sideFeeders;
    Table<uint8_t> m_vResetMode{};  // the move mode at the start
    // The claims on each cell, by the claiming cell's board order.
    Table<uint16_t, s_nMaxCells + 1> m_vClaimStart{};  // m_nCells + 1 entries used
    Table<uint16_t> m_vClaimFill{};
    Table<Claim, 3 * s_nMaxCells> m_vClaims{};
    // The feeders and claims were worked out for the loaded terrain.
    bool m_bLinked = false;
    // Per cell: drop-pass state.
    Table<uint8_t> m_vMode{};
    Table<uint8_t> m_vPull{};
    Table<uint8_t> m_vFeed{};
    // The cells that took a piece in this pass.
    CellSet m_taken;
    // Every pull mask is kept in this pass.
    bool m_bAllMasks = true;
    // Records of `drops` written in this computation, from the first one.
    size_t m_nRecords = 0;
    // Per cell, the record whose path ends there, -1 none, and that path's
    // arrival time (the record's getDelaySteps(-1)).
    Table<int> m_vRecordAt{};
    Table<int> m_vArrivalAt{};
    // The empty and the blocked cells, now and at the start.
    CellSet m_empty;
    CellSet m_blocked;
    CellSet m_resetEmpty;
    CellSet m_resetBlocked;
    // The feed states last worked out, for the blocked cells they were
    // worked out with.
    Table<uint8_t> m_vFeedKnown{};
    CellSet m_feedBlocked;
    bool m_bFeedKnown = false;
    bool m_bFilled = false;
    bool m_bWaiting = false;
    bool m_bDrewChance = false;
};
