/*
 * Plays a shared animation set on one sprite. The set comes from the registry by id, while the
 * playback state belongs to the sprite, so sprites with the same id run independently. start()
 * finds or builds the set and shows status 0; update() then advances the state and redraws.
 */
#include "Vesk/Vesk_UI_FrameAni.h"

#include <new>

#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"
#include "Vesk/Vesk_UI_SpriteFrameSet.h"
#include "render/RenderCreate.h"

namespace {

// Looked up by id on each use instead of keeping a pointer, because the registry may delete or
// replace a set between frames.
Vesk_UI_SpriteFrameSet* registeredSet(int id) {
    Vesk_UI_Mgr_SpriteFrameSet* registry = Vesk_UI_Mgr_SpriteFrameSet::getInstance();
    return registry != nullptr ? registry->getGameAniFrameSet(id) : nullptr;
}

}  // namespace

Vesk_UI_FrameAni* Vesk_UI_FrameAni::create() {
    auto* sprite = new (std::nothrow) Vesk_UI_FrameAni();
    if (sprite == nullptr) {
        return nullptr;
    }
    return eng::autoreleaseOrNull(sprite, sprite->init());
}

bool Vesk_UI_FrameAni::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void Vesk_UI_FrameAni::start(int id, const FillFunction& fill) {
    Vesk_UI_SpriteFrameSet* set = registeredSet(id);
    if (set == nullptr) {
        set = new Vesk_UI_SpriteFrameSet();
        set->setSetID(id);
        // The fill runs only for an id not yet registered; later sprites with that id reuse the
        // set as it is.
        if (fill) {
            fill(set);
        }
        Vesk_UI_Mgr_SpriteFrameSet* registry = Vesk_UI_Mgr_SpriteFrameSet::getInstance();
        if (registry != nullptr) {
            registry->add(set);
        } else {
            // Without a registry nobody would own the new set.
            delete set;
            set = nullptr;
        }
    }
    m_nType = id;
    if (set != nullptr) {
        set->switchStatus(0, &m_aniInfo, true);
        set->updateFrame(&m_aniInfo, this);
    }
}

void Vesk_UI_FrameAni::setType(int id, FillFunc fill) {
    // The lambda itself is never empty, so a null function pointer has to be tested inside it.
    start(id, [fill](Vesk_UI_SpriteFrameSet* set) {
        if (fill != nullptr) {
            fill(set);
        }
    });
}

void Vesk_UI_FrameAni::setTypeEx(int id, const FillFunction& fill) { start(id, fill); }

void Vesk_UI_FrameAni::changeStatus(int status) {
    // Asking for the current status does not restart it, even after it has ended.
    if (status == m_aniInfo.m_nStatus) {
        return;
    }
    if (Vesk_UI_SpriteFrameSet* set = registeredSet(m_nType)) {
        set->switchStatus(status, &m_aniInfo, false);
        set->updateFrame(&m_aniInfo, this);
    }
}

void Vesk_UI_FrameAni::update(float dt) {
    if (Vesk_UI_SpriteFrameSet* set = registeredSet(m_nType)) {
        set->nextFrame(dt, &m_aniInfo);
        set->updateFrame(&m_aniInfo, this);
        if (m_bAutoRelease && m_aniInfo.m_bEnded) {
            removeFromParent();
            // Leaves at once, since removal may have dropped the last reference to this sprite.
            return;
        }
    }
    eng::Sprite::update(dt);
}
