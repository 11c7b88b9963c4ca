#pragma once
// The ladder (arena) state. For now what the facade and the player record
// read of it: the plays left today and the ladder score. One instance for
// the whole program.

#include "GameData/DataComponent.h"

class LadderComponent : public DataComponent {
public:
    // Created on first use, never released.
    static LadderComponent* getInstance();

    // Ladder plays left today; set from the backend's replies.
    int m_nLadderNum = 0;
    // The player's ladder score; saved in the player record.
    int m_nLadderScore = 0;

private:
    LadderComponent() = default;
};
