#pragma once
// The engine core's fixture (a fresh director, a headless 1280x720 design
// view, a running scene, a leak check on tear-down) with a recorder of
// widget touch events.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "../core/CoreFixture.h"
#include "ui/Widget.h"

namespace eng {

// Readable test failures for the geometry types.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ") " << r.size.width << " x " << r.size.height;
}

namespace ui {

class UIFixture : public CoreFixture {
protected:
    using TouchEventType = Widget::TouchEventType;

    // Records every widget touch event of `widget`.
    std::vector<TouchEventType>& record(Widget* widget) {
        m_records.emplace_back(std::make_unique<std::vector<TouchEventType>>());
        std::vector<TouchEventType>* events = m_records.back().get();
        widget->addTouchEventListener([events](Ref*, TouchEventType type) { events->push_back(type); });
        return *events;
    }

private:
    std::vector<std::unique_ptr<std::vector<TouchEventType>>> m_records;
};

}  // namespace ui
}  // namespace eng
