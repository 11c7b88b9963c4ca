#pragma once
// The social login state. For now what the title screen asks of it: the
// platform's login and logout with their notifications, whether the player
// is logged in (asked of the platform each time, never stored here), and
// what the player record keeps of it: the one-time reward of the first
// social login. One instance for the whole program.
//
// The game state links no platform bridge: the application delegate
// installs the platform's social service (setSocialPlatform), which
// forwards to SDKManager. Without one the player is never logged in and a
// login fails at once.

#include <functional>

#include "GameData/DataComponent.h"

class SocialUserData;

class FBComponent : public DataComponent {
public:
    // The platform's answer to a login: the user (absent on failure) and
    // the success flag, on the main thread.
    using LoginCallback = std::function<void(const SocialUserData* user, bool ok)>;
    struct SocialPlatform {
        std::function<bool()> isAuthorized;
        // Keeps the callback (replacing the previous one) and asks the
        // platform to log in.
        std::function<void(LoginCallback callback)> login;
        std::function<void()> logout;
    };

    // Created on first use, never released.
    static FBComponent* getInstance();
    // Replaces the platform's social service; an empty one removes it.
    static void setSocialPlatform(SocialPlatform platform);

    // Asks the platform to log in; the result arrives later, in CB_FBLogin.
    void FBLogin();
    // The platform's login result: "notify_fb_connect" with "1" or "0",
    // delivered at the next logic tick.
    void CB_FBLogin(const SocialUserData* user, bool ok);
    // "notify_fb_disconnect" with the empty payload, delivered at once,
    // then the platform is asked to log out.
    void FBLogout();
    bool isFBLogined() const;

    // The one-time social-login reward was paid; saved in the player record.
    bool m_bFBReward = false;

private:
    FBComponent() = default;
};
