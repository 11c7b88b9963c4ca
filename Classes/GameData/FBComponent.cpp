#include "GameData/FBComponent.h"

#include <algorithm>
#include <utility>

#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Platform/SocialUserData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Check.h"
#include "base/Log.h"

namespace {

FBComponent::SocialPlatform s_platform;

constexpr float kLoginWaitSeconds = 30.0f;

}  // namespace

FBComponent* FBComponent::getInstance() {
    static FBComponent* s_instance = new FBComponent();
    return s_instance;
}

FBComponent::FBComponent()
    : m_pFriendComponent(FriendComponent::getInstance()), m_pLevelComponent(LevelComponent::getInstance()) {}

void FBComponent::setSocialPlatform(SocialPlatform platform) { s_platform = std::move(platform); }

const FBComponent::SocialPlatform& FBComponent::socialPlatform() { return s_platform; }

void FBComponent::reset() {
    m_sFBId.clear();
    m_sFBName.clear();
    m_sFBIcon.clear();
    m_nNeedUpdate = 0;
    m_nFBStatus = 0;
}

void FBComponent::FBLogin() {
    if (!s_platform.login) {
        CB_FBLogin(nullptr, false);
        return;
    }
    s_platform.login([this](const SocialUserData* user, bool ok) { CB_FBLogin(user, ok); });
}

void FBComponent::CB_FBLogin(const SocialUserData* user, bool ok) {
    // A success always carries the user; one without counts as a failure.
    ok = ok && user != nullptr;
    if (ok) {
        // Shown before the request goes out: without a backend its reply
        // arrives before the send returns, and removes the dialog.
        showWaitDlg(kLoginWaitSeconds);
        FBLoginToServer(user);
    }
    ENG_LOG("连接FB:%d", ok ? 1 : 0);
    postNotify("notify_fb_connect", ok ? "1" : "0", false);
}

void FBComponent::FBLoginToServer(const SocialUserData* user) {
    if (!ENG_CHECK(user != nullptr, "a social login without a user")) {
        return;
    }
    getFBReward();
    m_sFBId = user->m_sId;
    m_sFBName = user->m_sName;
    m_sFBIcon = user->m_sPicture;

    rapidjson::Document& body = newRequest();
    auto& allocator = body.GetAllocator();
    body.AddMember("userName", textValue(getUserName(), allocator), allocator);
    body.AddMember("fbId", textValue(m_sFBId, allocator), allocator);
    body.AddMember("deviceNumber", textValue(GameData::getDeviceId(), allocator), allocator);
    httpSend("FaceBook_Login", JsonGetString(body),
             [this](bool ok, const std::string& reply) { NET_FBLogin(ok, reply); });

    // Asked whatever the backend answers.
    if (s_platform.friendList) {
        s_platform.friendList(
            [this](const std::vector<SocialUserData*>& friends, bool ok) { CB_FB_getFriendList(friends, ok); });
    }
}

bool FBComponent::getFBReward() {
    if (m_bFBReward) {
        return false;
    }
    // Paid before the backend confirms the login, as the first login's
    // gift: the platform has already logged the player in. The gold and
    // the paid mark are written together.
    SaveStep step;
    ResComponent::getInstance()->AddMoney(kRewardGold);
    talkData::getInstance()->createItem("金币", "FB赠送", std::to_string(kRewardGold));
    m_bFBReward = true;
    GameData::getInstance()->saveUserDataLocal();
    return true;
}

// The reply's "FBStatus" and "NeedUpdate" (0 when missing or not whole
// numbers):
//
//   status  always                    NeedUpdate 1 with "userData"
//   2       upload the level records  the user name only
//   3       -                         the user name; merge, then upload
//   4, 5    -                         the user name; overwrite, then upload
//   other   -                         the user name only
//
// With NeedUpdate 1 and "userData" the achievement code "23_<level>"
// follows at once; with NeedUpdate 1 the player record is saved.
void FBComponent::NET_FBLogin(bool ok, const std::string& body) {
    removeWaitDlg();
    if (!ok) {
        ENG_LOG("-----使用FB登陆服务器失败");
        return;
    }
    rapidjson::Document reply;
    Vesk_Helper::json_readFromString(body, reply);
    m_nFBStatus = Vesk_Helper::json_readInt(reply, "FBStatus", 0);
    m_nNeedUpdate = Vesk_Helper::json_readInt(reply, "NeedUpdate", 0);
    // The reply names the player (its user name is the backend identity):
    // only the status is logged.
    ENG_LOG("FB登陆服务器成功:FBStatus %d, NeedUpdate %d", m_nFBStatus, m_nNeedUpdate);
    // A count below none is none.
    m_pFriendComponent->setReceiveMessageNum(std::max(Vesk_Helper::json_readInt(reply, "messageNum", 0), 0));

    if (m_nFBStatus == kStatusUpload) {
        m_pLevelComponent->updateCheckpointToServer();
    }
    if (m_nNeedUpdate != 1) {
        return;
    }
    const rapidjson::Value* userData = findMember(reply, "userData");
    if (userData != nullptr && userData->IsObject()) {
        const rapidjson::Value* name = findMember(*userData, "userName");
        if (name != nullptr && name->IsString() && name->GetStringLength() > 0) {
            GameData::getInstance()->setUserName(std::string(name->GetString(), name->GetStringLength()));
        } else {
            ENG_LOG_WARN("the social login's user data names no user: the user name stays");
        }
        const rapidjson::Value none;
        const rapidjson::Value* checkpoint = findMember(*userData, "checkpoint");
        const rapidjson::Value& records = checkpoint != nullptr ? *checkpoint : none;
        if (m_nFBStatus == kStatusMerge) {
            m_pLevelComponent->mergeCheckpointData(records);
            m_pLevelComponent->updateCheckpointToServer();
        } else if (m_nFBStatus == kStatusOverwrite || m_nFBStatus == kStatusOverwriteAlso) {
            m_pLevelComponent->overwriteCheckpointData(records);
            m_pLevelComponent->updateCheckpointToServer();
        }
        postNotify("notify_achieve_target", "23_" + std::to_string(m_pLevelComponent->getCurrentCheckpointId()), true);
    }
    GameData::getInstance()->saveUserDataLocal();
}

void FBComponent::getFBServerData() {
    if (!isFBLogined()) {
        return;
    }
    const SocialUserData* user = s_platform.currentUser ? s_platform.currentUser() : nullptr;
    if (user != nullptr) {
        FBLoginToServer(user);
    } else {
        FBLogout();
    }
}

void FBComponent::FBLogout() {
    postNotify("notify_fb_disconnect", "", true);
    if (s_platform.logout) {
        s_platform.logout();
    }
}

bool FBComponent::isFBLogined() const { return s_platform.isAuthorized && s_platform.isAuthorized(); }

void FBComponent::CB_FB_getFriendList(const std::vector<SocialUserData*>& friends, bool ok) {
    m_pFriendComponent->initFriendList(friends, ok);
}

void FBComponent::CB_FB_getInviteFriendList(const std::vector<SocialUserData*>& friends, bool ok) {
    m_pFriendComponent->initInviteFriendList(friends, ok);
}
