#include "GameData/ResComponent.h"

#include "base/Log.h"

ResComponent* ResComponent::getInstance() {
    static ResComponent* s_instance = new ResComponent();
    return s_instance;
}

void ResComponent::APP_buyCoin(bool ok, const std::string& result) {
    ENG_LOG("APP_buyCoin %s", ok ? "success" : "failed");
    m_lastPurchase = PlatformResult{true, ok, result};
}

void ResComponent::paymentVertify(bool ok, const std::string& verification) {
    ENG_LOG("paymentVertify %s", ok ? "success" : "failed");
    m_lastVerification = PlatformResult{true, ok, verification};
}
