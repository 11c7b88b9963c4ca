/*
 * Supplies a fade whose end opacity is fixed at 0; inherited FadeTo code runs it from the target's
 * opacity at start.
 */
#include "core/FadeOut.h"

#include "core/ActionCreate.h"
#include "core/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->m_to = 0;
    return detail::withDuration(action, duration);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }
ActionInterval* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace eng
