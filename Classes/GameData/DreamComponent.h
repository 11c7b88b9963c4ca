#pragma once
// The run state of dream mode that a board reads: the scene and scene level
// being played, the position of the level in the run and the block list of
// the current level. One instance for the whole program.

#include <string>
#include <vector>

class DreamComponent {
public:
    // Created on first use, never released.
    static DreamComponent* getInstance();

    DreamComponent(const DreamComponent&) = delete;
    DreamComponent& operator=(const DreamComponent&) = delete;

    // "%d%02d" of the scene id and the scene level (scene 3, level 2: "302").
    std::string getSceneLevelId() const;
    // A copy of the current level's blocks, read as (type, level, count)
    // triples; empty when the level has none.
    std::vector<int> getCurBlocks() const { return m_vCurBlocks; }

    int m_nSceneId = 1;     // 1 to 7, the weekday the run started
    int m_nSceneLevel = 1;  // 1 to 3
    int m_nLevelNum = 1;    // position of the level in the run, from 1
    std::vector<int> m_vCurBlocks;

private:
    DreamComponent() = default;
};
