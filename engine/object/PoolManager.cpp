/*
 * Holds references handed over for later release and drops them in the order they came; an object
 * queued twice is released twice.
 */
#include "object/PoolManager.h"

#include <algorithm>

#include "object/Ref.h"

namespace eng {

PoolManager* PoolManager::getInstance() {
    static PoolManager* s_instance = new PoolManager();
    return s_instance;
}

void PoolManager::addObject(Ref* object) {
    if (object) {
        m_objects.push_back(object);
    }
}

void PoolManager::drain() {
    std::vector<Ref*> batch;
    // Emptying m_objects first keeps the loop valid when a destructor queues more objects, as
    // push_back could reallocate the vector being walked.
    batch.swap(m_objects);
    for (Ref* object : batch) {
        object->release();
    }
}

bool PoolManager::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace eng
