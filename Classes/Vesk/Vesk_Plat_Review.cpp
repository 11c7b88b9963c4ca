/*
 * Decides from stored settings whether the player may be asked for a rating, and records the
 * answer. canReviewWithInfo keeps the context in memory and a commit stores it with the new state,
 * so the check must come before the commit; otherwise an older context is saved.
 */
#include "Vesk/Vesk_Plat_Review.h"

#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_App.h"
#include "platform/UserDefault.h"

namespace {

const char* const kVersionKey = "review_version";
const char* const kModelKey = "review_model";
const char* const kInfoKey = "review_info";

constexpr int kMayAsk = 0;
constexpr int kClosed = 2;
constexpr int kRated = 4;

// The context of the latest check; what an answer stores.
std::string s_sReviewInfo;

std::string s_appVersion() {
    Vesk_App* app = Vesk_App::getInstance();
    return app != nullptr ? app->m_appInfo.m_sVersion : std::string();
}

void s_store(int state) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setIntegerForKey(kModelKey, state);
    settings->setStringForKey(kInfoKey, s_sReviewInfo);
    settings->flush();
}

}  // namespace

int Vesk_Plat_Review::canReview() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string version = s_appVersion();
    // This check also writes: with "1.0" stored and "1.1" running, the state returns to 0, the
    // last context is cleared and the result is 1.
    if (settings->getStringForKey(kVersionKey, "") != version) {
        settings->setStringForKey(kVersionKey, version);
        settings->setIntegerForKey(kModelKey, kMayAsk);
        settings->setStringForKey(kInfoKey, "");
        settings->flush();
        return 1;
    }
    const int state = settings->getIntegerForKey(kModelKey, kMayAsk);
    if (state == kClosed) {
        return 2;
    }
    // States other than 0 and 2 end here as 0, so a player who went to rate (4) is not asked again
    // in this version.
    return state == kMayAsk ? 1 : 0;
}

bool Vesk_Plat_Review::canReviewWithInfo(const std::string& context) {
    // Kept even when the result is false, so a later commit stores this context.
    s_sReviewInfo = context;
    if (canReview() == 0) {
        return false;
    }
    // Read after canReview, which may just have cleared the setting for a new version.
    return context != eng::UserDefault::getInstance()->getStringForKey(kInfoKey, "");
}

void Vesk_Plat_Review::commit_review() {
    // The state is saved and flushed before the game hands over to the rating page.
    s_store(kRated);
    // The store's rating page, as SDKManager::rateGame asks for it.
    plat_rateApp();
}

void Vesk_Plat_Review::commit_cancelReview(int state) { s_store(state); }

std::string Vesk_Plat_Review::getLastCommitInfo() {
    return eng::UserDefault::getInstance()->getStringForKey(kInfoKey, "");
}
