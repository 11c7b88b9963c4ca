// The second social layer: visits and return visits for prestige
// ("sendMessage"), the received and sent messages ("getReceiveMessage",
// "getSendMessage"), recommended players ("getPushFriendsList") and the
// friends added or removed outside the social list, and the social friends
// who do not play yet.
//
// The bodies and replies of these calls name players by their game user
// names: the log gives their sizes, never the texts.

#include <algorithm>
#include <string>

#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/talkData.h"
#include "Platform/SocialUserData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

constexpr float kMessageWaitSeconds = 10.0f;
// A recommended player's records are made one per level: a level beyond
// the map's reach is not taken from the reply.
constexpr int kMaxPushLevel = 9999;

// A JSON number, or a decimal text, as an integer; the default otherwise.
int numberOrText(const rapidjson::Value& value, int defaultValue) {
    // Takes both forms because a value may come as text: "12" and 12 both give 12.
    if (value.IsString()) {
        return Vesk_Helper::string_atoi(std::string(value.GetString(), value.GetStringLength()), defaultValue);
    }
    return Vesk_Helper::json_getInt(value, defaultValue);
}

}  // namespace

// ---- visits ----

void FriendComponent::visitFriends(const std::vector<Friend*>& friends, int32_t type) {
    // Sends one message of the given type to a group of friends. The prestige is not paid here but
    // in NET_visitFriends, from what the backend says succeeded.
    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    rapidjson::Value names(rapidjson::kArrayType);
    for (const Friend* f : friends) {
        // Skips null entries, friends without loaded data and those without a game user name, as
        // the backend is given only names. The request goes out even if none is left.
        if (f != nullptr && f->m_pFriendData && !f->m_sUserName.empty()) {
            names.PushBack(textValue(f->m_sUserName, allocator), allocator);
        }
    }
    // Read now because AddMember below moves the array out, after which names is null and has no
    // size.
    const rapidjson::SizeType count = names.Size();
    body.AddMember("sendName", textValue(getUserName(), allocator), allocator);
    body.AddMember("getList", names, allocator);
    body.AddMember("messageType", textValue(std::to_string(type), allocator), allocator);
    const std::string text = JsonGetString(body);
    ENG_LOG("sendMessage:%u names, type %d", static_cast<unsigned>(count), type);
    showWaitDlg(kMessageWaitSeconds);
    httpSend("sendMessage", text, [this](bool ok, const std::string& reply) { NET_visitFriends(ok, reply); });
}

void FriendComponent::NET_visitFriends(bool ok, const std::string& body) {
    if (ok) {
        ENG_LOG("拜访好友成功--%zu bytes", body.size());
        rapidjson::Document reply;
        Vesk_Helper::json_readFromString(body, reply);
        const rapidjson::Value* kind = findMember(reply, "messageType");
        const rapidjson::Value* successes = findMember(reply, "successNum");
        // Both fields are needed to pay: the type comes from the reply, not from the request, so
        // the callback does not have to remember which visit was sent.
        if (kind != nullptr && successes != nullptr) {
            const int type = numberOrText(*kind, 0);
            const int n = Vesk_Helper::json_getInt(*successes, 0);
            // A count below 1 pays nothing.
            if (n > 0 && type == kVisit) {
                // A visit earns 2 prestige for each success, so 3 successes pay 6. The product is
                // unsigned: twice the largest 32-bit int is 4294967294, which still fits, where a
                // signed product would overflow.
                m_pResComponent->AddPrestige(2u * static_cast<unsigned int>(n));
                talkData::getInstance()->createItem("荣誉", "访问好友", std::to_string(2LL * n));
            } else if (n > 0 && type == kReturnVisit) {
                // A return visit earns 1 for each success: 3 successes pay 3.
                m_pResComponent->AddPrestige(static_cast<unsigned int>(n));
                talkData::getInstance()->createItem("荣誉", "回访好友", std::to_string(n));
            }
        }
        // A reply without "sendList" keeps the sent messages held so far; with one, they are
        // replaced.
        if (const rapidjson::Value* sent = findMember(reply, "sendList")) {
            readMessages(sent, m_vSendMessages);
        }
        // Comes after the payment so that the saved record includes the new prestige.
        GameData::getInstance()->saveUserDataLocal();
    }
    // Sent on failure as well, with "0", so that a screen waiting for the answer can react.
    postNotify("notify_send_message", ok ? "1" : "0", true);
    removeWaitDlg();
}

// ---- messages ----

// Each member: "<game user name>|<kind>" with a decimal value; a member
// whose user name is no friend's gives no message.
void FriendComponent::readMessages(const rapidjson::Value* messages,
                                   std::vector<std::unique_ptr<FriendMessage>>& into) const {
    // Destroys the old messages, even when the new value turns out unusable: pointers from
    // getSendedMessageList or getFriendMessageList for this list must not be used afterwards.
    into.clear();
    if (messages == nullptr || !messages->IsObject()) {
        return;
    }
    for (const auto& member : messages->GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const size_t bar = key.find('|');
        // Splits at the first bar: "ann|2" gives the user "ann" and kind 2. Without a bar, find
        // returns npos and substr takes the whole key as the name, with kind 0 below.
        Friend* f = getFriendByUserName(key.substr(0, bar));
        if (f == nullptr) {
            continue;
        }
        auto message = std::make_unique<FriendMessage>();
        // A plain pointer to a friend owned elsewhere, and not null here; getFriendFromGetMessage
        // relies on that when it compares names.
        message->m_pFriend = f;
        message->m_nType = bar == std::string::npos ? 0 : Vesk_Helper::string_atoi(key.substr(bar + 1), 0);
        message->m_nValue = numberOrText(member.value, 0);
        into.push_back(std::move(message));
    }
    ENG_LOG("%zu messages of %u members", into.size(), static_cast<unsigned>(messages->MemberCount()));
}

void FriendComponent::getReceiveMessage() {
    const std::string body = userNameBody();
    ENG_LOG("getReceiveMessage:%zu bytes", body.size());
    showWaitDlg(kMessageWaitSeconds);
    httpSend("getReceiveMessage", body,
             [this](bool ok, const std::string& reply) { NET_getReceiveMessage(ok, reply); });
}

void FriendComponent::NET_getReceiveMessage(bool ok, const std::string& body) {
    ENG_LOG("%zu bytes", body.size());
    if (!ok) {
        ENG_LOG("获取别人给我的消息失败");
    } else {
        rapidjson::Document reply;
        Vesk_Helper::json_readFromString(body, reply);
        readMessages(findMember(reply, "message"), m_vReceiveMessages);
        // Counts the messages kept, so those from unknown users are not in it. It replaces the
        // number that came with the login reply; a failed request leaves both the number and the
        // messages alone.
        m_nReceiveMessageNum = static_cast<int>(m_vReceiveMessages.size());
    }
    postNotify("notify_get_message", ok ? "1" : "0", true);
    removeWaitDlg();
}

void FriendComponent::getSendMessage() {
    showWaitDlg(kMessageWaitSeconds);
    httpSend("getSendMessage", userNameBody(),
             [this](bool ok, const std::string& reply) { NET_getSendMessage(ok, reply); });
}

void FriendComponent::NET_getSendMessage(bool ok, const std::string& body) {
    if (!ok) {
        ENG_LOG("取已发送的消息列表失败");
    } else {
        // Set for each successful reply, even one without "sendList", which empties the sent
        // messages.
        m_bSendListReceived = true;
        ENG_LOG("收到已发送的消息：%zu bytes", body.size());
        rapidjson::Document reply;
        Vesk_Helper::json_readFromString(body, reply);
        readMessages(findMember(reply, "sendList"), m_vSendMessages);
    }
    postNotify("notify_get_send_list", ok ? "1" : "0", true);
    removeWaitDlg();
}

// Appends to the caller's list without emptying it. The messages stay the component's and live
// until the next reply that replaces the sent ones, which may also be the answer to a visit.
void FriendComponent::getSendedMessageList(std::vector<FriendMessage*>& list) const {
    for (const auto& message : m_vSendMessages) {
        list.push_back(message.get());
    }
}

// Returns a new list of pointers, not copies: they are valid until the next successful
// getReceiveMessage reply.
std::vector<FriendMessage*> FriendComponent::getFriendMessageList() const {
    std::vector<FriendMessage*> list;
    for (const auto& message : m_vReceiveMessages) {
        list.push_back(message.get());
    }
    return list;
}

// Finds a sender among the received messages only; null when no message came from that user.
Friend* FriendComponent::getFriendFromGetMessage(const std::string& userName) const {
    const auto found = std::find_if(
        m_vReceiveMessages.begin(), m_vReceiveMessages.end(),
        [&userName](const std::unique_ptr<FriendMessage>& m) { return m->m_pFriend->m_sUserName == userName; });
    return found == m_vReceiveMessages.end() ? nullptr : (*found)->m_pFriend;
}

// ---- recommended players ----

void FriendComponent::getPushFriendsList() {
    showWaitDlg(kMessageWaitSeconds);
    httpSend("getPushFriendsList", userNameBody(),
             [this](bool ok, const std::string& reply) { NET_getPushFriendsList(ok, reply); });
}

// Replaces the recommended players with those of the reply. A failed request keeps the old ones,
// and listeners hear only of a reply that has a "pushFriend" object, even an empty one.
void FriendComponent::NET_getPushFriendsList(bool ok, const std::string& body) {
    removeWaitDlg();
    ENG_LOG("获得推送好友,%zu bytes", body.size());
    if (!ok) {
        ENG_LOG("===============获得推送好友失败");
        return;
    }
    // Frees the earlier players, so pointers from getPushFriend or getFriendFromGetPushList end
    // here. Players already moved out by addPushFriend are not affected.
    m_vPushFriends.clear();
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    const rapidjson::Value* players = findMember(reply, "pushFriend");
    if (players == nullptr || !players->IsObject()) {
        return;
    }
    for (const auto& member : players->GetObject()) {
        const std::string userName(member.name.GetString(), member.name.GetStringLength());
        // Someone who is already a friend is not recommended again.
        if (getFriendByUUID(userName) != nullptr) {
            continue;
        }
        // Held to the map's reach before the one is added: the backend's
        // level may be any integer.
        const int level = 1 + std::clamp(Vesk_Helper::json_readInt(member.value, "level", 0), -1, kMaxPushLevel - 1);
        auto player =
            std::make_unique<Friend>(userName, Vesk_Helper::json_readString(member.value, "fb", ""), "", "", true);
        player->m_pFriendData = std::make_unique<FriendData>();
        // One record for each level up to one above the reply's, since the number of records
        // stands for the friend's level. Level 5 gives ids 1 to 6 and a missing level gives just
        // id 1; -1 or lower gives no record, and 9998 or higher stops at 9999.
        for (int id = 1; id <= level; ++id) {
            CheckPoint record(id, 0, 0, true, false);
            record.m_nReserved = 0;
            player->m_pFriendData->m_vCheckpoints.push_back(record);
        }
        m_vPushFriends.push_back(std::move(player));
    }
    postNotify("notify_get_pushFriend", "", true);
}

// Appends without emptying the list; the players remain the component's and must not be freed by
// the caller.
void FriendComponent::getPushFriend(std::vector<Friend*>& list) const {
    for (const auto& player : m_vPushFriends) {
        list.push_back(player.get());
    }
}

Friend* FriendComponent::getFriendFromGetPushList(const std::string& userName) const {
    const auto found =
        std::find_if(m_vPushFriends.begin(), m_vPushFriends.end(),
                     [&userName](const std::unique_ptr<Friend>& f) { return f->m_sUserName == userName; });
    return found == m_vPushFriends.end() ? nullptr : found->get();
}

// Moves a recommended player to the friends. The entry is matched by user name, so the caller may
// pass either the pointer it was handed or a record of its own; false when no entry has that name.
bool FriendComponent::addPushFriend(Friend* pushFriend) {
    if (pushFriend == nullptr) {
        return false;
    }
    const auto found = std::find_if(
        m_vPushFriends.begin(), m_vPushFriends.end(),
        [pushFriend](const std::unique_ptr<Friend>& f) { return f->m_sUserName == pushFriend->m_sUserName; });
    if (found == m_vPushFriends.end()) {
        return false;
    }
    // Taken out before the erase, which would otherwise destroy the player, possibly the very
    // object pushFriend points to.
    std::unique_ptr<Friend> entry = std::move(*found);
    m_vPushFriends.erase(found);
    if (entry.get() == pushFriend) {
        // The same object changes owner without being copied, so the caller's pointer stays valid.
        appendFriend(std::move(entry));
    } else {
        // A friend record of the caller's: the list takes a copy, and the
        // entry handed out before stays valid with the component.
        m_vOwnedFriends.push_back(std::move(entry));
        appendFriend(std::make_unique<Friend>(*pushFriend));
    }
    return true;
}

bool FriendComponent::deleteFriend(Friend* removed) {
    // Only friends added as recommended players can be removed; the others come from the social
    // list and are refused.
    if (removed == nullptr || !removed->m_bRecommended) {
        return false;
    }
    // Matched by name, not by address, so a copy of the friend's record works too.
    const std::string userName = removed->m_sUserName;
    const auto found = std::find_if(m_vFriends.begin(), m_vFriends.end(),
                                    [&userName](const Friend* f) { return f->m_sUserName == userName; });
    if (found == m_vFriends.end()) {
        return false;
    }
    // Still the component's: pointers handed out stay valid.
    m_vFriends.erase(found);
    return true;
}

// Adds players in order and stops with false at the first one who is already a friend; those added
// before it stay. Because each is added before the next is checked, a name given twice also stops
// the call.
bool FriendComponent::addVisitedFriend(const std::vector<Friend*>& friends) {
    for (const Friend* f : friends) {
        if (f == nullptr) {
            continue;
        }
        if (getFriendByUUID(f->m_sUserName) != nullptr) {
            return false;
        }
        // The list gets its own deep copy, including the level data, so the caller keeps its
        // records and may free them.
        appendFriend(std::make_unique<Friend>(*f));
    }
    return true;
}

// ---- social friends who do not play yet ----

void FriendComponent::initInviteFriendList(const std::vector<SocialUserData*>& friends, bool ok) {
    // A failed request changes nothing and sends no notification, and the list does not count as
    // received.
    if (!ok) {
        return;
    }
    m_bInviteFriendListReceived = true;
    for (const SocialUserData* entry : friends) {
        if (entry == nullptr) {
            continue;
        }
        // A friend already known by this social id is updated in place and gets no second entry.
        // The user name becomes the social id here as well, since that is the field the invite
        // sends.
        if (Friend* known = getFriendByFBID(entry->m_sId)) {
            known->m_sPicture = entry->m_sPicture;
            known->m_sName = entry->m_sName;
            known->m_sUserName = entry->m_sId;
        } else {
            // The social id goes in the game-user-name field: the invite
            // sends that field.
            m_vOtherFriends.push_back(
                std::make_unique<Friend>(entry->m_sId, "", entry->m_sName, entry->m_sPicture, false));
        }
    }
    postNotify("notify_get_invite_friend", "", true);
}

// Appends to the caller's list; the friends stay owned by the component.
void FriendComponent::getOtherFriendList(std::vector<Friend*>& list) const {
    for (const auto& f : m_vOtherFriends) {
        list.push_back(f.get());
    }
}
