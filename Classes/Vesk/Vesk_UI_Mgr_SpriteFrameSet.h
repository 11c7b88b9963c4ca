#pragma once
// The registry of frame-animation sets by id. It owns the sets it holds.

#include <vector>

#include "Vesk/Vesk_Singleton.h"
#include "object/Ref.h"

class Vesk_UI_SpriteFrameSet;

class Vesk_UI_Mgr_SpriteFrameSet : public Vesk_Singleton<Vesk_UI_Mgr_SpriteFrameSet, eng::Ref> {
public:
    ~Vesk_UI_Mgr_SpriteFrameSet() override;

    // Takes ownership; a registered set with the same id is deleted and
    // replaced. Null is ignored.
    void add(Vesk_UI_SpriteFrameSet* set);
    // The first set with that id, or null.
    Vesk_UI_SpriteFrameSet* getGameAniFrameSet(int id) const;
    // Deletes every set; the entries stay as nulls.
    void cleanAll();

    size_t getEntryCount() const { return m_vSets.size(); }

private:
    friend class Vesk_Singleton<Vesk_UI_Mgr_SpriteFrameSet, eng::Ref>;
    Vesk_UI_Mgr_SpriteFrameSet() = default;

    std::vector<Vesk_UI_SpriteFrameSet*> m_vSets;
};
