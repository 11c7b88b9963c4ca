#pragma once
// The board part of a guide step on the play screen: which of the play
// screen's elements are highlighted, and the board rectangles.

#include <vector>

#include "Guide/Battle.h"

class Guide_Board {
public:
    int m_nTarget = 0;      // 1: the goal panel, "play_target"
    int m_nPropId = 0;      // above 0: the button "play_prop_<id>"; a level guide's free booster
    int m_nSteps = 0;       // 1: the moves counter, "play_steps"
    int m_nSelectProp = 0;  // 1: "play_select_prop"
    std::vector<Battle> m_vCells;
};
