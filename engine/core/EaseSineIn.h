#pragma once
// Sine ease-in: starts slowly, ends at full speed; reversed, an EaseSineOut.

#include "core/ActionEase.h"

namespace eng {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseSineIn() = default;
};

}  // namespace eng
