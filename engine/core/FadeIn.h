#pragma once
// Fades its target's opacity to 255; the reverse is a FadeOut.

#include "core/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    ActionInterval* reverse() const override;

private:
    FadeIn() = default;
};

}  // namespace eng
