#pragma once
// The social login state: the platform's social login and logout, the
// one-time reward of 20 gold for the first login, the backend login with
// the social identity ("FaceBook_Login"), which brings the player's level
// records in step with the backend's, and the request of the social friend
// list for the friends component. It keeps the last user it sent to the
// backend (id, display name, picture) for the screens; whether the player
// is logged in is asked of the platform each time, never stored here. One
// instance for the whole program.
//
// The backend takes the social id as the login gives it, without a proof
// from the social network: it must check the id itself.
//
// The game state links no platform bridge: the application delegate has
// SDKManager::connectSocial install the platform's social service here
// (setSocialPlatform); it forwards to SDKManager, which hands every answer
// over on the main thread.
// Without one the player is never logged in, a login fails at once and a
// friend list or an invitation is never answered.

#include <functional>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"

class FriendComponent;
class LevelComponent;
class SocialUserData;

class FBComponent : public DataComponent {
public:
    // The platform's answer to a login: the user (absent on failure) and
    // the success flag. The record stays the platform's.
    using LoginCallback = std::function<void(const SocialUserData* user, bool ok)>;
    // The platform's friend list; the records stay the platform's and are
    // valid for the call only.
    using FriendListCallback = std::function<void(const std::vector<SocialUserData*>& friends, bool ok)>;
    // The platform's answer to an invitation: the ids the player invited.
    using InviteCallback = std::function<void(bool ok, const std::vector<std::string>& ids)>;
    struct SocialPlatform {
        std::function<bool()> isAuthorized;
        // Each of these keeps its callback (replacing the one kept before)
        // and asks the platform.
        std::function<void(LoginCallback callback)> login;
        std::function<void()> logout;
        // The logged-in user, or null while the platform reports none.
        std::function<const SocialUserData*()> currentUser;
        std::function<void(FriendListCallback callback)> friendList;
        std::function<void(std::vector<std::string> ids, InviteCallback callback, const std::string& text)> invite;
        // The application's name as the platform reported it at start-up.
        std::function<std::string()> appName;
    };

    // The reply values of "FaceBook_Login" that the Part names.
    static constexpr int kStatusUpload = 2;
    static constexpr int kStatusMerge = 3;
    static constexpr int kStatusOverwrite = 4;
    static constexpr int kStatusOverwriteAlso = 5;
    static constexpr unsigned int kRewardGold = 20;

    // Created on first use, never released.
    static FBComponent* getInstance();
    // Replaces the platform's social service; an empty one removes it.
    static void setSocialPlatform(SocialPlatform platform);
    static const SocialPlatform& socialPlatform();

    // Asks the platform to log in; the result arrives later, in CB_FBLogin.
    void FBLogin();
    // The platform's login result. On success the backend login runs (with
    // the waiting dialog for 30 s); "notify_fb_connect" with "1" or "0" is
    // then posted for the next logic tick.
    void CB_FBLogin(const SocialUserData* user, bool ok);
    // Pays the reward when due, keeps the user's texts, sends
    // "FaceBook_Login" {"userName","fbId","deviceNumber"} and asks the
    // platform for the friend list, whatever the backend answers.
    void FBLoginToServer(const SocialUserData* user);
    // 20 gold once per player record: true when this call paid it.
    bool getFBReward();
    // The reply of "FaceBook_Login" (see the source for the status table).
    void NET_FBLogin(bool ok, const std::string& body);
    // After the game's own login: the backend login again for the
    // platform's current user, or a logout when the platform reports a
    // login without a user; nothing while the player is not logged in.
    void getFBServerData();
    // "notify_fb_disconnect" with the empty payload, delivered at once,
    // then the platform is asked to log out. Nothing here changes.
    void FBLogout();
    bool isFBLogined() const;
    // The platform's friend lists, handed on unchanged to the friends
    // component.
    void CB_FB_getFriendList(const std::vector<SocialUserData*>& friends, bool ok);
    void CB_FB_getInviteFriendList(const std::vector<SocialUserData*>& friends, bool ok);

    // Copies of the last user sent to the backend; empty until then, kept
    // after a logout.
    std::string getFBId() const { return m_sFBId; }
    std::string getFBName() const { return m_sFBName; }
    std::string getFBIcon() const { return m_sFBIcon; }
    // "FBStatus" and "NeedUpdate" of the last successful reply; 0 before.
    int getLoginStatus() const { return m_nFBStatus; }
    int getUpdateFlag() const { return m_nNeedUpdate; }

    // As at a new start of the program: no user texts, no reply values.
    // The reward flag is the player record's (loaded with it).
    void reset();

    // The one-time social-login reward was paid; saved in the player record.
    bool m_bFBReward = false;

private:
    FBComponent();

    FriendComponent* m_pFriendComponent = nullptr;
    LevelComponent* m_pLevelComponent = nullptr;
    std::string m_sFBId;
    std::string m_sFBName;
    std::string m_sFBIcon;
    int m_nNeedUpdate = 0;
    int m_nFBStatus = 0;
};
