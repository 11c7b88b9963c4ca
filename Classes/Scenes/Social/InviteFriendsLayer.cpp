#include "Scenes/Social/InviteFriendsLayer.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

InviteFriendsLayer* InviteFriendsLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<InviteFriendsLayer>(kViewName, parameter);
}

void InviteFriendsLayer::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return InviteFriendsLayer::createMe(parameter);
    });
}

InviteFriendsLayer::InviteFriendsLayer(const std::string& /*parameter*/) {}

void InviteFriendsLayer::doQuitEvent() { removeFromParent(); }
