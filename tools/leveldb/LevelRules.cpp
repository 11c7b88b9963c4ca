/*
 * Checks one level row against the rules of the board and returns a message for each fault found.
 * Small helpers state which piece types, special bytes and goal sub-types go together; the Checker
 * applies them to a grid of cells decoded from the map, data and dir columns. Key and description
 * come first, as they need no board. The row checker then decides whether the per-cell columns
 * fit, and if they do, the grid is filled and the remaining columns are checked against it.
 * Messages gather in one shared list, so a run does not stop at the first fault.
 */
#include "LevelRules.h"

#include <climits>
#include <set>
#include <utility>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"

namespace leveldb {

namespace {

using Pos = std::pair<int, int>;

// A random piece as a level row writes it (the parser keeps its low byte, ITEM_RANDOM).
constexpr int kRowRandom = -1;

// The colour codes must stay one unbroken range, since just the two ends are compared.
bool isColour(int type) { return type >= ITEM_COLOUR_FIRST && type <= ITEM_COLOUR_LAST; }

// Types that may stand in the dropRule, keepGoal and rate lists. The first test spans the codes
// from the first colour to the three-hit block, so a new code put between them is accepted as
// dealt at once.
bool isDealtType(int type) {
    return (type >= ITEM_COLOUR_FIRST && type <= ITEM_BLOCK_THREE_HITS) || type == ITEM_COLLECTABLE ||
           type == ITEM_COUNTDOWN || type == ITEM_COVER_THROWER || type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS;
}

// The data column may also leave a cell empty or ask for a random piece; the lists of dealt pieces
// may not.
bool isBoardType(int type) { return type == kRowRandom || type == ITEM_EMPTY || isDealtType(type); }

bool isSkyType(int type) { return type == SKY_COVER || type == SKY_LOCK; }

// Goals may also name covers, locks, ground and hidden targets, which stand in the map and stealth
// columns and not among the pieces.
bool isGoalType(int type) {
    return isDealtType(type) || isSkyType(type) || type == GROUND_TILE || type == ITEM_HIDDEN_TARGET;
}

// A removed piece counts for a goal whose sub-type is its special byte less one (not below
// 0). Obstacles leave with the hits they took, so their goals name that count less one.
bool goalSubTypeFits(int type, int sub) {
    // A special byte of 2 gives sub-type 1, while 0 and 1 both give 0, so the highest sub-type is
    // one below the highest special kind.
    if (isColour(type)) return sub >= 0 && sub <= SPECIAL_DIAGONAL - 1;
    if (type == ITEM_BLOCK_TWO_HITS) return sub == 1;
    if (type == ITEM_BLOCK_THREE_HITS || type == ITEM_COVER_THROWER) return sub == 2;
    // The special byte of these pieces ends at 255, so one less gives 254.
    if (type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS) return sub >= 0 && sub <= 254;
    return sub == 0;
}

// The special byte a piece of this type may carry: a jewel's special kind, an obstacle's
// hits taken, the rounds of a count-down piece, the moves or seconds a piece adds.
bool specialFits(int type, int special) {
    if (isColour(type)) return special >= SPECIAL_PLAIN && special <= SPECIAL_DIAGONAL;
    if (type == ITEM_BLOCK_TWO_HITS) return special == 0 || special == 1;
    if (type == ITEM_BLOCK_THREE_HITS || type == ITEM_COVER_THROWER) return special >= 0 && special <= 2;
    if (type == ITEM_COUNTDOWN || type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS) {
        return special >= 1 && special <= 255;
    }
    return special == 0;
}

// The neighbour of (x, y) a drop digit names, as the board steps the direction code it
// holds for the digit; false for 0 and anything but a digit.
bool digitNeighbour(int x, int y, int digit, Pos* neighbour) {
    if (digit < DIGIT_UP_LEFT || digit > DIGIT_DOWN_RIGHT) {
        return false;
    }
    // The step changes x and y in place; they are this function's own copies, so the caller's
    // position stays as it was.
    GameModel_Chessboard::getNextCellPos(x, y, GameModel_Chessboard::translateDirDigit(digit));
    *neighbour = Pos(x, y);
    return true;
}

// One board cell decoded from its nine numbers in map, data and dir. dir[0] is the main direction.
// dir[1] and dir[2] are extra directions in an ordinary cell but the partner's x and y when dir[0]
// is a portal code, so code that reads them must ask portal() first.
struct Cell {
    int terrain = TERRAIN_PLAYABLE, ground = 0, sky = LAYER_NONE, skyLevel = 0;
    int type = ITEM_EMPTY, special = SPECIAL_PLAIN;
    int dir[3] = {DIGIT_NONE, DIGIT_NONE, DIGIT_NONE};
    int groundType() const { return terrain == GROUND_TILE ? GROUND_TILE : LAYER_NONE; }
    // Ground is a playable cell with something on it to clear, so both terrain codes count.
    bool playable() const { return terrain == TERRAIN_PLAYABLE || terrain == GROUND_TILE; }
    bool birthplace() const { return terrain == TERRAIN_BIRTHPLACE; }
    bool hole() const { return terrain == TERRAIN_HOLE; }
    bool portal() const { return GameModel_Chessboard::isPortalCode(dir[0]); }
};

// Runs the rules for one record. m_side is 0 and m_cells empty until the per-cell columns are
// known to fit; until then inside() refuses every position. The record is held by reference and
// must outlive the checker.
class Checker {
public:
    Checker(const LevelRecord& level, LevelRules::Kind kind) : m_level(level), m_kind(kind) {}

    std::vector<std::string> run() {
        checkKey();
        checkDescription();
        // The rules the board itself needs: side, per-cell columns, portal partners, main
        // directions that end.
        const std::vector<std::vector<int>> columns(m_level.columns.begin(), m_level.columns.end());
        const GameModel_LevelRowChecker row(columns, GameModel_LevelRowChecker::Reading::AsWritten);
        for (const GameModel_LevelRowChecker::Fault& fault : row.faults()) {
            m_errors.push_back(prefix() + fault.text());
            // A fault in the dir column is remembered here, so that checkDirections later leaves
            // out the feeding search.
            m_directionsSound = m_directionsSound && fault.column != LevelColumns::Dir;
        }
        // The checks from here on index the per-cell columns and the grid without testing sizes,
        // so a row whose columns do not fit gets just the key, description and row checker
        // messages. m_side must be set before readCells, and readCells must run before the checks
        // that look up cells.
        if (row.cellsFit()) {
            m_side = row.side();
            readCells();
            checkCells();
            checkDirections();
            checkRate();
            checkStealth();
            checkTargets();
            checkDrops();
            checkDropRule();
            checkKeepGoal();
            checkGoal();
        }
        return m_errors;
    }

private:
    const std::vector<int>& col(int index) const { return m_level.column(index); }

    std::string prefix() const { return "level " + std::to_string(m_level.key) + ": "; }

    // A negative column means the message concerns the key, and no column name is added.
    void fail(int column, const std::string& message) {
        std::string text = prefix();
        if (column >= 0) {
            text += std::string(LevelColumns::name(column)) + ": ";
        }
        m_errors.push_back(text + message);
    }

    static std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_side && y < m_side; }
    // Stored row by row and not bounds-checked: on a side of 9, (2, 3) is index 2 + 3 * 9 = 29.
    // Positions that come from the row's own values must pass inside() first.
    const Cell& cell(int x, int y) const { return m_cells[static_cast<size_t>(x + y * m_side)]; }
    bool playableAt(int x, int y) const { return inside(x, y) && cell(x, y).playable(); }
    // A position pieces enter from: outside the board or a birthplace.
    bool sourceAt(int x, int y) const { return !inside(x, y) || cell(x, y).birthplace(); }

    bool groupsOf(int column, size_t size) {
        // An empty list passes, as 0 is a multiple of any size; the checks for which empty is
        // wrong test that themselves.
        if (col(column).size() % size != 0) {
            fail(column,
                 "has " + std::to_string(col(column).size()) + " values, not whole groups of " + std::to_string(size));
            return false;
        }
        return true;
    }

    // Dream key 1205 is scene 12, level 5. The smallest is 101, scene 1 level 1, and 200 is
    // refused because its last two digits give level 0.
    void checkKey() {
        const int key = m_level.key;
        if (m_kind == LevelRules::Kind::Map) {
            if (key < 1 || key > 65535) {
                fail(-1, "mapID must be a level number from 1 to 65535");
            }
        } else if (key < 101 || key % 100 == 0) {
            fail(-1, "mapID must be a dream key: scene and level as \"%d%02d\", level 1 to 99");
        }
    }

    void checkDescription() {
        const std::vector<int>& d = col(LevelColumns::Description);
        if (d.size() != 6) {
            fail(LevelColumns::Description,
                 "needs 6 values (unused, side, moves, star 1, star 2, star 3), has " + std::to_string(d.size()));
        }
        if (d.size() != 6) {
            return;
        }
        if (m_kind == LevelRules::Kind::Map && (d[2] < 1 || d[2] > 65535)) {
            fail(LevelColumns::Description, "moves must be 1 to 65535");
        }
        if (m_kind == LevelRules::Kind::Dream && d[2] != 0) {
            fail(LevelColumns::Description, "a dream level gives 0 moves: its moves come from the dream configuration");
        }
        // The order is tested first, so the second test can count on a positive star 1. That test
        // subtracts from INT_MAX because adding to star 3 could itself overflow: with star 1 at
        // 1000, star 3 may be at most INT_MAX - 500.
        if (!(d[3] > 0 && d[3] < d[4] && d[4] < d[5])) {
            fail(LevelColumns::Description, "star scores must rise: 0 < star 1 < star 2 < star 3");
        } else if (d[5] > INT_MAX - d[3] / 2) {
            fail(LevelColumns::Description, "the full-bar score (star 3 + star 1 / 2) overflows");
        }
    }

    // Only once the per-cell columns fit the board.
    void readCells() {
        const size_t count = static_cast<size_t>(m_side * m_side);
        m_cells.resize(count);
        // Cell 5 takes map[20] to map[23], data[10] and data[11], and dir[15] to dir[17]. The
        // sizes were settled by cellsFit() in run().
        for (size_t i = 0; i < count; ++i) {
            Cell& c = m_cells[i];
            const std::vector<int>& map = col(LevelColumns::Map);
            const std::vector<int>& data = col(LevelColumns::Data);
            const std::vector<int>& dir = col(LevelColumns::Dir);
            c.terrain = map[4 * i];
            c.ground = map[4 * i + 1];
            c.sky = map[4 * i + 2];
            c.skyLevel = map[4 * i + 3];
            c.type = data[2 * i];
            c.special = data[2 * i + 1];
            for (size_t k = 0; k < 3; ++k) {
                c.dir[k] = dir[3 * i + k];
            }
        }
    }

    void checkCells() {
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const Cell& c = cell(x, y);
                if (c.terrain != TERRAIN_PLAYABLE && c.terrain != TERRAIN_HOLE && c.terrain != TERRAIN_BIRTHPLACE &&
                    c.terrain != GROUND_TILE) {
                    fail(LevelColumns::Map, at(x, y) + " terrain " + std::to_string(c.terrain) +
                                                " is not 0, 1 (hole), 2 (birthplace) or 16 (ground)");
                }
                if (c.terrain == GROUND_TILE ? (c.ground != 0 && c.ground != 1) : c.ground != 0) {
                    fail(LevelColumns::Map, at(x, y) +
                                                " ground count must be 0 (two hits) or 1 (one hit) "
                                                "on a ground cell and 0 elsewhere");
                }
                if ((c.sky != LAYER_NONE && !isSkyType(c.sky)) || c.skyLevel != 0) {
                    fail(LevelColumns::Map, at(x, y) + " cover must be 0, 11 or 13 with level 0");
                }
                // Holes and birthplaces must be blank in both map and data; the piece test is for
                // playable cells. An unknown terrain code also lands in this branch, as playable()
                // is false for it.
                if (!c.playable()) {
                    if (c.sky != LAYER_NONE) {
                        fail(LevelColumns::Map, at(x, y) + " a hole or birthplace has no cover");
                    }
                    if (c.type != ITEM_EMPTY || c.special != SPECIAL_PLAIN) {
                        fail(LevelColumns::Data, at(x, y) + " a hole or birthplace holds no piece");
                    }
                } else if (!isBoardType(c.type) || !specialFits(c.type, c.special)) {
                    fail(LevelColumns::Data, at(x, y) + " piece " + std::to_string(c.type) + "," +
                                                 std::to_string(c.special) + " does not exist");
                }
            }
        }
    }

    // The position a cell takes its pieces from through its main direction, as the board
    // holds its digit.
    static bool mainFeeder(const Cell& c, int x, int y, Pos* feeder) {
        int fx = 0, fy = 0;
        // dir[1] and dir[2] go along because in a portal they hold the partner's position and not
        // digits.
        if (!GameModel_Chessboard::getMainFeederPos(x, y, GameModel_Chessboard::translateDirDigit(c.dir[0]), c.dir[1],
                                                    c.dir[2], fx, fy)) {
            return false;
        }
        *feeder = Pos(fx, fy);
        return true;
    }

    void checkDirections() {
        // Lets the end of the method tell whether it added errors itself; map or data errors found
        // earlier do not hold back the feeding search.
        const size_t errorsBefore = m_errors.size();
        std::set<Pos> entrances;
        std::set<Pos> exits;
        // Portal cells are collected in a pass of their own, so that a partner that is itself a
        // portal is found even when it comes later in the scan.
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                if (cell(x, y).portal()) {
                    exits.insert(Pos(x, y));
                }
            }
        }
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const Cell& c = cell(x, y);
                const bool portal = c.portal();
                const auto digit = [](int value) { return value >= DIGIT_NONE && value <= DIGIT_DOWN_RIGHT; };
                // A portal's second and third values are coordinates, which may be larger than 8,
                // so the digit test is skipped for it.
                const bool codesExist = portal || (digit(c.dir[0]) && digit(c.dir[1]) && digit(c.dir[2]));
                if (!codesExist) {
                    fail(LevelColumns::Dir, at(x, y) +
                                                " directions must be digits 0 to 8, or a portal "
                                                "code 20, 40, 50 or 70 with its partner");
                    continue;
                }
                // Digits in a hole or birthplace are accepted but play no part in the later
                // checks, since nothing is fed to such a cell.
                if (!c.playable()) {
                    if (portal) {
                        fail(LevelColumns::Dir, at(x, y) + " a hole or birthplace cannot be a portal");
                    }
                    continue;
                }
                if (c.dir[0] == DIGIT_NONE) {
                    fail(LevelColumns::Dir, at(x, y) + " has no main direction: it is never refilled");
                }
                if (!portal) {
                    continue;
                }
                // A partner off the board, the portal itself or a hole is refused by the board's
                // own rules.
                const Pos partner(c.dir[1], c.dir[2]);
                if (!inside(partner.first, partner.second) || partner == Pos(x, y)) {
                    continue;
                }
                // insert() reports false when the partner is already in the set, so two portals
                // sharing one partner are caught at the second. The exits test keeps a portal from
                // drawing on another portal.
                if (exits.count(partner) != 0 || !entrances.insert(partner).second) {
                    fail(LevelColumns::Dir, at(x, y) + " portal partner " + at(partner.first, partner.second) +
                                                " already belongs to another portal");
                }
            }
        }
        // With a broken direction in the chain, the search would also blame the cells further
        // along it, so it waits until the directions themselves are in order.
        if (m_errors.size() == errorsBefore && m_directionsSound) {
            checkFeeding();
        }
    }

    // Every playable cell must get pieces again once emptied: main or extra feeders must
    // lead to a source (that main directions do not loop is the board's own rule).
    void checkFeeding() {
        const size_t count = m_cells.size();
        std::vector<bool> fed(count, false);
        // A hole is neither a source nor playable, so it feeds nothing. Marks set earlier in the
        // same sweep already count.
        auto feeds = [&](int fx, int fy) {
            return sourceAt(fx, fy) || (playableAt(fx, fy) && fed[static_cast<size_t>(fx + fy * m_side)]);
        };
        // Sweeps the board until a sweep marks nothing new; marks are never taken back, so this
        // ends. A chain that runs against the scan order gains one cell a sweep: on a side of 3,
        // if (0, 0) draws from (0, 1), that from (0, 2) and that from outside, the first sweep
        // marks (0, 2), the second (0, 1) and the third (0, 0). If the other cells are done by
        // then, a fourth sweep finds no change and stops.
        for (bool changed = true; changed;) {
            changed = false;
            for (int y = 0; y < m_side; ++y) {
                for (int x = 0; x < m_side; ++x) {
                    const size_t i = static_cast<size_t>(x + y * m_side);
                    const Cell& c = m_cells[i];
                    Pos feeder;
                    // A cell without a main feeder is left unmarked, whatever its extra directions
                    // name.
                    if (fed[i] || !c.playable() || !mainFeeder(c, x, y, &feeder)) {
                        continue;
                    }
                    bool ok = feeds(feeder.first, feeder.second);
                    // Extra directions are tried when the main one has not led to a source yet,
                    // and not at all for portals, whose dir[1] and dir[2] are coordinates.
                    for (int k = 1; k < 3 && !ok && !c.portal(); ++k) {
                        Pos side;
                        ok = digitNeighbour(x, y, c.dir[k], &side) && feeds(side.first, side.second);
                    }
                    if (ok) {
                        fed[i] = true;
                        changed = true;
                    }
                }
            }
        }
        // A cell is still unmarked when none of its feeders was a source or a marked cell in the
        // last sweep.
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const size_t i = static_cast<size_t>(x + y * m_side);
                if (m_cells[i].playable() && m_cells[i].dir[0] != DIGIT_NONE && !fed[i]) {
                    fail(LevelColumns::Dir, at(x, y) + " is fed by no chain of cells from a source");
                }
            }
        }
    }

    // The test is passed as a plain function, so that hasType and hasSky share the loop; both
    // leave out cells that are not playable.
    int countCells(bool (*test)(const Cell&, int), int value) const {
        int n = 0;
        for (const Cell& c : m_cells) {
            n += test(c, value) ? 1 : 0;
        }
        return n;
    }
    static bool hasType(const Cell& c, int type) { return c.playable() && c.type == type; }
    static bool hasSky(const Cell& c, int sky) { return c.playable() && c.sky == sky; }

    bool inList(int column, size_t group, int type) const {
        const std::vector<int>& v = col(column);
        // Stops before an incomplete last group, because checkTargets comes here before the
        // lengths of dropRule and keepGoal are checked. With groups of 2, the list 1, 0, 12 is
        // compared at 1 but not at 12.
        for (size_t i = 0; i + group <= v.size(); i += group) {
            if (v[i] == type) {
                return true;
            }
        }
        return false;
    }
    // Pieces of this type can enter the board during play.
    bool dealt(int type) const {
        // Compares the first value of a group, the piece type; an entry with any special value is
        // a match.
        return inList(LevelColumns::DropRule, 2, type) || inList(LevelColumns::KeepGoal, 3, type) ||
               inList(LevelColumns::Rate, 3, type);
    }
    bool anywhere(int type) const { return dealt(type) || countCells(hasType, type) > 0; }

    void checkRate() {
        const int column = LevelColumns::Rate;
        const std::vector<int>& v = col(column);
        if (v.empty()) {
            fail(column, "is empty: new pieces need weights");
            return;
        }
        if (!groupsOf(column, 3)) {
            return;
        }
        std::set<int> colours;
        for (size_t i = 0; i < v.size(); i += 3) {
            // An entry is type, special byte and weight. A refused entry does not count towards
            // the colours below.
            if (!isDealtType(v[i]) || !specialFits(v[i], v[i + 1]) || v[i + 2] < 1 || v[i + 2] > 255) {
                fail(column, "entry " + LevelColumns::join({v[i], v[i + 1], v[i + 2]}) +
                                 " needs a piece that exists and a weight of 1 to 255");
            } else if (isColour(v[i])) {
                colours.insert(v[i]);
            }
        }
        // The colours are kept in a set, so plain and special entries of one colour count once.
        if (colours.size() < 3) {
            fail(column, "needs at least three jewel colours for a board without ready runs");
        }
        const int random = countCells(hasType, kRowRandom);
        const int entries = static_cast<int>(v.size() / 3);
        // Half is rounded down. With 2 entries, 10 random cells pass (2 * 5 = 10), but 11 do not,
        // as 2 * 5 is still 10; 3 entries would have room for 15. A single random cell is refused
        // for any list, because half of 1 is 0.
        if (random == 1 || (random > 0 && entries * (random / 2) < random)) {
            fail(column, std::to_string(entries) + " entries cannot fill " + std::to_string(random) +
                             " random cells when each entry is capped at half of them");
        }
    }

    void checkStealth() {
        const int column = LevelColumns::Stealth;
        if (!groupsOf(column, 5)) {
            return;
        }
        const std::vector<int>& v = col(column);
        std::set<Pos> covered;
        // A target is type, x, y, width and height.
        for (size_t i = 0; i < v.size(); i += 5) {
            const int type = v[i], x0 = v[i + 1], y0 = v[i + 2], w = v[i + 3], h = v[i + 4];
            const std::string name = "target at " + at(x0, y0);
            if (type != ITEM_HIDDEN_TARGET) {
                fail(column, name + " must be of type 18");
            }
            // The last cell is start plus size less one: on a side of 9, x 7 with width 2 ends at
            // 8 and fits, while width 3 ends at 9 and does not. A bad rectangle is skipped because
            // the loops below look up its cells without a bounds test.
            if (w < 1 || h < 1 || !inside(x0, y0) || !inside(x0 + w - 1, y0 + h - 1)) {
                fail(column, name + " must be a rectangle inside the board");
                continue;
            }
            for (int x = x0; x < x0 + w; ++x) {
                for (int y = y0; y < y0 + h; ++y) {
                    if (cell(x, y).groundType() != GROUND_TILE) {
                        fail(column, name + " covers " + at(x, y) + ", which has no ground to hide it");
                        // Ends the whole check and not just this target, so later targets are not
                        // looked at until this one is right.
                        return;
                    }
                    // The set holds the cells of the targets so far. A target cannot collide with
                    // itself, since the loops visit each of its cells once.
                    if (!covered.insert(Pos(x, y)).second) {
                        fail(column, name + " overlaps another target at " + at(x, y));
                        return;
                    }
                }
            }
        }
    }

    void checkTargets() {
        const int column = LevelColumns::STarget;
        if (!groupsOf(column, 2)) {
            return;
        }
        const std::vector<int>& v = col(column);
        std::set<Pos> seen;
        for (size_t i = 0; i < v.size(); i += 2) {
            if (!playableAt(v[i], v[i + 1])) {
                fail(column, "exit " + at(v[i], v[i + 1]) + " must be a playable cell of the board");
            } else if (!seen.insert(Pos(v[i], v[i + 1])).second) {
                fail(column, "exit " + at(v[i], v[i + 1]) + " is given twice");
            }
        }
        // Exits and collectable pieces need each other, so either without the other is an error. A
        // piece that is merely dealt counts as much as one on the board.
        const bool goalPieces = anywhere(ITEM_COLLECTABLE);
        if (v.empty() && goalPieces) {
            fail(column, "is empty, yet type-12 pieces are on the board or dealt: they could never leave");
        }
        if (!v.empty() && !goalPieces) {
            fail(column, "exit cells without any type-12 piece on the board or dealt");
        }
    }

    // An sDrop position feeds some playable cell through a main or extra direction.
    bool feedsSomeCell(int px, int py) const {
        // Searches from the receiving side: the position counts when a playable cell has a digit
        // that names it, as digits tell where a cell's pieces come from. Portals are passed over
        // because they draw on their partner and their other two values are no digits.
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                const Cell& c = cell(x, y);
                if (!c.playable() || c.portal()) {
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    Pos fed;
                    if (digitNeighbour(x, y, c.dir[k], &fed) && fed == Pos(px, py)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    void checkDrops() {
        const int column = LevelColumns::SDrop;
        if (!groupsOf(column, 2)) {
            return;
        }
        const std::vector<int>& v = col(column);
        std::set<Pos> seen;
        for (size_t i = 0; i < v.size(); i += 2) {
            const int x = v[i], y = v[i + 1];
            const std::string name = "entry " + at(x, y);
            // On a side of 9, (4, 9) is one step past the top edge and passes this test, while (4,
            // 10) and (-1, 4) do not. The order of the tests matters: an entry is remembered for
            // the duplicate test after it has passed the others, so a bad entry given twice gets
            // its own message both times.
            if (x < 0 || y < 0 || x > m_side || y > m_side) {
                fail(column, name + " must lie on the board or one step past its right or top edge");
            } else if (inside(x, y) && !cell(x, y).birthplace()) {
                fail(column, name + " on the board must be a birthplace");
            } else if (!feedsSomeCell(x, y)) {
                fail(column, name + " feeds no cell: no piece ever enters there");
            } else if (!seen.insert(Pos(x, y)).second) {
                fail(column, name + " is given twice");
            }
        }
        // True when exactly one of the two lists is empty.
        if (v.empty() != col(LevelColumns::KeepGoal).empty()) {
            fail(column, "keepGoal pieces enter only at sDrop entries: give both or neither");
        }
    }

    void checkDropRule() {
        const int column = LevelColumns::DropRule;
        if (!groupsOf(column, 2)) {
            return;
        }
        const std::vector<int>& v = col(column);
        for (size_t i = 0; i < v.size(); i += 2) {
            // A pair is type and special byte. An empty list is allowed, as the loop then does
            // nothing.
            if (!isDealtType(v[i]) || !specialFits(v[i], v[i + 1])) {
                fail(column, "pair " + LevelColumns::join({v[i], v[i + 1]}) + " is no piece that can be dealt");
            }
        }
    }

    void checkKeepGoal() {
        const int column = LevelColumns::KeepGoal;
        if (!groupsOf(column, 3)) {
            return;
        }
        const std::vector<int>& v = col(column);
        for (size_t i = 0; i < v.size(); i += 3) {
            // Same layout as a rate entry, but the third value is a count of pieces and not a
            // weight.
            if (!isDealtType(v[i]) || !specialFits(v[i], v[i + 1]) || v[i + 2] < 1 || v[i + 2] > 255) {
                fail(column, "entry " + LevelColumns::join({v[i], v[i + 1], v[i + 2]}) +
                                 " needs a piece that can be dealt and a count of 1 to 255");
            }
        }
    }

    void checkGoal() {
        const int column = LevelColumns::Goal;
        const std::vector<int>& v = col(column);
        // The length alone decides the kind of goal: one value is a score goal, groups of three
        // are item goals of type, sub-type and count.
        if (v.size() == 1) {
            // INT_MIN has no positive counterpart in 32 bits, so it cannot stand for a target by
            // its absolute value.
            if (v[0] == 0 || v[0] == INT_MIN) {
                fail(column, "a score goal must be a score other than 0 (its absolute value is the target)");
            }
            if (m_kind == LevelRules::Kind::Dream) {
                // The dream top bar shows no score, its scene grows with the item goals and the
                // dream goal intro describes the first item goal.
                fail(column, "a dream level needs item goals: the dream screens show no score goal");
            }
            return;
        }
        if (v.empty()) {
            fail(column, "is empty: the level would be won at once");
            return;
        }
        if (!groupsOf(column, 3)) {
            return;
        }
        // Pos serves here as a pair of type and sub-type, not as a position.
        std::set<Pos> kinds;
        for (size_t i = 0; i < v.size(); i += 3) {
            const int type = v[i], sub = v[i + 1], target = v[i + 2];
            const std::string name = "item goal " + LevelColumns::join({type, sub, target});
            if (!isGoalType(type) || target < 1 || target > 65535) {
                fail(column, name + " needs a goal type that exists and a count of 1 to 65535");
                continue;
            }
            if (!goalSubTypeFits(type, sub)) {
                fail(column, name + ": no removed piece of that type ever carries this sub-type");
                continue;
            }
            if (!kinds.insert(Pos(type, sub)).second) {
                fail(column, name + " repeats an earlier goal, which would take every piece");
                continue;
            }
            checkGoalReachable(name, type, sub, target, i == 0);
            // v[0] is the type of the first goal, so that goal decides for the whole list, itself
            // included.
            const bool grows = GameModel_Chessboard::shoudldItemGoalChangingAfterDrop(v[0]);
            if (grows && type >= ITEM_COLOUR_FIRST && type <= ITEM_COLOUR_PIECE) {
                fail(column, name +
                                 " follows a goal that grows: it would be raised to every such "
                                 "jewel on the board at each round end");
            } else if (grows && type != GROUND_TILE && type != ITEM_HIDDEN_TARGET) {
                // The whole type is counted, whatever the sub-type. With 8 on the board a goal of
                // 5 is refused, while 8 or more passes.
                const int standing = isSkyType(type) ? countCells(hasSky, type) : countCells(hasType, type);
                if (standing > target) {
                    fail(column, name + " is raised to the " + std::to_string(standing) +
                                     " on the board at the first round end: give that count");
                }
            }
        }
    }

    int countLeaving(int type, int sub) const {
        int n = 0;
        for (const Cell& c : m_cells) {
            // The same step goalSubTypeFits relies on: a special byte of 5 leaves as sub-type 4,
            // and 0 or 1 leaves as 0.
            const int left = c.special > 0 ? c.special - 1 : 0;
            n += (c.playable() && c.type == type && left == sub) ? 1 : 0;
        }
        return n;
    }

    void checkGoalReachable(const std::string& name, int type, int sub, int target, bool first) {
        const int column = LevelColumns::Goal;
        int available = -1;  // -1: pieces of the type keep coming
        if (type == ITEM_COLLECTABLE) {
            // The limit is the number of exit cells, however many pieces are on the board or
            // dealt.
            available = static_cast<int>(col(LevelColumns::STarget).size() / 2);
        } else if (type == ITEM_HIDDEN_TARGET) {
            available = static_cast<int>(col(LevelColumns::Stealth).size() / 5);
            if (!first) {
                fail(column, name + ": hidden targets count only for the first item goal");
            }
        } else if (type == GROUND_TILE) {
            available = 0;
            for (const Cell& c : m_cells) {
                // A ground value of 0 stands for two hits and 1 for one: three cells of 0 and one
                // of 1 allow a goal of up to 3 * 2 + 1 = 7.
                available += c.groundType() == GROUND_TILE ? 2 - c.ground : 0;
            }
        } else if (type == SKY_LOCK) {
            available = countCells(hasSky, SKY_LOCK);
        } else if (type == SKY_COVER) {
            // A cover thrower on the board or among the dealt pieces lifts the limit; without one,
            // the covers already on the board are the whole supply.
            if (!anywhere(ITEM_COVER_THROWER)) {
                available = countCells(hasSky, SKY_COVER);
            }
        } else if (type == ITEM_COLOUR_PIECE || type == ITEM_SPREADER) {
            // Colour pieces have no limit here. Spreaders have none either as long as one is on
            // the board or dealt; without one the supply is 0.
            available = (type == ITEM_SPREADER && !anywhere(ITEM_SPREADER)) ? 0 : -1;
        } else if (!dealt(type)) {
            // Pieces that add moves or seconds are counted by sub-type, because their special byte
            // sets it; the other types are counted whole.
            available = (type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS) ? countLeaving(type, sub)
                                                                             : countCells(hasType, type);
        }
        // An available count of 0 is a real limit and refuses the goal, while -1 skips the test.
        if (available >= 0 && target > available) {
            fail(column, name + " asks for more than the level holds (" + std::to_string(available) + ")");
        }
    }

    const LevelRecord& m_level;
    LevelRules::Kind m_kind;
    int m_side = 0;
    // No direction rule of the board's own is broken.
    bool m_directionsSound = true;
    std::vector<Cell> m_cells;
    // Filled in the order the checks run; still empty at the end when no rule is broken.
    std::vector<std::string> m_errors;
};

}  // namespace

// The temporary Checker serves a single run; a second run on the same object would add its
// messages again.
std::vector<std::string> LevelRules::check(const LevelRecord& level, Kind kind) { return Checker(level, kind).run(); }

}  // namespace leveldb
