#pragma once
// One message the player sent to or received from a friend (a visit or a
// return visit): the friend it concerns (a friend-list entry, owned by the
// friends component), the message kind and its value. Owned by the message
// list that holds it.

#include <cstdint>

class Friend;

class FriendMessage {
public:
    Friend* m_pFriend = nullptr;
    int32_t m_nType = 0;  // 1 a visit, 2 a return visit
    int32_t m_nValue = 0;
};
