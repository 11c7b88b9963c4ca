#include "Scenes/Title/GameSettingLayer.h"

#include <cstdlib>

#include "Vesk/Vesk_Mgr_DynamicView.h"

GameSettingLayer* GameSettingLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<GameSettingLayer>(kViewName, parameter);
}

void GameSettingLayer::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return GameSettingLayer::createMe(parameter);
    });
}

// Leading blanks and a sign allowed, reading stops at the first non-digit.
GameSettingLayer::GameSettingLayer(const std::string& parameter)
    : m_nMode(static_cast<int>(std::strtol(parameter.c_str(), nullptr, 10))) {}

void GameSettingLayer::doQuitEvent() { removeFromParent(); }
