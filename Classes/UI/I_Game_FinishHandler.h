#pragma once
// A dialog that calls its owner back when it finishes: the opener hands it
// a target and a member handler taking a node, and the dialog calls the
// handler on the target with itself. The opener reaches the dialog through
// this interface alone, so it needs nothing of the dialog's own library.

#include "object/Ref.h"

class I_Game_FinishHandler {
public:
    virtual ~I_Game_FinishHandler() = default;

    // The target is not retained; a null target or handler clears.
    virtual void setCallbackFunc(eng::Ref* target, eng::SEL_CallFuncN handler) = 0;
};
