#pragma once
// One guide of the guide script: its id, its type (1: a level guide, found
// by its level; 0: a screen guide, started by id), the checkpoint it
// belongs to (0: any), whether it counts as finished as soon as it starts,
// and its steps in file order, numbered 1 to their count.

#include <vector>

#include "Guide/Guide_Node.h"

class Guide {
public:
    static constexpr int kTypeScreen = 0;
    static constexpr int kTypeLevel = 1;

    int m_nId = 0;
    int m_nType = 0;
    int m_nCheckPoint = 0;
    int m_nDoneOnStart = 0;
    std::vector<Guide_Node> m_vNodes;
};
