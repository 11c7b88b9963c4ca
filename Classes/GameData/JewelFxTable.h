#pragma once
// The jewel effect table "jewel_fx.txt": for each piece kind, three (x, y)
// points inside the piece, in its own coordinates, where the board shows a
// sparkle. Read once at start-up; render-free, so the board model may link
// it.

#include <map>
#include <string>
#include <vector>

class JewelFxTable {
public:
    // Every line is a row "key,x1,y1,x2,y2,x3,y3" (no header); a line of
    // any other field count is skipped, and the first row of a key wins.
    // An unreadable file adds nothing.
    void load(const std::string& fileName);
    void addLine(const std::string& line);

    // A copy of the six values of the key; empty when the table has no
    // row for it (the caller then shows no sparkle).
    std::vector<int> getPoints(int key) const;
    size_t size() const { return m_mRows.size(); }
    void clear() { m_mRows.clear(); }

private:
    std::map<int, std::vector<int>> m_mRows;
};
