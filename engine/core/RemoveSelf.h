#pragma once
// Removes its target from its parent (with cleanup by default), once.

#include "core/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    RemoveSelf() = default;
    bool m_cleanup = true;
};

}  // namespace eng
