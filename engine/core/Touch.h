#pragma once
// One finger on the screen: its id and its locations in design (world)
// points: where it started, where it was at the previous event and where
// it is now.

#include "object/Ref.h"
#include "object/Vec2.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previousLocation; }
    const Vec2& getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;

    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace eng
