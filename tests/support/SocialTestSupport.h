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

// A friend on the social platform: social id, display name, the game user
// name the backend knows and the records (as in FriendRecords).
struct SocialFriend {
    std::string fbId;
    std::string name;
    std::string userName;
    std::string records;
};

// A social login through the in-process Java side: its default script,
// the login answered with the account authorised ("32" "1") and the user
// "fake-user-1" ("Fake Player"). The platform's friend list is answered
// at once with `friends` (pictures https://127.0.0.1/pictures/<id>.jpg)
// and their records by the backend as above, so all of it is in before
// "notify_fb_connect" reaches the screens at the next logic tick.
void scriptSocialLogin(const std::vector<SocialFriend>& friends);

}  // namespace orbis::test
