#pragma once
// Makes its target visible, once.

#include "core/ActionInstant.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

private:
    Show() = default;
};

}  // namespace eng
