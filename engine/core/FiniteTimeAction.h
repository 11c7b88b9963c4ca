#pragma once
// An action with a duration. The two kinds, ActionInterval and
// ActionInstant, are included at the end.

#include "core/Action.h"

namespace eng {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float m_duration = 0.0f;
};

}  // namespace eng

#include "core/ActionInstant.h"
#include "core/ActionInterval.h"
