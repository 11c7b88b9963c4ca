#pragma once
// One row of the dream level table "dream_boss.txt".

#include <string>
#include <vector>

class DreamConfigData {
public:
    // "%d%02d" of the scene id and the scene level (scene 3, level 2: "302").
    std::string m_sKey;
    int m_nSteps = 0;  // the level's move count
    // Column 2, kept only when it holds three values or more.
    std::vector<int> m_vValues;
    // Columns 3 onward: block lists of (type, level, count) triples that
    // the board's dream skills place as the goal nears.
    std::vector<std::vector<int>> m_vBlockLists;
};
