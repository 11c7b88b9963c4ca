/*
 * Defines the named float colours, all with alpha 1; GRAY's 0.65 converts to byte 166, the value
 * Color4B::GRAY holds.
 */
#include "object/Color4F.h"

namespace eng {

const Color4F Color4F::WHITE(1, 1, 1, 1);
const Color4F Color4F::BLACK(0, 0, 0, 1);
const Color4F Color4F::RED(1, 0, 0, 1);
const Color4F Color4F::GREEN(0, 1, 0, 1);
const Color4F Color4F::BLUE(0, 0, 1, 1);
const Color4F Color4F::YELLOW(1, 1, 0, 1);
const Color4F Color4F::ORANGE(1, 0.5f, 0, 1);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);
const Color4F Color4F::MAGENTA(1, 0, 1, 1);

}  // namespace eng
