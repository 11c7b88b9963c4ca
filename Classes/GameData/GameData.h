#pragma once
// The game-state facade: the one way the rest of the game reaches player
// state. It holds, for now, the player's level list (by level id) and the
// tool table the board asks about.

#include <cstdint>
#include <map>
#include <vector>

#include "GameData/ToolConfigData.h"

class GameData {
public:
    // Created on first use, never released.
    static GameData* getInstance();

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Id of the player's newest open level (the last entry of the level
    // list); -1 when the list is empty.
    int getCurrentCheckpointId() const;
    // The tool table row of an id; null (and one log line) when the table
    // has no such row.
    ToolConfigData* getToolById(int id);

    // Filling the state: the level list in the order the levels opened,
    // and the tool table keyed by tool id (a row for a known id replaces it).
    void addCheckpointId(int levelId);
    void clearCheckpoints();
    void setToolConfig(const ToolConfigData& row);
    void clearToolConfig();

private:
    GameData() = default;

    std::vector<int> m_vCheckpointIds;
    std::map<int, ToolConfigData> m_mToolConfig;
};
