#pragma once
// The social login state. For now what the player record keeps of it: the
// one-time reward of the first social login. One instance for the whole
// program.

#include "GameData/DataComponent.h"

class FBComponent : public DataComponent {
public:
    // Created on first use, never released.
    static FBComponent* getInstance();

    // The one-time social-login reward was paid; saved in the player record.
    bool m_bFBReward = false;

private:
    FBComponent() = default;
};
