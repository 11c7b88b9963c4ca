#pragma once
// Back ease-out: overshoots a little and settles; reversed, an EaseBackIn.

#include "core/ActionEase.h"

namespace eng {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseBackOut() = default;
};

}  // namespace eng
