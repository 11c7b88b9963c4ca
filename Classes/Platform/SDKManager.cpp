/*
 * Joins the game's components to the platform bridge in both directions. A request stores its
 * callback and sends a message; when the answer arrives, the matching game_ function takes the
 * callback out and runs it. The connect methods install hooks in the economy and social
 * components, which then reach the store, the backend and the social service through this class,
 * and the disconnect methods put empty hooks back. The exported game_watch functions may be called
 * on the platform's thread and move their work to the main thread's queue.
 */
#include "Platform/SDKManager.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "GameData/DataComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "Platform/BackendClient.h"
#include "Platform/BaseDefine.h"
#include "Platform/DeploymentSettings.h"
#include "Platform/PayProduct.h"
#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Plat_Analytics.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "platform/UserDefault.h"

namespace {

// The saved flag reads the other way round from its name: it is false until showRatingAlert() has
// run once, and true from then on.
const char* const kFirstRatingKey = "isFirstRating";
constexpr int kMinFullLifeSeconds = 30;
// One day: 24 * 3600 seconds.
constexpr long kSleepTooLongSeconds = 86400;

// The language text of a section's "tips" key; empty when there is none.
std::string s_tips(const std::string& section) {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    if (model == nullptr) {
        return std::string();
    }
    // Section and key are joined without a separator: "push_notice_life_max" is looked up as
    // "push_notice_life_maxtips". Testing the map first makes an absent or empty entry give an
    // empty text, whatever getStringRes would answer for it.
    const auto found = model->m_map_StringRes.find(section + "tips");
    if (found == model->m_map_StringRes.end() || found->second.empty()) {
        return std::string();
    }
    return model->getStringRes(section, "tips", "");
}

// A stored callback answers once: it is taken out (and cleared) before it
// runs, so it may store the next request's callback. Nothing stored: the
// answer is dropped with one log line.
template <class Callback>
Callback s_takeOnce(Callback& stored, const char* kind) {
    Callback taken = std::move(stored);
    // A moved-from std::function may still hold something, so it is emptied by hand; otherwise a
    // second answer could run the old callback again.
    stored = nullptr;
    if (!taken) {
        ENG_LOG("%s answer dropped: no request is waiting for it", kind);
    }
    return taken;
}

// Deletes the friend records that the dispatcher made with new. The list's pointers must not be
// used afterwards.
void s_freeRecords(const std::vector<SocialUserData*>& list) {
    for (SocialUserData* user : list) {
        delete user;
    }
}

SDKManager* s_instance = nullptr;
// The rating panel's opener (connectRatingPanel).
std::function<void()> s_openRatingPanel;

}  // namespace

SDKManager::SDKManager() : m_bIsFirstRating(eng::UserDefault::getInstance()->getBoolForKey(kFirstRatingKey, false)) {}

SDKManager::~SDKManager() = default;

SDKManager* SDKManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new SDKManager();
    }
    return s_instance;
}

void SDKManager::releaseInstance() {
    SDKManager* instance = s_instance;
    // Emptied before the release, so that code run by release() cannot get the old instance back
    // through getInstance().
    s_instance = nullptr;
    if (instance != nullptr) {
        instance->release();
    }
}

bool SDKManager::isServiceAuthorized() { return plat_IsServiceAuthorized(getInstance()->m_nService); }

void SDKManager::loginToSocialService(LoginCallback callback) {
    SDKManager* self = getInstance();
    // Stored before the message goes out, so the answer finds it however soon it comes. There is
    // one slot: a second login request before the answer replaces the first callback, which then
    // gets no answer.
    self->m_cbLogin = std::move(callback);
    plat_LoginToService(self->m_nService);
}

void SDKManager::logoutSocialService() { plat_LogoutSocialService(getInstance()->m_nService); }

void SDKManager::getSocialFriendList(FriendsCallback callback) {
    SDKManager* self = getInstance();
    self->m_cbFriends = std::move(callback);
    plat_GetFriendList(self->m_nService, false);
}

void SDKManager::getSocialInviteFriendList(FriendsCallback callback) {
    SDKManager* self = getInstance();
    // Has a slot of its own, so a request for invitable friends can wait beside one for the plain
    // friend list.
    self->m_cbInviteFriends = std::move(callback);
    plat_GetFriendList(self->m_nService, true);
}

void SDKManager::inviteFriends(std::vector<std::string> ids, InviteCallback callback, const std::string& inviteText) {
    // A list over the limit is emptied, not shortened: the message still goes out, with an empty
    // "friends" text, and the callback still waits for the answer.
    if (ids.size() > kMaxInvitedFriends) {
        ids.clear();
    }
    SDKManager* self = getInstance();
    self->m_cbInvite = std::move(callback);
    plat_InviteFriends(self->m_nService, ids, inviteText);
}

// Only sends the request. The result comes back later through game_buyCoins and
// game_verifyPayCoins, not through a callback given here.
void SDKManager::payToBuyCoin(int money, const std::string& id, const std::string& ex, int channel, int rate) {
    PlatJsonWriter json;
    json.beginObject()
        .intMember("channel", channel)
        .intMember("money", money)
        .textMember("id", id)
        .textMember("ex", ex)
        .intMember("rate", rate)
        .endObject();
    plat_PayToBuyCoin(json.str());
}

void SDKManager::connectEconomy(std::function<BackendClient*()> paymentClient) {
    PayProduct products;
    BaseDefine::getPayProductId(0, products);
    ResComponent::StoreHooks hooks;
    hooks.payToBuyCoin = &SDKManager::payToBuyCoin;
    hooks.onPay = &Vesk_Plat_Analytics::onPay;
    // The order matters: index 0 is pack 1 and index 4 is pack 5.
    hooks.productIds = {products.m_sHandOfCoins, products.m_sPileOfCoins, products.m_sBagOfCoins,
                        products.m_sSackOfCoins, products.m_sBoxOfCoins};
    ResComponent::setStoreHooks(std::move(hooks));
    // The sender keeps a copy of paymentClient and asks it at each send, so the client need not
    // exist yet and one made anew after a release is picked up without connecting again.
    DataComponent::setCustomNetSender([paymentClient](const std::string& function, const std::string& body,
                                                      const DataComponent::BackendCallback& callback) {
        BackendClient* client = paymentClient ? paymentClient() : nullptr;
        if (client != nullptr) {
            client->httpSend(function, body, callback);
        } else if (callback) {
            // Without a client the request is answered at once as failed, so its caller is not
            // left waiting.
            callback(false, std::string());
        }
    });
}

void SDKManager::disconnectEconomy() {
    ResComponent::setStoreHooks({});
    DataComponent::setCustomNetSender(nullptr);
}

void SDKManager::connectSocial() {
    FBComponent::SocialPlatform platform;
    platform.isAuthorized = &SDKManager::isServiceAuthorized;
    platform.login = [](FBComponent::LoginCallback callback) {
        loginToSocialService([callback = std::move(callback)](SocialUserData* user, bool ok) { callback(user, ok); });
    };
    platform.logout = &SDKManager::logoutSocialService;
    // A user record without an id is no user (the bridge empties it on a
    // failed login).
    platform.currentUser = []() -> const SocialUserData* {
        const SocialUserData* user = getSocialUserData();
        return user != nullptr && !user->m_sId.empty() ? user : nullptr;
    };
    platform.friendList = [](FBComponent::FriendListCallback callback) {
        // The records are freed as soon as the component's callback returns, so it must copy what
        // it wants to keep. A direct caller of getSocialFriendList() or
        // getSocialInviteFriendList() gets no such wrapper and has to delete the records itself.
        getSocialFriendList([callback = std::move(callback)](const std::vector<SocialUserData*>& list, bool ok) {
            callback(list, ok);
            s_freeRecords(list);
        });
    };
    platform.invite = &SDKManager::inviteFriends;
    platform.appName = []() -> std::string {
        // Asks hasInstance() first, so that a missing app gives an empty name.
        return Vesk_App::hasInstance() ? Vesk_App::getInstance()->m_appInfo.m_sAppName : std::string();
    };
    FBComponent::setSocialPlatform(std::move(platform));
}

void SDKManager::disconnectSocial() { FBComponent::setSocialPlatform({}); }

void SDKManager::connectRatingPanel(std::function<void()> open) { s_openRatingPanel = std::move(open); }

void SDKManager::disconnectRatingPanel() { s_openRatingPanel = nullptr; }

// Null while the platform reports no login, even if a record is stored. The pointer is to the
// bridge's own record and must not be deleted.
SocialUserData* SDKManager::getSocialUserData() {
    return isServiceAuthorized() ? plat_GetUserData(getInstance()->m_nService) : nullptr;
}

void SDKManager::rateGame() { plat_rateApp(); }

void SDKManager::openMailToSupport() {
    Vesk_App* app = Vesk_App::getInstance();
    // Without an app, default records stand in, so the mail can still be opened.
    const Vesk_AppInfo appInfo = app != nullptr ? app->m_appInfo : Vesk_AppInfo();
    const Vesk_DeviceInfo device = app != nullptr ? app->m_deviceInfo : Vesk_DeviceInfo();
    const std::string subject = appInfo.m_sAppName + " Support";
    const std::string body = "Hi,<br /><br /><br /><br /><br />System Info:<br />Device: " + device.m_sDeviceName +
                             "<br />DeviceMode: " + device.m_sDeviceModel + " <br />OS: " + device.m_sOsVersion +
                             "<br />Version:" + appInfo.m_sVersion;
    plat_MailToSupport(subject, body, DeploymentSettings::getInstance()->getSupportAddress());
}

bool SDKManager::isDevicePortrait() { return plat_DeviceOrientation(); }

std::string SDKManager::getServiceName(SocialService service) {
    return service == SocialService::Facebook ? "Facebook" : "";
}

void SDKManager::addLocalNotification() {
    GameData* state = GameData::getInstance();
    const int fullLifeTime = state->getFullLifeTime();
    // Strictly more than the limit: with 30 seconds left nothing is scheduled, with 31 the notice
    // is set for 31 seconds ahead. The player state's m_bLifeFullNotify must be on as well.
    if (state->m_bLifeFullNotify && fullLifeTime > kMinFullLifeSeconds) {
        plat_AddLocalNotification("applicationLifesAreFull", s_tips("push_notice_life_max"), fullLifeTime, "");
    }
    // Scheduled on every call, whatever the life setting says.
    plat_AddLocalNotification("applicationSleepTooLong", s_tips("push_notice_time_max"), kSleepTooLongSeconds, "");
}

void SDKManager::removeLocalNofification() { plat_RemoveLocalNofification(); }

void SDKManager::showRatingAlert() {
    // The panel opens on every call when an opener is connected; the flag below is saved on the
    // first call only, and also when no panel is connected.
    if (s_openRatingPanel) {
        s_openRatingPanel();
    }
    SDKManager* self = getInstance();
    if (!self->m_bIsFirstRating) {
        self->m_bIsFirstRating = true;
        eng::UserDefault::getInstance()->setBoolForKey(kFirstRatingKey, true);
        // Written out at once, so that the flag does not depend on a later save.
        eng::UserDefault::getInstance()->flush();
    }
}

void game_LoginCallBack(bool ok, SocialUserData* user) {
    SDKManager::LoginCallback callback = s_takeOnce(SDKManager::getInstance()->m_cbLogin, "login");
    if (callback) {
        // The argument order is turned round: the callback takes the user first and the result
        // second. On a failed login the user is null.
        callback(user, ok);
    }
}

// Passes the list on to the waiting callback, and the ownership of its records with it. When no
// request is waiting, nobody else would delete them, so they are freed here.
void game_GetFriendListCallBack(bool ok, bool invitable, const std::vector<SocialUserData*>& list) {
    SDKManager* self = SDKManager::getInstance();
    SDKManager::FriendsCallback callback =
        invitable ? s_takeOnce(self->m_cbInviteFriends, "invitable friends") : s_takeOnce(self->m_cbFriends, "friends");
    if (callback) {
        callback(list, ok);
    } else {
        s_freeRecords(list);
    }
}

void game_InviteFriendCallBack(bool ok, const std::vector<std::string>& ids) {
    // ids.front() is read only after the empty test, since calling it on an empty vector is
    // undefined.
    ENG_LOG("facebook - invited friend : %s    count: %ld    info0:%s", ok ? "success" : "false",
            static_cast<long>(ids.size()), ok && !ids.empty() ? ids.front().c_str() : "");
    SDKManager::InviteCallback callback = s_takeOnce(SDKManager::getInstance()->m_cbInvite, "invite");
    if (callback) {
        callback(ok, ids);
    }
}

void game_buyCoins(bool ok, const std::string& text) {
    // Logs the size of the purchase text, not the text itself.
    ENG_LOG("purchase result: %s, %zu bytes", ok ? "success" : "failure", text.size());
    // The scheduler's hand-over: the economy sees the result next frame.
    eng::MainThreadQueue::instance().post([ok, text] { ResComponent::getInstance()->APP_buyCoin(ok, text); });
}

// Handed over at once, unlike the purchase result above, which goes through the queue.
void game_verifyPayCoins(bool ok, const std::string& text) { ResComponent::getInstance()->paymentVertify(ok, text); }

namespace {

// Set on the main thread, read on the platform's.
std::atomic<int64_t> s_mainThreadWaitMs{SDKManager::kMainThreadWait.count()};

// The gift countdown's exports arrive on the platform's thread; the game
// state is the main thread's: run there, at once when already on it.
void onMainThread(std::function<void()> fn) {
    eng::MainThreadQueue& queue = eng::MainThreadQueue::instance();
    if (queue.isMainThread()) {
        fn();
    } else {
        queue.post(std::move(fn));
    }
}

}  // namespace

// Takes effect from the next call of game_watchGetCountDownTime(); one already waiting keeps the
// bound it read.
void SDKManager::setMainThreadWait(std::chrono::milliseconds bound) { s_mainThreadWaitMs.store(bound.count()); }

extern "C" {

// Called off the main thread, this returns before the countdown has started.
void game_watchStartCountDown() {
    onMainThread([] { GameData::getInstance()->WATCH_startTime(); });
}

int game_watchGetCountDownTime() {
    // Waits for the main thread's answer (queued behind any start or
    // collect sent before it), for a while only: a paused main loop would
    // hold the caller for good.
    int seconds = -1;
    // Read once, so that the wait and the log line use the same bound even if it is changed in
    // between.
    const std::chrono::milliseconds bound(s_mainThreadWaitMs.load());
    // The task writes through a reference to a local variable, so this relies on runAndWaitFor()
    // not letting it run after the wait was given up.
    if (!eng::MainThreadQueue::instance().runAndWaitFor(
            [&seconds] { seconds = GameData::getInstance()->WATCH_getTime(); }, bound)) {
        ENG_LOG_WARN("game_watchGetCountDownTime: the main thread did not answer within %lld ms, -1 given",
                     static_cast<long long>(bound.count()));
        return -1;
    }
    return seconds;
}

// Like the start, this does not wait and reports no result to the caller.
void game_watchCollectGift() {
    onMainThread([] { GameData::getInstance()->WATCH_collect(); });
}

// Gives its argument back and changes no game state.
int game_addCoins(int n) { return n; }

}  // extern "C"
