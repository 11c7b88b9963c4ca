#pragma once
// Sine ease-out: starts at full speed, ends slowly; reversed, an EaseSineIn.

#include "core/ActionEase.h"

namespace eng {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseSineOut() = default;
};

}  // namespace eng
