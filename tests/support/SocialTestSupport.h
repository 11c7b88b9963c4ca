#pragma once
// The friends' records as a backend of the test's own answers them: each
// "getFriend" request ({"fbId":"..."}) is answered at once, before the
// send returns, with the records of the friend it names; a request for a
// friend the test did not name fails.

#include <string>
#include <vector>

namespace orbis::test {

// A friend's records: the social id, the game user name the backend knows
// and the records ("level|score|stars" texts in JSON strings, comma
// separated).
struct FriendRecords {
    std::string fbId;
    std::string userName;
    std::string records;
};

// The backend's reply for one friend.
std::string friendReply(const std::string& fbId, const std::string& userName, const std::string& records);

// Installs the answering sender on the friends' backend client; the
// tests' reset removes it.
void answerFriendRecords(const std::vector<FriendRecords>& friends);

}  // namespace orbis::test
