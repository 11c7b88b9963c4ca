#include "Scenes/Title/GameView_ConnectFB.h"

#include "GameData/GameData.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"

GameView_ConnectFB* GameView_ConnectFB::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<GameView_ConnectFB>(kViewName, parameter);
}

void GameView_ConnectFB::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return GameView_ConnectFB::createMe(parameter);
    });
}

void GameView_ConnectFB::onKeyBack() {
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    removeFromParent();
}
