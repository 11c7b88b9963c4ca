#pragma once
// The two-phase create of the render objects: a failed init frees the new
// object and gives null; a successful one is autoreleased.

namespace eng {

template <class T>
T* autoreleaseOrNull(T* object, bool ok) {
    if (!ok) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
