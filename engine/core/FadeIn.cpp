/*
 * Builds a fade to full opacity on top of FadeTo, which captures the starting opacity and does the
 * per-frame work.
 */
#include "core/FadeIn.h"

#include "core/ActionCreate.h"
#include "core/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->m_to = 255;
    return detail::withDuration(action, duration);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }
ActionInterval* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace eng
