/*
 * Runs a message box whose texts, callbacks and button skins are supplied after it is built.
 * buildContent looks up the labels and buttons and ties both taps to onButton; updateAlertView
 * then fills those parts, so it needs the build to have happened. onButton picks the callback and
 * runs it either through the closing animation or as an action on the box, depending on
 * m_bCloseOnButton.
 */
#include "UI/CustomAlert.h"

#include <utility>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kLayoutFile = "CustomAlert.json";

// The normal and pressed frames of a skin; null for a value without one.
const char* const* skinOf(int color) {
    static const char* const kSkins[3][2] = {
        {"btn_ok.png", "btn_ok2.png"},
        {"btn_connect.png", "btn_connect2.png"},
        {"btn_play.png", "btn_play2.png"},
    };
    // Colors count from 1 and rows from 0: ButtonColor_Play, 3, reads row 2. Anything outside 1 to
    // 3 gives null, which the caller takes as "leave this button alone".
    if (color < ButtonColor_Ok || color > ButtonColor_Play) {
        return nullptr;
    }
    return kSkins[color - ButtonColor_Ok];
}

}  // namespace

CustomAlert::CustomAlert(const std::string& /*parameter*/)
    : PopupView(Rule(kLayoutFile).dim(PopupFrame::kDimOpacity).vertical()) {}

bool CustomAlert::buildContent(const ViewLayout& layout) {
    m_pRetryLabel = layout.find<eng::ui::Text>("ContentLayer/Retry");
    m_pCancelLabel = layout.find<eng::ui::Text>("ContentLayer/Cancel");
    m_pMessage = layout.find<eng::ui::Text>("ContentLayer/Message");
    m_pActionButton1 = layout.find<eng::ui::Button>("ActionButton_1");
    m_pActionButton2 = layout.find<eng::ui::Button>("ActionButton_2");
    TapHandler::attach(m_pActionButton1, [this] { onButton(true); });
    TapHandler::attach(m_pActionButton2, [this] { onButton(false); });
    return true;
}

void CustomAlert::updateAlertView(std::string message, std::string firstText, CustomAlertCallback firstCallback,
                                  std::string secondText, CustomAlertCallback secondCallback) {
    m_firstCallback = std::move(firstCallback);
    PopupFrame::setText(m_pRetryLabel, firstText, TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(m_pMessage, message, TEXT_TYEP_NORMAL);
    // An empty second text means a single button: the second one hides and the first moves to the
    // middle of the panel, x = 300 for a width of 600.
    if (secondText.empty()) {
        if (m_pActionButton2 != nullptr) {
            m_pActionButton2->setVisible(false);
        }
        if (m_pActionButton1 != nullptr && m_pContentLayer != nullptr) {
            m_pActionButton1->setPositionX(m_pContentLayer->getContentSize().width / 2.0f);
        }
        return;
    }
    PopupFrame::setText(m_pCancelLabel, secondText, TEXT_TYEP_WHITE_SHADOW);
    m_secondCallback = std::move(secondCallback);
    // The second button may have been hidden by an earlier one-button fill, so it is shown again.
    if (m_pActionButton2 != nullptr) {
        m_pActionButton2->setVisible(true);
    }
}

void CustomAlert::updateAlertView_ButtonColor(int first, int second) {
    const std::pair<eng::ui::Button*, int> skins[] = {{m_pActionButton1, first}, {m_pActionButton2, second}};
    for (const auto& [button, color] : skins) {
        const char* const* skin = skinOf(color);
        if (button != nullptr && skin != nullptr) {
            button->loadTextures(skin[0], skin[1], "", eng::ui::TextureResType::PLIST);
        }
    }
}

void CustomAlert::onButton(bool first) {
    // A box on its way out has run, or is about to run, its callback.
    if (isClosing()) {
        return;
    }
    // The callback as it is now: running it may fill the box anew.
    CustomAlertCallback callback = first ? m_firstCallback : m_secondCallback;
    if (m_bCloseOnButton) {
        // The lambda owns a copy of the callback, so a call to updateAlertView from inside it
        // replaces the member without destroying the function that is running.
        closeAnimated([this, callback] {
            if (callback) {
                callback(this);
            }
        });
        return;
    }
    // The callback runs as an action of the box, not inside the tap handler, and an empty callback
    // is skipped.
    runAction(eng::CallFuncN::create([this, callback](eng::Node* /*node*/) {
        if (callback) {
            callback(this);
        }
    }));
}

void CustomAlert::onKeyBack() {
    // While a guide runs, the back key does nothing and the box stays.
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    closeAnimated();
}

void CustomAlert::doQuitEvent() { closeAnimated(); }
