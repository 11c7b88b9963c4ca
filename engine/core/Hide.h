#pragma once
// Hides its target, once.

#include "core/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

private:
    Hide() = default;
};

}  // namespace eng
