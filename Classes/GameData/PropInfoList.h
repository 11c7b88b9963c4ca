#pragma once
// The player's usable boosters for the play screen and the board model:
// flat (tool id, count) pairs, rebuilt from the game state when a level is
// built. Render-free, so the board model reads the list its owner (the game
// configuration model) makes current.

#include <vector>

class PropInfoList {
public:
    PropInfoList() = default;
    ~PropInfoList();
    PropInfoList(const PropInfoList&) = delete;
    PropInfoList& operator=(const PropInfoList&) = delete;

    // Empties the list, then appends each complete pair of the player's
    // usable-tool list (GameData::getUseToolList) in order.
    void refresh();
    const std::vector<int>& getPairs() const { return m_vPairs; }

    // The list the board model reads (not owned); null for none. A list
    // that goes stops being current.
    static void setCurrent(PropInfoList* list);
    static PropInfoList* getCurrent();
    // A copy of the current list's pairs; empty without a current list.
    static std::vector<int> currentPairs();

private:
    std::vector<int> m_vPairs;
};
