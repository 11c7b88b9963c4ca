#pragma once
// The one bridge object through which the game asks the platform for the
// social login, friend lists, invitations, a store purchase of gold, the
// store's rating page, a support mail and the local notifications. Each
// request is one platform message (PlatMsg.h); requests that expect an
// answer keep the caller's callback, which the answer reaches through the
// game_ entry points below (called by the native entry's dispatch on the
// main thread). Each kind keeps one callback, replaced by each new request
// and cleared when its answer is delivered, so every request is answered
// once; an answer with nothing waiting for it is dropped with one log line
// (and the friend records it carried are freed).
//
// Everything runs on the main thread.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Platform/SocialUserData.h"
#include "object/Ref.h"

class BackendClient;

enum class SocialService : int { Facebook = 1 };

class SDKManager : public eng::Ref {
public:
    // (user, ok): the logged-in user, null on failure. The record belongs to
    // the bridge.
    using LoginCallback = std::function<void(SocialUserData* user, bool ok)>;
    // (friends, ok): the records are the receiver's from then on.
    using FriendsCallback = std::function<void(const std::vector<SocialUserData*>& friends, bool ok)>;
    // (ok, the invited ids)
    using InviteCallback = std::function<void(bool ok, const std::vector<std::string>& ids)>;

    // The service every request names.
    static constexpr int kService = static_cast<int>(SocialService::Facebook);
    // More ids than this make an invitation without ids.
    static constexpr size_t kMaxInvitedFriends = 10;

    // Created on first use and kept for the run.
    static SDKManager* getInstance();
    // Ends the manager, as the end of the process does: its waiting
    // callbacks go with it, and the next getInstance() reads the stored
    // rating flag again.
    static void releaseInstance();
    ~SDKManager() override;

    static bool isServiceAuthorized();
    // Message 33.
    static void loginToSocialService(LoginCallback callback);
    // Message 34.
    static void logoutSocialService();
    // Message 35 (friends who may be shown) and 36 (who may be invited).
    static void getSocialFriendList(FriendsCallback callback);
    static void getSocialInviteFriendList(FriendsCallback callback);
    // Message 37; more than kMaxInvitedFriends ids send none.
    static void inviteFriends(std::vector<std::string> ids, InviteCallback callback, const std::string& inviteText);
    // Message 16 with {"channel":..,"money":..,"id":..,"ex":..,"rate":..};
    // the result reaches ResComponent::APP_buyCoin.
    static void payToBuyCoin(int money, const std::string& id, const std::string& ex, int channel, int rate);
    // The logged-in user; null while the platform reports no social login.
    static SocialUserData* getSocialUserData();
    // Message 15.
    static void rateGame();
    // Message 3: the support mail with the application and device details.
    static void openMailToSupport();
    static bool isDevicePortrait();
    // "Facebook" for the social network, else "".
    static std::string getServiceName(SocialService service);
    // Leaving for the background: "applicationLifesAreFull" when the game
    // state allows it and the lives are full in more than 30 s, and
    // "applicationSleepTooLong" after a day (message 12 each).
    static void addLocalNotification();
    // Spelled so: cancels every pending local notification (message 13).
    static void removeLocalNofification();
    // Hands the rating request to the panel's opener (connectRatingPanel);
    // the first time also stores "isFirstRating".
    static void showRatingAlert();

    // The economy's store purchases go out through payToBuyCoin with the
    // product ids of BaseDefine::getPayProductId, its sale reports through
    // Vesk_Plat_Analytics::onPay, and its payment reports to the client
    // `paymentClient` gives at each call (the game's CustomNet); disconnect
    // removes all three.
    static void connectEconomy(std::function<BackendClient*()> paymentClient);
    static void disconnectEconomy();
    // The social state's platform service: login, logout, the logged-in
    // user, the friend list (its records freed after the social state has
    // read them), the invite dialog and the application's name as message
    // 1 reported it; disconnect removes it.
    static void connectSocial();
    static void disconnectSocial();
    // The rating panel belongs to the UI kit, above the bridge: the
    // application delegate hands its opener here, and showRatingAlert calls
    // it (none connected: no panel opens). disconnect removes it.
    static void connectRatingPanel(std::function<void()> open);
    static void disconnectRatingPanel();

    // Copies of the pending callbacks.
    LoginCallback loginCallBack() const { return m_cbLogin; }
    FriendsCallback friendsCallBack() const { return m_cbFriends; }
    FriendsCallback inviteFriendsCallBack() const { return m_cbInviteFriends; }
    InviteCallback inviteCallBack() const { return m_cbInvite; }

    bool isFirstRatingDone() const { return m_bIsFirstRating; }

    // How long game_watchGetCountDownTime waits for the main thread before it
    // gives up (its answer is then -1, with a log line).
    static constexpr std::chrono::milliseconds kMainThreadWait{1000};
    static void setMainThreadWait(std::chrono::milliseconds bound);

private:
    friend void game_LoginCallBack(bool ok, SocialUserData* user);
    friend void game_GetFriendListCallBack(bool ok, bool invitable, const std::vector<SocialUserData*>& list);
    friend void game_InviteFriendCallBack(bool ok, const std::vector<std::string>& ids);

    SDKManager();

    int m_nService = kService;
    bool m_bIsFirstRating = false;
    LoginCallback m_cbLogin;
    FriendsCallback m_cbFriends;
    FriendsCallback m_cbInviteFriends;
    InviteCallback m_cbInvite;
};

// ---- the platform's answers (main thread) ----
void game_LoginCallBack(bool ok, SocialUserData* user);
void game_GetFriendListCallBack(bool ok, bool invitable, const std::vector<SocialUserData*>& list);
void game_InviteFriendCallBack(bool ok, const std::vector<std::string>& ids);
// Logs the flag (the text can hold a store receipt), then hands
// ResComponent::APP_buyCoin to the next frame.
void game_buyCoins(bool ok, const std::string& text);
void game_verifyPayCoins(bool ok, const std::string& text);

// ---- exported entry points of the gift countdown (nothing in the game
// ---- calls them). Callable from any thread: the countdown runs on the
// ---- main thread (handed over when called elsewhere; the getter waits).
extern "C" {
__attribute__((visibility("default"))) void game_watchStartCountDown();
// -1 no countdown, 0 the gift is ready, else the seconds left.
__attribute__((visibility("default"))) int game_watchGetCountDownTime();
__attribute__((visibility("default"))) void game_watchCollectGift();
// Returns n.
__attribute__((visibility("default"))) int game_addCoins(int n);
}
