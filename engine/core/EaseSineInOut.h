#pragma once
// Sine ease-in-out: slow at both ends; its own mirror.

#include "core/ActionEase.h"

namespace eng {

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

private:
    EaseSineInOut() = default;
};

}  // namespace eng
