#pragma once
// The two-phase create of engine objects: construct, init, autorelease.
// A failed init deletes the object; create returns null and logs a line.
//
//   class Popup : public eng::Layer {
//   public:
//       ENG_CREATE_FUNC(Popup)
//       bool init() override;
//   };

#include <new>

#include "base/Log.h"

#define ENG_CREATE_FUNC(Class)                         \
    static Class* create() {                           \
        Class* object = new (std::nothrow) Class();    \
        if (object && object->init()) {                \
            object->autorelease();                     \
            return object;                             \
        }                                              \
        ENG_LOG_ERROR(#Class "::create: init failed"); \
        delete object;                                 \
        return nullptr;                                \
    }
