// Invitations: the reward tiers of "share_reward.txt", the invited list the
// backend keeps ("getInviteList", "inviteFriend"), the invite through the
// platform, the claims and the stored claimed tiers "inviteReward".

#include <algorithm>
#include <string>

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/UserDefault.h"

namespace {

constexpr size_t kMinTableLines = 3;
constexpr float kInviteWaitSeconds = 10.0f;
// The stored claimed tiers give each tier one digit, and their prefix one
// character.
constexpr int32_t kHighestTier = 9;

const char* const kTableError = "share_reward.txt read error!";

}  // namespace

// ---- the tier table and the claimed tiers ----

void FriendComponent::ReadShareRewardConfigFile(std::map<int32_t, ShareRewardConfig>& tiers,
                                                const std::string& fileName) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(fileName, lines)) {
        return;
    }
    // A usable table is a header and at least two tier lines; anything shorter leaves the tiers as
    // they were.
    if (lines.size() < kMinTableLines) {
        ENG_LOG("%s", kTableError);
        return;
    }
    std::vector<std::string> header;
    Vesk_Helper::string_split(lines[0], header, ",");
    size_t beyondHighest = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        Vesk_Helper::string_split(lines[i], cells, ",");
        // A line must have as many cells as the header. A bad one is skipped but still uses up its
        // number, so the tiers after it keep theirs.
        if (cells.size() != header.size()) {
            ENG_LOG("%s", kTableError);
            continue;
        }
        // The tier is the line's position below the header, not the value in its first cell: the
        // third line after the header is tier 3 whatever it says. Moving lines therefore changes
        // what stored claims refer to.
        const auto tier = static_cast<int32_t>(i);
        if (tier > kHighestTier) {
            ++beyondHighest;
            continue;
        }
        // A cell beyond the end of the line counts as 0, so a table with fewer than four columns
        // still loads.
        auto cell = [&cells](size_t n) { return n < cells.size() ? Vesk_Helper::string_atoi(cells[n], 0) : 0; };
        // Replaces a tier already in the map; tiers that the file does not give are left alone,
        // since the map is not cleared first.
        tiers[tier] = ShareRewardConfig(tier, cell(1), cell(2), cell(3));
    }
    if (beyondHighest > 0) {
        ENG_LOG_WARN("%s: %zu tiers beyond tier %d left out (a claimed tier is stored as one digit)", fileName.c_str(),
                     beyondHighest, kHighestTier);
    }
}

// The text is a one-character prefix (the invited count, 9 for nine or
// more), then a digit per claimed tier in the order claimed.
void FriendComponent::loadReward() {
    m_vClaimedRewards.clear();
    const std::string text = eng::UserDefault::getInstance()->getStringForKey(kInviteRewardKey, "");
    // Starts at 1 to step over the prefix: "513" gives the claimed tiers 1 and 3. A character that
    // is no digit is read as tier 0.
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        m_vClaimedRewards.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    }
}

void FriendComponent::saveReward() {
    // Capped at 9 to keep the prefix one character long, as loadReward skips exactly one. With 12
    // invited and tiers 1 and 2 claimed the text is "912"; an uncapped "1212" would load as tiers
    // 2, 1 and 2.
    std::string text = std::to_string(std::min(getInviteListSize(), static_cast<int>(kHighestTier)));
    for (int32_t tier : m_vClaimedRewards) {
        text += std::to_string(tier);
    }
    auto* settings = eng::UserDefault::getInstance();
    settings->setStringForKey(kInviteRewardKey, text);
    settings->flush();
}

// The pointer leads into the map itself and stays valid while the tier's entry is there.
ShareRewardConfig* FriendComponent::getShareRewardById(int32_t tier) {
    const auto found = m_mShareRewards.find(tier);
    return found == m_mShareRewards.end() ? nullptr : &found->second;
}

// Pays a tier once: it must not be claimed yet, must have a row, and the invited list must be at
// least as long as the row asks. When one of these fails, nothing is paid or stored.
bool FriendComponent::getInviteReward(int32_t tier) {
    if (std::find(m_vClaimedRewards.begin(), m_vClaimedRewards.end(), tier) != m_vClaimedRewards.end()) {
        return false;
    }
    const ShareRewardConfig* row = getShareRewardById(tier);
    if (row == nullptr || getInviteListSize() < row->m_nFriendsNeeded) {
        return false;
    }
    // The currency's cap may refuse the amount: the tier is claimed all the
    // same. The reward and the claimed tier are written together.
    SaveStep step;
    // One currency per tier: silver is looked at only when the gold is below 1, so a row with 50
    // gold and 200 silver pays just the 50 gold.
    if (row->m_nGold >= 1) {
        m_pResComponent->AddMoney(static_cast<unsigned int>(row->m_nGold));
        talkData::getInstance()->createItem("金币", "邀请赠送", std::to_string(row->m_nGold));
    } else if (row->m_nSilver >= 1) {
        m_pResComponent->AddCoin(static_cast<unsigned int>(row->m_nSilver));
        talkData::getInstance()->createItem("银币", "邀请赠送", std::to_string(row->m_nSilver));
    }
    // Reached for a row without gold and silver too, which is then claimed without a payment. The
    // tier must be in the list before saveReward, which writes the text from it.
    m_vClaimedRewards.push_back(tier);
    saveReward();
    return true;
}

// ---- the invited list ----

std::string FriendComponent::userNameBody() {
    rapidjson::Document& body = newRequest();
    body.AddMember("userName", textValue(getUserName(), body.GetAllocator()), body.GetAllocator());
    return JsonGetString(body);
}

// Works in two rounds. Until the invited list is known it only sends the request and returns
// false; the caller asks again after "notify_get_invite_list". Then it appends the friends not
// invited yet, without emptying the list it was given, and returns true.
bool FriendComponent::getCanInviteList(std::vector<Friend*>& list) {
    if (!m_bInviteListKnown) {
        // Shown before the request: without a backend the reply comes
        // before the send returns, and removes it.
        showWaitDlg(kInviteWaitSeconds);
        httpSend("getInviteList", userNameBody(),
                 [this](bool ok, const std::string& reply) { NET_getInviteList(ok, reply); });
        // False even when the reply has already arrived during the send: the list is filled only
        // by a later call.
        return false;
    }
    for (Friend* f : m_vFriends) {
        if (std::find(m_vInviteList.begin(), m_vInviteList.end(), f->m_sUserName) == m_vInviteList.end()) {
            list.push_back(f);
        }
    }
    return true;
}

// Shared by both replies, which carry the whole invited list: it replaces the one held here and is
// not merged with it.
bool FriendComponent::readInviteList(const std::string& body) {
    // Set before the body is looked at, so a reply without the array also counts as known and
    // leaves an empty list; getCanInviteList then does not ask again.
    m_bInviteListKnown = true;
    m_vInviteList.clear();
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    const rapidjson::Value* list = findMember(reply, "inviteList");
    if (list == nullptr || !list->IsArray()) {
        return false;
    }
    for (const rapidjson::Value& id : list->GetArray()) {
        m_vInviteList.push_back(Vesk_Helper::json_getString(id, ""));
    }
    return true;
}

void FriendComponent::NET_getInviteList(bool ok, const std::string& body) {
    removeWaitDlg();
    // A failed request leaves the list unknown, so the next getCanInviteList sends it again.
    // Listeners are told only when an array was read.
    if (ok && readInviteList(body)) {
        postNotify("notify_get_invite_list", "", true);
    }
}

bool FriendComponent::inviteFriend(const std::vector<Friend*>& friends) {
    std::vector<std::string> ids;
    for (const Friend* f : friends) {
        // Null entries and friends already on the invited list are left out, so the platform is
        // not asked to invite them twice.
        if (f != nullptr &&
            std::find(m_vInviteList.begin(), m_vInviteList.end(), f->m_sUserName) == m_vInviteList.end()) {
            ids.push_back(f->m_sUserName);
        }
    }
    const FBComponent::SocialPlatform& platform = FBComponent::socialPlatform();
    std::string text = getLanguageString("fb_share", "tips");
    Vesk_Helper::string_replace(text, platform.appName ? platform.appName() : std::string(), "%gameName%");
    showWaitDlg(kInviteWaitSeconds);
    if (platform.invite) {
        platform.invite(
            std::move(ids),
            [this](bool ok, const std::vector<std::string>& invited) { CB_FB_inviteFriend(ok, invited); }, text);
    }
    return true;
}

// Takes the ids the platform reports as invited, which may be fewer than those it was asked for,
// and passes them on to the backend. The invited list changes only when the backend's reply
// arrives.
void FriendComponent::CB_FB_inviteFriend(bool ok, const std::vector<std::string>& ids) {
    if (!ok || ids.empty()) {
        return;
    }
    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const std::string& id : ids) {
        list.PushBack(textValue(id, allocator), allocator);
    }
    body.AddMember("userName", textValue(getUserName(), allocator), allocator);
    // AddMember moves the array into the body and leaves list null, so it must be filled before
    // this.
    body.AddMember("friendList", list, allocator);
    httpSend("inviteFriend", JsonGetString(body),
             [this](bool replyOk, const std::string& reply) { NET_inviteFriend(replyOk, reply); });
}

void FriendComponent::NET_inviteFriend(bool ok, const std::string& body) {
    removeWaitDlg();
    if (ok && readInviteList(body)) {
        // The event carries the length of the whole list just received, not the number of friends
        // added by this invite.
        talkData::getInstance()->onEventParamCount("邀请好友个数", std::to_string(m_vInviteList.size()));
        postNotify("notify_invite_friend", "", true);
    }
}
