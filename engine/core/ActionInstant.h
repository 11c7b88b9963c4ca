#pragma once
// The instant actions, each in its own header: Show, Hide, RemoveSelf,
// CallFunc and CallFuncN. Each acts once, on its first step. (The base
// class ActionInstant is in core/Action.h.)

#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/Hide.h"
#include "core/RemoveSelf.h"
#include "core/Show.h"
