/*
 * Passes time with an empty update; clone and reverse both make a new delay of the same length.
 */
#include "core/DelayTime.h"

#include "core/ActionCreate.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return detail::withDuration(new DelayTime(), duration); }
void DelayTime::update(float /*t*/) {}
DelayTime* DelayTime::clone() const { return create(getDuration()); }
DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace eng
