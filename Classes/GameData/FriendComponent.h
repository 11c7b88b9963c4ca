#pragma once
// The social friends who play the game and their level results. For now the
// friend list only as the level screens read it (filled by the social
// login's friend data, and by tests). One instance for the whole program.

#include <vector>

#include "GameData/CheckpointResult.h"
#include "GameData/DataComponent.h"
#include "GameData/Friend.h"

class FriendComponent : public DataComponent {
public:
    // Created on first use, never released.
    static FriendComponent* getInstance();

    // Empties the list and appends a new row for every record of the level
    // held by a friend (the friend's game user name as id) and one for the
    // player's own record of it (the social id, name and picture), best
    // score first. The rows the list held and the new ones are the
    // caller's to free.
    void getFriendCheckpointData(int levelId, std::vector<CheckpointResult*>& list) const;

    // The friend list of this run, in the order the platform gave it.
    std::vector<Friend> m_vGameFriends;

private:
    FriendComponent() = default;
};
