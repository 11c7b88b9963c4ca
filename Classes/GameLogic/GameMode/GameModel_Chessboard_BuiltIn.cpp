// Built-in boards (the ladder board, the pet-trial demo board, the board of
// a hidden level) and the dream levels of "map_dream.db".

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <cstdio>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/LevelPointTable.h"

namespace {

// The six colours, no specials, weight 10 each.
const char* const s_builtInRate = "1,0,10,2,0,10,3,0,10,4,0,10,5,0,10,6,0,10";

constexpr int s_nBuiltInSide = 9;
constexpr int s_nArenaSeconds = 60;
constexpr uint32_t s_nArenaTargetScore = 10000000;

struct BuiltInLayout {
    std::vector<int> map;
    std::vector<int> data;
    std::vector<int> dir;
};

void appendCell(BuiltInLayout& layout, std::initializer_list<int> map, std::initializer_list<int> data,
                std::initializer_list<int> dir) {
    layout.map.insert(layout.map.end(), map);
    layout.data.insert(layout.data.end(), data);
    layout.dir.insert(layout.dir.end(), dir);
}

// A random piece (written -1 in a level row) falling from the cell above.
void appendPlayable(BuiltInLayout& layout) {
    appendCell(layout, {TERRAIN_PLAYABLE, 0, LAYER_NONE, 0}, {-1, SPECIAL_PLAIN}, {DIGIT_UP, DIGIT_NONE, DIGIT_NONE});
}

// Every cell playable, drawn at the first fill and fed from the cell above.
const BuiltInLayout& arenaLayout() {
    static const BuiltInLayout s_layout = [] {
        BuiltInLayout layout;
        for (int i = 0; i < s_nBuiltInSide * s_nBuiltInSide; ++i) {
            appendPlayable(layout);
        }
        return layout;
    }();
    return s_layout;
}

// A 5 x 5 field at x, y = 2 to 6 under a row of five birthplaces at y = 7;
// holes everywhere else.
const BuiltInLayout& petTryLayout() {
    static const BuiltInLayout s_layout = [] {
        BuiltInLayout layout;
        for (int y = 0; y < s_nBuiltInSide; ++y) {
            for (int x = 0; x < s_nBuiltInSide; ++x) {
                const bool inner = x >= 2 && x <= 6;
                if (inner && y >= 2 && y <= 6) {
                    appendPlayable(layout);
                } else if (inner && y == 7) {
                    appendCell(layout, {TERRAIN_BIRTHPLACE, 0, LAYER_NONE, 0}, {ITEM_EMPTY, SPECIAL_PLAIN},
                               {DIGIT_NONE, DIGIT_NONE, DIGIT_NONE});
                } else {
                    appendCell(layout, {TERRAIN_HOLE, 0, LAYER_NONE, 0}, {ITEM_EMPTY, SPECIAL_PLAIN},
                               {DIGIT_NONE, DIGIT_NONE, DIGIT_NONE});
                }
            }
        }
        return layout;
    }();
    return s_layout;
}

GameModel_GoalInfo scoreGoal(uint32_t target) {
    GameModel_GoalInfo goal;
    goal.m_nKind = GOAL_SCORE;
    goal.m_nTargetScore = target;
    goal.m_nCurScore = 0;
    return goal;
}

// The parsers of a built-in board, in their fixed order, then the first fill.
void buildBoard(GameModel_Chessboard& board, const BuiltInLayout& layout) {
    board.init_description({});
    board.init_dropRateInfo(GameModel_Chessboard::splitLevelColumn(s_builtInRate));
    board.init_mapInfo(layout.map);
    board.init_itemInfo(layout.data);
    board.init_dirInfo(layout.dir);
    board.test_show_map(false);
    board.chessboard_init_comb();
}

}  // namespace

bool GameModel_Chessboard::loadArenaMapData() {
    m_bArena = true;
    m_nSecondsLeft = s_nArenaSeconds;
    m_goalInfo = scoreGoal(s_nArenaTargetScore);
    buildBoard(*this, arenaLayout());
    return true;
}

bool GameModel_Chessboard::loadPetTryMapData() {
    m_bPetTrial = true;
    buildBoard(*this, petTryLayout());
    return true;
}

bool GameModel_Chessboard::loadHideLevelMapData(int level, HideLevelPointInfo* info) {
    if (info == nullptr) {
        return false;
    }
    m_pHideLevelInfo = info;
    m_nMapId = static_cast<uint16_t>(level);
    m_nSecondsLeft = static_cast<int16_t>(info->m_nPlayTime);
    m_goalInfo = scoreGoal(static_cast<uint32_t>(info->m_nTargetScore));
    buildBoard(*this, arenaLayout());
    return true;
}

bool GameModel_Chessboard::loadHideLevelMapData(int level) {
    const LevelPointTable* points = LevelPointTable::getCurrent();
    return loadHideLevelMapData(level, points != nullptr ? points->getHideLevelInfo(level) : nullptr);
}

std::string GameModel_Chessboard::getDreamMapKey(int sceneId, int levelId) {
    char key[32];
    std::snprintf(key, sizeof key, "%d%02d", sceneId, levelId);
    return key;
}

bool GameModel_Chessboard::loadDreamMapData(int sceneId, int levelId) {
    m_bDream = true;
    return loadMapDBData("map_dream.db", getDreamMapKey(sceneId, levelId));
}

bool GameModel_Chessboard::loadDreamMapData() {
    const DreamComponent* dream = DreamComponent::getInstance();
    return loadDreamMapData(dream->m_nSceneId, dream->m_nSceneLevel);
}
