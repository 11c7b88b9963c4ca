#pragma once
// The interval actions on a node's position, scale, rotation and opacity,
// and the delay, each in its own header. Each one's final update sets the
// exact target value. The "To" forms have no reverse (null); the "By" forms
// reverse their change.

#include "core/DelayTime.h"
#include "core/FadeIn.h"
#include "core/FadeOut.h"
#include "core/FadeTo.h"
#include "core/JumpBy.h"
#include "core/JumpTo.h"
#include "core/MoveBy.h"
#include "core/MoveTo.h"
#include "core/RotateBy.h"
#include "core/RotateTo.h"
#include "core/ScaleBy.h"
#include "core/ScaleTo.h"
