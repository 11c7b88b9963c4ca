#include "Scenes/Social/RankingListScene.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

RankingListScene* RankingListScene::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<RankingListScene>(kViewName, parameter);
}

void RankingListScene::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return RankingListScene::createMe(parameter);
    });
}

RankingListScene::RankingListScene(const std::string& /*parameter*/) {}

void RankingListScene::doQuitEvent() {
    if (m_callback) {
        // A copy: the callback may clear the opener's reference to this screen.
        std::function<void(eng::Ref*)> callback = m_callback;
        callback(this);
    }
    removeFromParent();
}
