#pragma once
// The autorelease pool: one pool for the process, drained by the frame loop
// once per frame after the draw. Each autorelease() is matched by exactly
// one release() at the next drain.

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class PoolManager {
public:
    static PoolManager* getInstance();

    void addObject(Ref* object);
    // Releases every object queued before this call. Objects autoreleased
    // while draining (by destructors) wait for the next drain.
    void drain();

    bool contains(const Ref* object) const;
    size_t pendingCount() const { return m_objects.size(); }

private:
    PoolManager() = default;

    std::vector<Ref*> m_objects;
};

}  // namespace eng
