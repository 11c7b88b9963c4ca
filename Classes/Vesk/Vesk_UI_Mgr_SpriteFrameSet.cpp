/*
 * Keeps the animation sets in a plain list searched by id and deletes them itself. Slots may be
 * null after cleanAll(), so each search tests for that first.
 */
#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"

#include "Vesk/Vesk_UI_SpriteFrameSet.h"

Vesk_UI_Mgr_SpriteFrameSet::~Vesk_UI_Mgr_SpriteFrameSet() { cleanAll(); }

void Vesk_UI_Mgr_SpriteFrameSet::add(Vesk_UI_SpriteFrameSet* set) {
    if (set == nullptr) {
        return;
    }
    for (Vesk_UI_SpriteFrameSet*& entry : m_vSets) {
        if (entry != nullptr && entry->getSetID() == set->getSetID()) {
            // Adding the same object again must not delete it. Otherwise the old set dies here,
            // and pointers to it obtained earlier become invalid.
            if (entry != set) {
                delete entry;
                entry = set;
            }
            return;
        }
    }
    m_vSets.push_back(set);
}

Vesk_UI_SpriteFrameSet* Vesk_UI_Mgr_SpriteFrameSet::getGameAniFrameSet(int id) const {
    for (Vesk_UI_SpriteFrameSet* entry : m_vSets) {
        if (entry != nullptr && entry->getSetID() == id) {
            return entry;
        }
    }
    return nullptr;
}

void Vesk_UI_Mgr_SpriteFrameSet::cleanAll() {
    for (Vesk_UI_SpriteFrameSet*& entry : m_vSets) {
        delete entry;
        // Nulled so that a second cleanAll(), such as the destructor's, does not delete the set
        // twice.
        entry = nullptr;
    }
}
