#pragma once
// One step of a guide: the screen elements cut out of the dimming (or a
// board part), the text panels and the pointer images, whether the screen
// is dimmed and whether a tap may advance the step (a waiting step is
// advanced by the screen's signal).

#include <memory>
#include <string>
#include <vector>

#include "Guide/Guide_Board.h"
#include "Guide/Guide_Image.h"
#include "Guide/Guide_Text.h"

class Guide_Node {
public:
    int m_nStep = 0;
    bool m_bWait = false;
    bool m_bShade = false;
    std::vector<std::string> m_vMaskNames;
    std::unique_ptr<Guide_Board> m_pBoard;  // null: no board part
    std::vector<Guide_Text> m_vTexts;
    std::vector<Guide_Image> m_vImages;
};
