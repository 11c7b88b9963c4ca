/*
 * Fills the settlement popup from its layout and sends OK, Close and the back key through the same
 * quit method, which jumps to the map.
 */
#include "Scenes/Dream/DreamClearingLayer.h"

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Text.h"

bool DreamClearingLayer::buildContent(const ViewLayout& layout) {
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "tips_0", TEXT_TYEP_BOLD_LANGUAGE, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel"), kSection, "tips_1", TEXT_TYEP_BOLD, true);
    setLabelText(layout.find<eng::ui::Text>("AwardNumLabel"), rewardText(), TEXT_TYEP_BOLD, false);
    setLabel(layout.find<eng::ui::Text>("OkLabel"), kSection, "ok_button", TEXT_TYEP_WHITE_SHADOW, true);
    for (const char* name : {"OkButton", "CloseButton"}) {
        TapHandler::attach(layout.find<eng::ui::Button>(name), [this] { doQuitEvent(); });
    }
    return true;
}

void DreamClearingLayer::doQuitEvent() {
    // The first caller wins the claim; the map replaces the content on a later frame, so a second
    // tap before then must not jump again.
    if (claimClosing()) {
        leaveForMap();
    }
}
