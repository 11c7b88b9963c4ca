#pragma once
// Fades its target's opacity to 0; the reverse is a FadeIn.

#include "core/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    ActionInterval* reverse() const override;

private:
    FadeOut() = default;
};

}  // namespace eng
