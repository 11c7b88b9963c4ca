// Level rows: one row of a level database read into the board once
// GameModel_LevelRowChecker accepts it, and the eleven column parsers.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <memory>

#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_LevelRowChecker.h"
#include "Vesk/Vesk_DB.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

using Row = GameModel_LevelRowChecker;

// Goes through unsigned, so a negative value wraps in a defined way: -1 becomes 255 and 256
// becomes 0.
uint8_t low8(int value) { return static_cast<uint8_t>(static_cast<unsigned>(value) & 0xffu); }
// Keeps the value modulo 65536, so 70000 would be stored as 4464.
uint16_t low16(int value) { return static_cast<uint16_t>(static_cast<unsigned>(value) & 0xffffu); }

// A key is a decimal number: it goes into the selection as it is.
bool isDecimalKey(const std::string& key) {
    // An optional minus sign is stepped over, then one to ten digits must follow. An empty key and
    // a lone "-" both fail the size test below. Only the length is limited, not the number's
    // value.
    const size_t start = (!key.empty() && key[0] == '-') ? 1 : 0;
    if (key.size() <= start || key.size() > start + 10) {
        return false;
    }
    for (size_t i = start; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return false;
        }
    }
    return true;
}

// Replaces `out` by the low bytes of every complete (type, special, n)
// triple whose type and n are not 0 (keepGoal counts, Rate weights).
void appendTriples(const std::vector<int>& values, std::vector<uint8_t>& out) {
    // The old content goes even when `values` is empty. The loop steps by whole triples, so one or
    // two trailing values are ignored; 3,0,5,0,0,4 leaves just 3,0,5 because the second triple has
    // type 0.
    out.clear();
    for (size_t i = 0; i + 3 <= values.size(); i += 3) {
        if (values[i] != ITEM_EMPTY && values[i + 2] != 0) {
            out.push_back(low8(values[i]));
            out.push_back(low8(values[i + 1]));
            out.push_back(low8(values[i + 2]));
        }
    }
}

}  // namespace

std::vector<int> GameModel_Chessboard::splitLevelColumn(const std::string& text) {
    std::vector<int> values;
    Vesk_Helper::string_splitIntNoEmptyTail(text, values, ",");
    return values;
}

// Maps a direction digit of the level data to the board's DIR code by table lookup; digit 2, for
// example, gives DIR_UP. A number outside the digit range, 0 included, comes back as its low byte
// without translation.
uint8_t GameModel_Chessboard::translateDirDigit(int digit) {
    // Keypad picture with y + 1 on top: 1 2 3 above, 4 and 5 beside, 6 7 8 below.
    static const uint8_t s_codes[9] = {DIR_NONE,  DIR_UP_LEFT,   DIR_UP,   DIR_UP_RIGHT,  DIR_LEFT,
                                       DIR_RIGHT, DIR_DOWN_LEFT, DIR_DOWN, DIR_DOWN_RIGHT};
    if (digit >= DIGIT_UP_LEFT && digit <= DIGIT_DOWN_RIGHT) {
        return s_codes[digit];
    }
    return low8(digit);
}

// Works in two stages. The key, the database, the row count and the checker can each refuse the
// row, and up to that point no column has been applied. After that the column parsers run in a
// fixed order, because later ones read what earlier ones have set.
bool GameModel_Chessboard::loadMapDBData(const std::string& dbName, const std::string& key) {
    if (!isDecimalKey(key)) {
        ENG_LOG("map row refused[%s]: the key \"%s\" is not a decimal number", dbName.c_str(), key.c_str());
        return false;
    }
    // Declared before the result set, so it is destroyed after it and the connection outlives the
    // rows read through it.
    std::unique_ptr<Vesk_DB::Connection> connection(new Vesk_DB::Connection());
    if (!connection->open(dbName, "")) {
        return false;
    }
    // The key is joined to the condition as plain text, which is why isDecimalKey has to run
    // first.
    std::unique_ptr<Vesk_DB::ResultSet> rows(connection->record_query("mapData", "mapID = " + key));
    // Exactly one row is accepted, so a duplicated mapID is refused just like a missing one.
    if (rows == nullptr || rows->getRows() != 1) {
        return false;
    }
    rows->next();

    std::vector<std::string> texts;
    std::vector<std::vector<int>> columns;
    for (int column = 0; column < Row::COLUMN_COUNT; ++column) {
        // The column enum counts from 0 while the row is read from index 2 on. `texts` and
        // `columns` share the enum as index; the texts are kept for the log lines further down.
        texts.push_back(rows->readString(column + 2));
        columns.push_back(splitLevelColumn(texts.back()));
    }
    const GameModel_LevelRowChecker checker(columns, GameModel_LevelRowChecker::Reading::AsStored);
    // All columns are judged together before the first is applied, so a fault in the last one
    // cannot leave a half-loaded board. Only the first fault is logged.
    if (!checker.isSound()) {
        ENG_LOG("map row refused[%s mapID %s]: %s", dbName.c_str(), key.c_str(),
                checker.faults().front().text().c_str());
        return false;
    }

    // Must come first: it sizes the board, and the stealth, sTarget and sDrop parsers test their
    // positions against that size, while the map, data and dir parsers fill the cells it creates.
    init_description(columns[Row::COL_DESCRIPTION]);
    init_goalInfo(columns[Row::COL_GOAL], m_goalInfo);
    ENG_LOG("map info :goal[%s]", texts[Row::COL_GOAL].c_str());
    init_dropRuleInfo(columns[Row::COL_DROP_RULE]);
    ENG_LOG("map info :dropRule[%s]", texts[Row::COL_DROP_RULE].c_str());
    init_keepGoalInfo(columns[Row::COL_KEEP_GOAL]);
    ENG_LOG("map info :keepGoal[%s]", texts[Row::COL_KEEP_GOAL].c_str());
    init_dropRateInfo(columns[Row::COL_RATE]);
    ENG_LOG("map info :Rate[%s]", texts[Row::COL_RATE].c_str());
    init_stealthInfo(columns[Row::COL_STEALTH]);
    ENG_LOG("map info :stealth[%s]", texts[Row::COL_STEALTH].c_str());
    init_SweetieTargetInfo(columns[Row::COL_STARGET]);
    ENG_LOG("map info :sTarget[%s]", texts[Row::COL_STARGET].c_str());
    init_SweetieDropInfo(columns[Row::COL_SDROP]);
    ENG_LOG("map info :sDrop[%s]", texts[Row::COL_SDROP].c_str());
    // Has to run before init_dirInfo, which refuses a portal whose partner is a hole and so needs
    // the terrain kinds in place.
    init_mapInfo(columns[Row::COL_MAP]);
    ENG_LOG("map info :%s", texts[Row::COL_MAP].c_str());
    ENG_LOG("init_itemInfo:%s", texts[Row::COL_DATA].c_str());
    init_itemInfo(columns[Row::COL_DATA]);
    ENG_LOG("data info :%s", texts[Row::COL_DATA].c_str());
    ENG_LOG("init_dirInfo:%s", texts[Row::COL_DIR].c_str());
    init_dirInfo(columns[Row::COL_DIR]);
    ENG_LOG("dir info :%s", texts[Row::COL_DIR].c_str());

    test_show_map(false);
    // Comes after all parsers, when terrain, pieces and directions are those of the new level.
    chessboard_init_comb();
    return true;
}

bool GameModel_Chessboard::loadMapData(int level) {
    // A board reused for the next level must not keep the last one's boss.
    const BossConfigData* boss = ConfigData::getInstance()->getBossByLevel(level);
    // Set on each call, with 0 for a level that has no boss. Boss and map id are written before
    // the row is read, so they do not depend on its result.
    setBossID(boss != nullptr ? boss->m_nId : 0);
    m_nMapId = static_cast<uint16_t>(level);
    return loadMapDBData("map.db", std::to_string(level));
}

// Needs six values: the side is values[1], the step limit values[2] and the three star scores
// values[3] to values[5]; values[0] is not used here. With fewer, the board gets the default side
// and all star values become 0. The step counters are reset on every path.
void GameModel_Chessboard::init_description(const std::vector<int>& values) {
    m_nStepLimit = 0;
    m_nStepsUsed = 0;
    if (values.size() < 6) {
        init(Row::s_nDefaultSide, Row::s_nDefaultSide);
        for (int i = 0; i < 4; ++i) {
            m_nStarScores[i] = 0;
            m_nStarPercents[i] = 0;
        }
        return;
    }
    // Checked here first: a side beyond what a board holds must not reach
    // init's cell count multiplication.
    const int side = values[1];
    // One number serves as both width and height. The range test stands before the init call and
    // short-circuits it, so init sees only sides from 1 to s_nMaxSide.
    if (side < 1 || side > Row::s_nMaxSide || !init(side, side)) {
        ENG_LOG("map info :description board side %d refused, the board keeps its cells", side);
        return;
    }
    m_nStepLimit = low16(values[2]);
    m_nStarScores[0] = values[3];
    m_nStarScores[1] = values[4];
    m_nStarScores[2] = values[5];
    // The bar is full at star 3 plus half of star 1, truncated toward zero
    // (and held inside the 32-bit range).
    const double full = std::trunc(static_cast<double>(values[5]) + static_cast<double>(values[3]) * 0.5);
    if (full > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        m_nStarScores[3] = std::numeric_limits<int32_t>::max();
    } else if (full < static_cast<double>(std::numeric_limits<int32_t>::min())) {
        m_nStarScores[3] = std::numeric_limits<int32_t>::min();
    } else {
        m_nStarScores[3] = static_cast<int32_t>(full);
    }
    // The bar marks are the same for every level and do not depend on the scores.
    static const uint16_t s_percents[4] = {20, 70, 90, 100};
    for (int i = 0; i < 4; ++i) {
        m_nStarPercents[i] = s_percents[i];
    }
}

// The number of values picks the kind of goal: exactly one is a score to reach, anything else is
// read as (type, subtype, target) triples. An empty column therefore gives GOAL_ITEMS with no
// entries. The goal is built in a fresh object and assigned at the end, so no item goal of an
// earlier level survives.
void GameModel_Chessboard::init_goalInfo(const std::vector<int>& values, GameModel_GoalInfo& goal) {
    GameModel_GoalInfo fresh;
    fresh.m_nCurScore = 0;
    if (values.size() == 1) {
        fresh.m_nKind = GOAL_SCORE;
        // The sign is dropped in 64 bits because the smallest int has no positive counterpart:
        // -2147483648 becomes 2147483648, which still fits uint32_t.
        fresh.m_nTargetScore = static_cast<uint32_t>(std::llabs(static_cast<long long>(values[0])));
    } else {
        fresh.m_nKind = GOAL_ITEMS;
        fresh.m_nTargetScore = 0;
        for (size_t i = 0; i + 3 <= values.size(); i += 3) {
            if (values[i] == ITEM_EMPTY || values[i + 2] == 0) {
                continue;
            }
            GameModel_ItemGoal item;
            item.m_nType = low8(values[i]);
            item.m_nSubType = low8(values[i + 1]);
            // The target count keeps 16 bits, while type and subtype are bytes like those of the
            // cell items they are compared with.
            item.m_nTarget = low16(values[i + 2]);
            item.m_nCollected = 0;
            fresh.m_vItemGoals.push_back(item);
        }
    }
    goal = fresh;
}

// Flattens (type, special) pairs into the queue that piece_builder takes from the front, two bytes
// per new piece. An empty type is left out together with its special, so the pairs stay aligned.
void GameModel_Chessboard::init_dropRuleInfo(const std::vector<int>& values) {
    m_vDropRules.clear();
    for (size_t i = 0; i + 2 <= values.size(); i += 2) {
        if (values[i] != ITEM_EMPTY) {
            m_vDropRules.push_back(low8(values[i]));
            m_vDropRules.push_back(low8(values[i + 1]));
        }
    }
}

void GameModel_Chessboard::init_keepGoalInfo(const std::vector<int>& values) { appendTriples(values, m_vKeepGoals); }

// piece_builder uses the third byte as a weight against the sum of all weights. With weights 30
// and 70 the total is 100, and a draw of 0 to 29 picks the first triple.
void GameModel_Chessboard::init_dropRateInfo(const std::vector<int>& values) { appendTriples(values, m_vDropRates); }

// Reads (type, x, y, width, height) groups. Targets outside the board or without area must not get
// in, since checkTargetPieceCollected passes over cells off the board and would count a target of
// width 0 as found at once.
void GameModel_Chessboard::init_stealthInfo(const std::vector<int>& values) {
    m_vUnderGround.clear();
    for (size_t i = 0; i + 5 <= values.size(); i += 5) {
        GameModel_UnderGroundInfo target;
        target.m_nType = values[i];
        target.m_nX = values[i + 1];
        target.m_nY = values[i + 2];
        target.m_nWidth = values[i + 3];
        target.m_nHeight = values[i + 4];
        // Added in 64 bits so that a huge position plus size cannot overflow. Both ends are
        // exclusive: on 9 columns x 7 with width 2 gives 9 and fits, x 8 gives 10 and is skipped.
        const long long right = static_cast<long long>(target.m_nX) + target.m_nWidth;
        const long long top = static_cast<long long>(target.m_nY) + target.m_nHeight;
        if (target.m_nX < 0 || target.m_nY < 0 || target.m_nWidth < 1 || target.m_nHeight < 1 || right > m_nCols ||
            top > m_nRows) {
            ENG_LOG("map info :stealth target at (%d, %d) size %d x %d is not inside the board, skipped", target.m_nX,
                    target.m_nY, target.m_nWidth, target.m_nHeight);
            continue;
        }
        m_vUnderGround.push_back(target);
    }
}

void GameModel_Chessboard::init_SweetieTargetInfo(const std::vector<int>& values) {
    m_vSweetieTargetCells.clear();
    for (size_t i = 0; i + 2 <= values.size(); i += 2) {
        // Tested on the full ints, before low8, so that a position such as 256 cannot wrap to 0
        // and pass as a real cell.
        if (getCellInfo(values[i], values[i + 1]) == nullptr) {
            ENG_LOG("map info :sTarget (%d, %d) is off the board, skipped", values[i], values[i + 1]);
            continue;
        }
        m_vSweetieTargetCells.push_back(low8(values[i]));
        m_vSweetieTargetCells.push_back(low8(values[i + 1]));
    }
}

void GameModel_Chessboard::init_SweetieDropInfo(const std::vector<int>& values) {
    m_vSweetieDropCells.clear();
    for (size_t i = 0; i + 2 <= values.size(); i += 2) {
        // An entry lies on the board or one step beyond its edge (an edge
        // position left of or below the board is kept as byte 255).
        const int x = values[i];
        const int y = values[i + 1];
        // On 9 columns x may run from -1 to 9. The limit is checked before the bytes are cut.
        if (x < -1 || y < -1 || x > m_nCols || y > m_nRows) {
            ENG_LOG("map info :sDrop (%d, %d) is more than one step off the board, skipped", x, y);
            continue;
        }
        // piece_builder casts its source position to uint8_t in the same way, so -1 is 255 on both
        // sides and the two match.
        m_vSweetieDropCells.push_back(low8(x));
        m_vSweetieDropCells.push_back(low8(y));
    }
}

// Four ints describe a cell: terrain, ground level, sky and sky level, with cells in row order.
// Cells beyond the end of a short list are not touched here.
void GameModel_Chessboard::init_mapInfo(const std::vector<int>& values) {
    const size_t count = std::min(m_vCells.size(), values.size() / 4);
    for (size_t i = 0; i < count; ++i) {
        GameModel_ChessCell& cell = m_vCells[i];
        const int terrain = values[4 * i];
        const int groundLevel = values[4 * i + 1];
        const int sky = values[4 * i + 2];
        const int skyLevel = values[4 * i + 3];
        switch (terrain) {
        case TERRAIN_PLAYABLE:
            cell.m_terrain.m_nKind = TERRAIN_PLAYABLE;
            // Only plain playable terrain clears the ground; the hole, birthplace and default
            // cases leave it as it was.
            cell.m_ground = GameModel_ChessCell_Ground();
            break;
        case TERRAIN_HOLE:
            cell.m_terrain.m_nKind = TERRAIN_HOLE;
            break;
        case TERRAIN_BIRTHPLACE:
            cell.m_terrain.m_nKind = TERRAIN_BIRTHPLACE;
            break;
        case GROUND_TILE:
            // A playable cell with a ground tile.
            cell.m_terrain.m_nKind = TERRAIN_PLAYABLE;
            cell.m_ground.m_nType = GROUND_TILE;
            cell.m_ground.m_nLevel = low8(groundLevel);
            cell.m_ground.m_nMax = 1;
            break;
        default:
            // An unknown terrain number falls back to a playable cell.
            cell.m_terrain.m_nKind = TERRAIN_PLAYABLE;
            break;
        }
        // The sky is cleared for each cell first, so any number other than cover or lock means no
        // sky, and its level is ignored.
        cell.m_sky = GameModel_ChessCell_Sky();
        if (sky == SKY_COVER || sky == SKY_LOCK) {
            cell.m_sky.m_nType = low8(sky);
            cell.m_sky.m_nLevel = low8(skyLevel);
        }
    }
}

void GameModel_Chessboard::init_itemInfo(const std::vector<int>& values) {
    const size_t count = std::min(m_vCells.size(), values.size() / 2);
    // Runs over all cells, not just those listed, so that no old piece stays on a cell a short
    // column does not reach.
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        GameModel_ChessCell_Item& item = m_vCells[i].m_item;
        if (i >= count) {
            item.m_nType = ITEM_EMPTY;
            continue;
        }
        item.m_nType = low8(values[2 * i]);
        item.m_nCount = 1;
        item.m_nSpecial = low8(values[2 * i + 1]);
    }
}

// Works in two passes. The first stores three raw bytes per cell and zeroes the cells the list
// does not reach; the second translates direction digits or links portals. Only the first entry
// decides which of the two a cell gets.
void GameModel_Chessboard::init_dirInfo(const std::vector<int>& values) {
    const size_t count = std::min(m_vCells.size(), values.size() / 3);
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        GameModel_ChessCell_Terrain& terrain = m_vCells[i].m_terrain;
        for (size_t k = 0; k < 3; ++k) {
            terrain.m_nDirs[k] = i < count ? low8(values[3 * i + k]) : 0;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        GameModel_ChessCell_Terrain& terrain = m_vCells[i].m_terrain;
        const uint8_t code = terrain.m_nDirs[0];
        if (!isPortalCode(code)) {
            for (uint8_t& entry : terrain.m_nDirs) {
                entry = translateDirDigit(entry);
            }
            continue;
        }
        // A portal keeps its entries (code, partner x, partner y).
        const int px = terrain.m_nDirs[1];
        const int py = terrain.m_nDirs[2];
        GameModel_ChessCell* partner = getCellInfo(px, py);
        // A partner must be another cell, on the board and not a hole; the last test relies on
        // init_mapInfo having run.
        if (partner == nullptr || partner == &m_vCells[i] || partner->m_terrain.m_nKind == TERRAIN_HOLE) {
            ENG_LOG("dir info :portal %d at (%d, %d) has no partner at (%d, %d), the cell takes no pieces", code,
                    static_cast<int>(i % m_nCols), static_cast<int>(i / m_nCols), px, py);
            terrain.m_nDirs[0] = 0;
            terrain.m_nDirs[1] = 0;
            terrain.m_nDirs[2] = 0;
            continue;
        }
        // The cell that carries the code becomes the exit and the cell it names the entrance, so
        // one entry in the data links both ends. Both get the same code.
        terrain.m_nPortalRole = PORTAL_EXIT;
        terrain.m_nPortalCode = code;
        partner->m_terrain.m_nPortalRole = PORTAL_ENTRANCE;
        partner->m_terrain.m_nPortalCode = code;
    }
}
