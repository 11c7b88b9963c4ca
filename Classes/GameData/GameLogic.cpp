#include "GameData/GameLogic.h"

#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/SpriteFrameCache.h"

namespace {

constexpr int kMsgStartLoading = 1;
constexpr int kMsgPayment = 128;
constexpr int kGuideZOrder = 16;

}  // namespace

void GameLogic::onPause() {}

void GameLogic::onResume() {}

void GameLogic::onMsg(Vesk_Message* message) {
    if (message == nullptr) {
        return;
    }
    if (message->m_nID == kMsgStartLoading) {
        loadResource();
    } else if (message->m_nID == kMsgPayment && message->m_nSubID == 1) {
        doPayResult(message);
    }
}

void GameLogic::loadResource() {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    if (model != nullptr) {
        model->onLoadCfg(model->m_sGameCfg);
        model->onSwitchLangeuage(model->getLocalLang());
        // The language's own pictures (titles and labels drawn as images).
        const std::string sheet = model->getLanguageResPath("img", model->getLocalLang(), true);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    }
    m_bLoaded = true;
}

void GameLogic::doRun(float /*dt*/) {
    if (!m_bLoaded || m_bLoadingEnded) {
        return;
    }
    m_bLoadingEnded = true;
    Vesk_App* app = Vesk_App::getInstance();
    Vesk_GameLayer* root = app != nullptr ? app->getGameLayer() : nullptr;
    Abs_Vesk_UI_View* guide = Vesk_Mgr_DynamicView::createView("GuideScene", "");
    if (guide != nullptr && root != nullptr) {
        root->addChild(guide, kGuideZOrder);
    }
    if (Abs_Vesk_UI_View* title = Vesk_Mgr_DynamicView::getViewWithViewType("GameView_MainMenu")) {
        title->doCommand("end_loading", {});
    }
}

void GameLogic::doPayResult(Vesk_Message* /*message*/) {}

std::string GameLogic::getFristViewName() const { return "GameView_MainMenu"; }

std::string GameLogic::getFristViewParameters() const { return "loading"; }
