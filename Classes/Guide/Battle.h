#pragma once
// One board rectangle of a guide step: the columns m_nX to m_nX + m_nW - 1
// and the rows m_nY to m_nY + m_nH - 1. While the step shows, a swap is
// allowed only when its target cell lies in one of the step's rectangles.

class Battle {
public:
    bool containsCell(int x, int y) const {
        return m_nX <= x && x <= m_nX + m_nW - 1 && m_nY <= y && y <= m_nY + m_nH - 1;
    }

    int m_nX = 0;  // first column
    int m_nY = 0;  // first row
    int m_nW = 0;  // width in columns
    int m_nH = 0;  // height in rows
};
