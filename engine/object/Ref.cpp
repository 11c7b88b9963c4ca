/*
 * Implements the object lifetime count. The live-object total is atomic, but each object's own
 * count is a plain integer, so its retains and releases must not run concurrently.
 */
#include "object/Ref.h"

#include <atomic>

#include "base/Check.h"
#include "object/PoolManager.h"

namespace eng {

namespace {
std::atomic<int64_t> s_liveObjects{0};
}

Ref::Ref() { ++s_liveObjects; }

Ref::~Ref() { --s_liveObjects; }

void Ref::retain() { ++m_referenceCount; }

void Ref::release() {
    // Checked before the decrement, since the unsigned count would wrap from 0 to its maximum.
    if (!ENG_CHECK(m_referenceCount > 0, "release of an object whose count is already 0")) {
        return;
    }
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The count does not change here; the pool takes over the caller's reference until the next
    // drain.
    PoolManager::getInstance()->addObject(this);
    return this;
}

int64_t Ref::liveObjectCount() { return s_liveObjects.load(); }

}  // namespace eng
