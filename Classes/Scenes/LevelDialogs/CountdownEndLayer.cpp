/*
 * Fills three numbered rows of the layout with seconds and prices and ties each row's button to
 * its option number. secondsOf feeds both the label and the posted payload, so the player receives
 * the seconds the row promises. A purchase ends the view, while a refused one and the close button
 * only open another view and leave this one standing.
 */
#include "Scenes/LevelDialogs/CountdownEndLayer.h"

#include "GameData/GameData.h"
#include "Scenes/LevelDialogs/LevelDialogFrame.h"
#include "Scenes/LevelDialogs/QuitLevelDialog.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kNotifyAddTime = "notify_chessboard_add_time";
constexpr float kLandscapeShare = 0.95f;

}  // namespace

int CountdownEndLayer::secondsOf(int option) {
    // Options count from 1 and the table from 0: option 2 reads entry 1 and gives 15. Anything
    // outside 1 to 3 gives 0 instead of reading past the table.
    static const int kSeconds[kOptions] = {10, 15, 30};
    return option >= 1 && option <= kOptions ? kSeconds[option - 1] : 0;
}

CountdownEndLayer::CountdownEndLayer(const std::string& /*parameter*/)
    : PopupView(Rule(kLayoutFile).dim(LevelDialogFrame::kDimOpacity).tree(1).vertical().wideShare(kLandscapeShare)) {}

bool CountdownEndLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"),
                        GameHelper::getLanguageString("hide_countdown_end", "title", ""), TEXT_TYEP_BOLD_LANGUAGE);
    GameData* data = GameData::getInstance();
    for (int option = 1; option <= kOptions; ++option) {
        // The number completes the widget names, so option 2 looks for "Time_2", "Value_2" and
        // "BuyTimeButton_2".
        const std::string n = Vesk_Helper::string_itoa(option);
        if (auto* time = layout.find<eng::ui::Text>("Time_" + n)) {
            time->setString(Vesk_Helper::string_itoa(secondsOf(option)) + "s");
            GameHelper::updateTextLabelWithType(time, TEXT_TYEP_NORMAL);
        }
        if (auto* value = layout.find<eng::ui::Text>("Value_" + n)) {
            value->setString(Vesk_Helper::string_itoa(data->getCountdownValue(option)));
            GameHelper::updateTextLabelWithType(value, TEXT_TYEP_WHITE_SHADOW);
        }
        m_pBuyButtons[option - 1] = layout.find<eng::ui::Button>("BuyTimeButton_" + n);
        // The option is captured by value, because the loop variable is gone by the time of a tap.
        TapHandler::attach(m_pBuyButtons[option - 1], [this, option] { onBuy(option); });
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { onClose(); });
    return true;
}

void CountdownEndLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void CountdownEndLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void CountdownEndLayer::onBuy(int option) {
    // Checked before any gold is spent, so a second tap during the exit does not buy again.
    if (isClosing()) {
        return;
    }
    if (!GameData::getInstance()->buyCountdown(option)) {
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder());
        return;
    }
    const std::string seconds = Vesk_Helper::string_itoa(secondsOf(option));
    closeAnimated([seconds] { Vesk_App::getInstance()->postNotify(kNotifyAddTime, seconds, true); });
}

void CountdownEndLayer::onClose() {
    if (isClosing() || getParent() == nullptr) {
        return;
    }
    // Added later at the same z-order, the dialog is drawn over this view, which is not closed
    // here.
    if (QuitLevelDialog* quit = QuitLevelDialog::createMe(Vesk_Helper::string_itoa(QuitLevelDialog::kTimeUp))) {
        getParent()->addChild(quit, getLocalZOrder());
    }
}
