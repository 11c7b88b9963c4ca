/*
 * Fills the texts of the first-level loss popup and joins its two buttons and the back key in one
 * quit method.
 */
#include "Scenes/Dream/DreamOneLevelLoseLayer.h"

#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Text.h"

bool DreamOneLevelLoseLayer::buildContent(const ViewLayout& layout) {
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "title_0", TEXT_TYEP_BOLD_LANGUAGE, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel"), kSection, "tips_0", TEXT_TYEP_BOLD, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel_2"), kSection, "tips_1", TEXT_TYEP_BOLD, true);
    setLabel(layout.find<eng::ui::Text>("RetryLabel"), kSection, "retry_button", TEXT_TYEP_WHITE_SHADOW, true);
    for (const char* name : {"RetryButton", "CloseButton"}) {
        TapHandler::attach(layout.find<eng::ui::Button>(name), [this] { doQuitEvent(); });
    }
    return true;
}

void DreamOneLevelLoseLayer::doQuitEvent() {
    // The jump starts no leave animation and the popup stays up until the map replaces it, so the
    // claim keeps repeated taps from asking for the map twice.
    if (claimClosing()) {
        leaveForMap();
    }
}
