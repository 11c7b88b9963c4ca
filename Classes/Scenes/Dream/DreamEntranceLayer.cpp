#include "Scenes/Dream/DreamEntranceLayer.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

DreamEntranceLayer* DreamEntranceLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<DreamEntranceLayer>(kViewName, parameter);
}

void DreamEntranceLayer::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return DreamEntranceLayer::createMe(parameter);
    });
}

DreamEntranceLayer::DreamEntranceLayer(const std::string& /*parameter*/) {}

void DreamEntranceLayer::doQuitEvent() { removeFromParent(); }
