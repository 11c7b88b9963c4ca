/*
 * Asks whether to give up the dream run and offers two exits. OK claims the closing and jumps to
 * the map without an animation; Cancel, Close and the back key meet in onCancel, which closes with
 * one and tells the play screen to go on.
 */
#include "Scenes/Dream/DreamQuitLayer.h"

#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Text.h"

bool DreamQuitLayer::buildContent(const ViewLayout& layout) {
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "title", TEXT_TYEP_BOLD_LANGUAGE, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel"), kSection, "tips", TEXT_TYEP_NORMAL, true);
    setLabel(layout.find<eng::ui::Text>("OkLabel"), kSection, "ok_button", TEXT_TYEP_WHITE_SHADOW, true);
    setLabel(layout.find<eng::ui::Text>("CancelLabel"), kSection, "cancel_button", TEXT_TYEP_WHITE_SHADOW, true);
    TapHandler::attach(layout.find<eng::ui::Button>("OkButton"), [this] { onLeave(); });
    for (const char* name : {"CancelButton", "CloseButton"}) {
        TapHandler::attach(layout.find<eng::ui::Button>(name), [this] { onCancel(); });
    }
    return true;
}

void DreamQuitLayer::onLeave() {
    if (claimClosing()) {
        leaveForMap();
    }
}

void DreamQuitLayer::onCancel() {
    // Posted from the first callback, while the popup is still in place; the false queues it for a
    // later tick instead of handling it inside the closing.
    closeAnimated([] { Vesk_App::getInstance()->postNotify(kPauseNotify, kBackToLevel, false); }, nullptr);
}

void DreamQuitLayer::doQuitEvent() { onCancel(); }
