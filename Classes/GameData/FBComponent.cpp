#include "GameData/FBComponent.h"

#include <utility>

namespace {

FBComponent::SocialPlatform s_platform;

}  // namespace

FBComponent* FBComponent::getInstance() {
    static FBComponent* s_instance = new FBComponent();
    return s_instance;
}

void FBComponent::setSocialPlatform(SocialPlatform platform) { s_platform = std::move(platform); }

void FBComponent::FBLogin() {
    if (!s_platform.login) {
        CB_FBLogin(nullptr, false);
        return;
    }
    s_platform.login([this](const SocialUserData* user, bool ok) { CB_FBLogin(user, ok); });
}

void FBComponent::CB_FBLogin(const SocialUserData* /*user*/, bool ok) {
    postNotify("notify_fb_connect", ok ? "1" : "0", false);
}

void FBComponent::FBLogout() {
    postNotify("notify_fb_disconnect", "", true);
    if (s_platform.logout) {
        s_platform.logout();
    }
}

bool FBComponent::isFBLogined() const { return s_platform.isAuthorized && s_platform.isAuthorized(); }
