#pragma once
// Two-phase creation shared by the widget classes: construct, initialise,
// and hand the object to the autorelease pool; a failed initialisation
// frees the object and gives null.

namespace eng {
namespace ui {

template <class T, class Init>
T* finishCreate(T* object, Init&& init) {
    if (!object) return nullptr;
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace ui
}  // namespace eng
