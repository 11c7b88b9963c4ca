#pragma once
// The level points of "pet_map.xml", in file order: every child element of
// the root is one point, read by position (never by name): the first
// attribute is the level id, the texts of the first three children are x,
// y and the hidden kind, and for a hidden kind above 0 the fourth child
// holds "play time,target score,price" and the fifth the reward pairs.
//
// Render-free, so the board model reaches the hidden levels through the
// table its owner (the logic object) makes current.

#include <memory>
#include <string>
#include <vector>

#include "GameData/LevelPoint.h"

class LevelPointTable {
public:
    LevelPointTable() = default;
    ~LevelPointTable();
    LevelPointTable(const LevelPointTable&) = delete;
    LevelPointTable& operator=(const LevelPointTable&) = delete;

    // Reads the file (found through the search paths) and appends its
    // points; the element count is reset first and raised by one per point.
    // A parse error logs "errorid: %d" and adds nothing. A missing child or
    // text, or a fourth child with fewer than three numbers, reads as 0:
    // such an element is still appended and counted.
    void loadFile(const std::string& fileName);
    void loadText(const std::string& text);

    // The first point of that level id, in file order; null for none.
    LevelPoint* getLevelPoint(int levelId) const;
    // The hidden level of that level id; null for none.
    HideLevelPointInfo* getHideLevelInfo(int levelId) const;
    const std::vector<std::unique_ptr<LevelPoint>>& points() const { return m_vPoints; }
    // Elements counted by the last read.
    int getElementCount() const { return m_nElementCount; }
    void clear();

    // The table the board model asks (not owned); null for none. A table
    // that goes stops being current.
    static void setCurrent(LevelPointTable* table);
    static LevelPointTable* getCurrent();

private:
    std::vector<std::unique_ptr<LevelPoint>> m_vPoints;
    int m_nElementCount = 0;
};
