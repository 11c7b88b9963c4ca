/*
 * Holds a snapshot of the usable boosters, renewed only by refresh, and one shared pointer to the
 * list that currentPairs copies from.
 */
#include "GameData/PropInfoList.h"

#include "GameData/GameData.h"

namespace {

PropInfoList* s_current = nullptr;

}  // namespace

PropInfoList::~PropInfoList() {
    // Another list may be current by now and must stay so.
    if (s_current == this) {
        s_current = nullptr;
    }
}

void PropInfoList::refresh() {
    m_vPairs.clear();
    std::vector<int> usable;
    GameData::getInstance()->getUseToolList(usable);
    // Drops a last id without a count: five entries give two pairs.
    for (size_t i = 0; i + 1 < usable.size(); i += 2) {
        m_vPairs.push_back(usable[i]);
        m_vPairs.push_back(usable[i + 1]);
    }
}

void PropInfoList::setCurrent(PropInfoList* list) { s_current = list; }

PropInfoList* PropInfoList::getCurrent() { return s_current; }

std::vector<int> PropInfoList::currentPairs() {
    return s_current != nullptr ? s_current->m_vPairs : std::vector<int>();
}
