#pragma once
// The actions made of actions, each in its own header: Sequence, Spawn,
// Repeat and RepeatForever.

#include "core/Repeat.h"
#include "core/RepeatForever.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
