#pragma once
// Back ease-in: pulls back a little before it goes; reversed, an EaseBackOut.

#include "core/ActionEase.h"

namespace eng {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseBackIn() = default;
};

}  // namespace eng
