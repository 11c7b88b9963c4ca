#include "Scenes/Dream/AchievementLayer.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

AchievementLayer* AchievementLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<AchievementLayer>(kViewName, parameter);
}

void AchievementLayer::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return AchievementLayer::createMe(parameter);
    });
}

AchievementLayer::AchievementLayer(const std::string& /*parameter*/) {}

void AchievementLayer::doQuitEvent() { removeFromParent(); }
