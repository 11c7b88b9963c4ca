// The friends component's construction, the friend list rebuilt after each
// social login ("getFriend" per friend) and the friends' results of a
// level.

#include "GameData/FriendComponent.h"

#include <algorithm>
#include <utility>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ResComponent.h"
#include "Platform/SocialUserData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

// Optional sign, then at least one decimal digit.
bool isWholeNumber(const std::string& text) {
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// A friend's record text: level id, best score and stars joined by "|".
bool isFriendRecordText(const rapidjson::Value& element) {
    if (!element.IsString()) {
        return false;
    }
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(std::string(element.GetString(), element.GetStringLength()), pieces, "|");
    return pieces.size() == 3 && std::all_of(pieces.begin(), pieces.end(), isWholeNumber);
}

std::string textOf(const rapidjson::Value& value) { return std::string(value.GetString(), value.GetStringLength()); }

}  // namespace

const char* const FriendComponent::kShareRewardFile = "share_reward.txt";
const char* const FriendComponent::kInviteRewardKey = "inviteReward";

FriendComponent* FriendComponent::getInstance() {
    static FriendComponent* s_instance = new FriendComponent();
    return s_instance;
}

FriendComponent::FriendComponent()
    : m_pLevelComponent(LevelComponent::getInstance()), m_pResComponent(ResComponent::getInstance()) {
    reload();
}

FriendComponent::~FriendComponent() = default;

void FriendComponent::reload(const std::string& tierTable) {
    m_vFriends.clear();
    m_vSendMessages.clear();
    m_vReceiveMessages.clear();
    m_vOtherFriends.clear();
    m_vInviteList.clear();
    m_vPushFriends.clear();
    m_vClaimedRewards.clear();
    m_mShareRewards.clear();
    m_vOwnedFriends.clear();
    m_nReceiveMessageNum = 0;
    m_bInviteFriendListReceived = false;
    m_bInviteListKnown = false;
    m_bSendListReceived = false;
    ReadShareRewardConfigFile(m_mShareRewards, tierTable);
    loadReward();
}

Friend* FriendComponent::appendFriend(std::unique_ptr<Friend> made) {
    Friend* added = made.get();
    m_vOwnedFriends.push_back(std::move(made));
    m_vFriends.push_back(added);
    return added;
}

// ---- the friend list ----

void FriendComponent::initFriendList(const std::vector<SocialUserData*>& friends, bool ok) {
    if (!ok) {
        ENG_LOG("-----获取FB好友失败");
        return;
    }
    for (const SocialUserData* entry : friends) {
        if (entry == nullptr) {
            continue;
        }
        Friend* known = nullptr;
        if (!entry->m_sId.empty()) {
            known = getFriendByFBID(entry->m_sId);
        }
        if (known != nullptr) {
            known->m_sName = entry->m_sName;
            known->m_sPicture = entry->m_sPicture;
        } else {
            auto made = std::make_unique<Friend>("", entry->m_sId, entry->m_sName, entry->m_sPicture, false);
            made->m_pFriendData = std::make_unique<FriendData>();
            appendFriend(std::move(made));
        }
        rapidjson::Document& body = newRequest();
        body.AddMember("fbId", textValue(entry->m_sId, body.GetAllocator()), body.GetAllocator());
        customNetHttpSend("getFriend", JsonGetString(body),
                          [this](bool replyOk, const std::string& reply) { NET_getFriendData(replyOk, reply); });
    }
    GameData::getInstance()->saveUserDataLocal();
}

// The reply names a friend's game user name: the log gives its length.
void FriendComponent::NET_getFriendData(bool ok, const std::string& body) {
    if (!ok) {
        ENG_LOG("==========获取服务器好友数据失败");
        return;
    }
    ENG_LOG("==========获取好友数据成功:%zu bytes", body.size());
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    const rapidjson::Value* name = findMember(reply, "friendName");
    const rapidjson::Value* fbId = findMember(reply, "friendFBId");
    Friend* updated = nullptr;
    if (name == nullptr || !name->IsString() || fbId == nullptr || !fbId->IsString()) {
        ENG_LOG_WARN("a friend's data names no friend: no friend changes");
    } else if (Friend* found = getFriendByFBID(textOf(*fbId)); found != nullptr && found->m_pFriendData) {
        found->m_sUserName = textOf(*name);
        const rapidjson::Value* records = findMember(reply, "checkpointData");
        if (records != nullptr && records->IsArray()) {
            std::vector<CheckPoint>& list = found->m_pFriendData->m_vCheckpoints;
            list.clear();
            for (const rapidjson::Value& element : records->GetArray()) {
                if (!isFriendRecordText(element)) {
                    ENG_LOG_WARN("a friend's level record is not three numbers joined by \"|\": skipped");
                    continue;
                }
                list.push_back(*LevelComponent::createFriendCheckpoint(textOf(element)));
            }
        }
        updated = found;
    }
    GameData::getInstance()->saveUserDataLocal();
    // The map's friend pictures follow the friend's level.
    if (updated != nullptr) {
        postNotify("notify_get_friend", "", true);
    }
}

Friend* FriendComponent::getFriendByFBID(const std::string& fbId) const {
    const auto found =
        std::find_if(m_vFriends.begin(), m_vFriends.end(), [&fbId](const Friend* f) { return f->m_sFBId == fbId; });
    return found == m_vFriends.end() ? nullptr : *found;
}

Friend* FriendComponent::getFriendByUserName(const std::string& userName) const {
    const auto found = std::find_if(m_vFriends.begin(), m_vFriends.end(), [&userName](const Friend* f) {
        return f->m_pFriendData != nullptr && f->m_sUserName == userName;
    });
    return found == m_vFriends.end() ? nullptr : *found;
}

Friend* FriendComponent::getFriendByUUID(const std::string& userName) const {
    const auto found = std::find_if(m_vFriends.begin(), m_vFriends.end(),
                                    [&userName](const Friend* f) { return f->m_sUserName == userName; });
    return found == m_vFriends.end() ? nullptr : *found;
}

void FriendComponent::getGameFriendList(std::vector<Friend*>& list) const {
    for (Friend* f : m_vFriends) {
        if (!f->m_sUserName.empty()) {
            list.push_back(f);
        }
    }
}

// ---- the friends' results of a level ----

void FriendComponent::getFriendCheckpointData(int32_t levelId, std::vector<CheckpointResult>& rows) const {
    rows.clear();
    for (const Friend* f : m_vFriends) {
        if (!f->m_pFriendData) {
            continue;
        }
        for (const CheckPoint& record : f->m_pFriendData->m_vCheckpoints) {
            if (record.m_nId == levelId) {
                rows.push_back({f->m_sName, f->m_sPicture, levelId, record.m_nScore, f->m_sUserName});
            }
        }
    }
    const auto& own = m_pLevelComponent->getCheckpointList();
    const auto played = std::find_if(own.begin(), own.end(), [levelId](const std::unique_ptr<CheckPoint>& record) {
        return record->m_nId == levelId;
    });
    if (played != own.end()) {
        GameData* data = GameData::getInstance();
        rows.push_back({data->getFBName(), data->getFBIcon(), levelId, (*played)->m_nScore, data->getFBId()});
    }
    std::sort(rows.begin(), rows.end(), &FriendComponent::SortByScore);
}

bool FriendComponent::SortByScore(const CheckpointResult& first, const CheckpointResult& second) {
    return first.m_nScore > second.m_nScore;
}
