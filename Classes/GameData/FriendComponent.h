#pragma once
// The player's social friends: which of them play the game, under which
// game user name and with which level records, rebuilt after every social
// login with one "getFriend" per friend; the friends' results of a level;
// the invitations with their reward tiers ("share_reward.txt", the claimed
// tiers under the stored setting "inviteReward"); and a second social layer
// no screen uses yet: visits for prestige, sent and received messages,
// recommended players, friends added from outside the social list and the
// social friends who do not play yet. One instance for the whole program.
//
// Every friend the component makes lives as long as the component: the
// pointers it hands out stay valid, also for a friend taken out of the
// friend list. Messages and recommended players are freed when a newer
// reply replaces their list (a recommended player moved to the friend list
// is the friend list's from then on).
//
// Sources: FriendComponent.cpp (the friend list and the friends' results),
// FriendComponent_Invite.cpp (invitations and tiers),
// FriendComponent_Message.cpp (visits, messages, recommended players).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/CheckpointResult.h"
#include "GameData/DataComponent.h"
#include "GameData/Friend.h"
#include "GameData/FriendMessage.h"
#include "GameData/ShareRewardConfig.h"

class LevelComponent;
class ResComponent;
class SocialUserData;

class FriendComponent : public DataComponent {
public:
    // The tier table; the stored setting of the claimed tiers.
    static const char* const kShareRewardFile;
    static const char* const kInviteRewardKey;

    // Created on first use, never released.
    static FriendComponent* getInstance();
    ~FriendComponent() override;

    // As at a new start of the program: every list empty (the friends it
    // made are freed), the tiers (from `tierTable`) and the claimed tiers
    // read again.
    void reload(const std::string& tierTable = kShareRewardFile);

    // ---- the friend list and the friends' results ----
    // Merges the platform's friend list (the records stay the caller's): a
    // friend already known by social id takes the newer name and picture,
    // a new one is appended; one "getFriend" per entry goes out on the
    // second backend client without waiting; then the player record is
    // saved, also for an empty list. Nothing happens on a failed list.
    void initFriendList(const std::vector<SocialUserData*>& friends, bool ok);
    // A "getFriend" reply: the friend it names takes the game user name and
    // exactly the reply's level records; "notify_get_friend" follows. The
    // player record is saved whether or not a friend was found.
    void NET_getFriendData(bool ok, const std::string& body);
    Friend* getFriendByFBID(const std::string& fbId) const;
    // The first friend with level records and that game user name.
    Friend* getFriendByUserName(const std::string& userName) const;
    // The first friend with that game user name, with or without records.
    Friend* getFriendByUUID(const std::string& userName) const;
    // Appends every friend who plays (non-empty game user name), in list
    // order; the list is not emptied first.
    void getGameFriendList(std::vector<Friend*>& list) const;
    // Replaces the rows with the level's results: every friend's record of
    // the level, and the player's own row (with the social texts of this
    // moment) when the player has a record of it; higher score first.
    void getFriendCheckpointData(int32_t levelId, std::vector<CheckpointResult>& rows) const;
    static bool SortByScore(const CheckpointResult& first, const CheckpointResult& second);

    // ---- invitations and invite rewards (FriendComponent_Invite.cpp) ----
    // Reads the tier table: a tier per data line, its line number the id.
    static void ReadShareRewardConfigFile(std::map<int32_t, ShareRewardConfig>& tiers, const std::string& fileName);
    void loadReward();
    void saveReward();
    ShareRewardConfig* getShareRewardById(int32_t tier);
    std::vector<int32_t> getAllReward() const { return m_vClaimedRewards; }
    int getInviteListSize() const { return static_cast<int>(m_vInviteList.size()); }
    // While the invited list is unknown: asks the backend ("getInviteList")
    // and returns false. Then appends the friends not invited yet and
    // returns true.
    bool getCanInviteList(std::vector<Friend*>& list);
    void NET_getInviteList(bool ok, const std::string& body);
    // Opens the platform's invite dialog for the friends not invited yet
    // (an empty list lets the player pick); always true.
    bool inviteFriend(const std::vector<Friend*>& friends);
    void CB_FB_inviteFriend(bool ok, const std::vector<std::string>& ids);
    void NET_inviteFriend(bool ok, const std::string& body);
    // Pays a tier once, when enough friends are invited; false for a tier
    // claimed, missing or not reached.
    bool getInviteReward(int32_t tier);
    bool isInviteListKnown() const { return m_bInviteListKnown; }

    // ---- visits, messages, recommended players (FriendComponent_Message.cpp) ----
    static constexpr int32_t kVisit = 1;
    static constexpr int32_t kReturnVisit = 2;
    void visitFriends(const std::vector<Friend*>& friends, int32_t type);
    void NET_visitFriends(bool ok, const std::string& body);
    void getReceiveMessage();
    void NET_getReceiveMessage(bool ok, const std::string& body);
    void getSendMessage();
    void NET_getSendMessage(bool ok, const std::string& body);
    void getSendedMessageList(std::vector<FriendMessage*>& list) const;
    // The received messages; they stay this component's.
    std::vector<FriendMessage*> getFriendMessageList() const;
    void getPushFriendsList();
    void NET_getPushFriendsList(bool ok, const std::string& body);
    void getPushFriend(std::vector<Friend*>& list) const;
    // Moves a recommended player (found by game user name) into the friend
    // list.
    bool addPushFriend(Friend* pushFriend);
    // Takes a friend added as a recommended player out of the friend list.
    bool deleteFriend(Friend* removed);
    // Appends copies of the friends, stopping at the first whose game user
    // name is already a friend's.
    bool addVisitedFriend(const std::vector<Friend*>& friends);
    Friend* getFriendFromGetMessage(const std::string& userName) const;
    Friend* getFriendFromGetPushList(const std::string& userName) const;
    void initInviteFriendList(const std::vector<SocialUserData*>& friends, bool ok);
    void getOtherFriendList(std::vector<Friend*>& list) const;

    int getReceiveMessageNum() const { return m_nReceiveMessageNum; }
    void setReceiveMessageNum(int count) { m_nReceiveMessageNum = count; }
    bool isSendListReceived() const { return m_bSendListReceived; }
    bool isInviteFriendListReceived() const { return m_bInviteFriendListReceived; }

private:
    FriendComponent();

    // A friend made (or copied in) by this component, appended to the
    // friend list and kept until the component is reloaded.
    Friend* appendFriend(std::unique_ptr<Friend> made);
    // The request body of one user-name member.
    std::string userNameBody();
    // The invited list from a reply's "inviteList" array; false without
    // one.
    bool readInviteList(const std::string& body);
    // Replaces a message list by the members of a reply's message object.
    void readMessages(const rapidjson::Value* messages, std::vector<std::unique_ptr<FriendMessage>>& into) const;

    LevelComponent* m_pLevelComponent = nullptr;
    ResComponent* m_pResComponent = nullptr;
    std::vector<Friend*> m_vFriends;
    std::vector<std::unique_ptr<FriendMessage>> m_vSendMessages;
    std::vector<std::unique_ptr<FriendMessage>> m_vReceiveMessages;
    std::vector<std::unique_ptr<Friend>> m_vOtherFriends;
    std::vector<std::string> m_vInviteList;
    std::vector<std::unique_ptr<Friend>> m_vPushFriends;
    std::vector<int32_t> m_vClaimedRewards;
    std::map<int32_t, ShareRewardConfig> m_mShareRewards;
    int m_nReceiveMessageNum = 0;
    bool m_bInviteFriendListReceived = false;
    bool m_bInviteListKnown = false;
    bool m_bSendListReceived = false;
    // Every friend that was ever in the friend list.
    std::vector<std::unique_ptr<Friend>> m_vOwnedFriends;
};
