/*
 * Shows a notice for one of three kinds, picked by number. showAlertPanel drops the request while
 * the shared flag in GameHelper is up; otherwise the kind travels as text through createMe to the
 * constructor, which turns it back into a number. init raises the flag, buildContent fills the
 * layout from the kind's table row, and both buttons lead to close. The flag comes down through
 * m_shownFlag, so raising and releasing must stay paired or later alerts would not show.
 */
#include "UI/AlertPanel.h"

#include <utility>

#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "core/Node.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kLayoutFile = "AlertPanel.json";

// What each kind shows: the language keys of its title and text and the
// frames of "ConnectImage" and "MobileImage" (none: the social pictures
// are hidden and "WifiImage" shows).
struct AlertKind {
    const char* title;
    const char* text;
    const char* connectFrame;
    const char* mobileFrame;
};

// Kinds count from 1 and the table from 0, so AlertType_NoNetwork, 3, reads row 2. A number
// outside 1 to 3, such as 0 or 4, gives null instead of reading past the table.
const AlertKind* kindOf(int type) {
    static const AlertKind kKinds[3] = {
        {"title_1", "tips_1", "icon_lianjie.png", "icon_phonelv.png"},
        {"title_3", "tips_3", "icon_lianjieduan.png", "icon_phoneh.png"},
        {"title_2", "tips_2", nullptr, nullptr},
    };
    if (type < AlertType_Connected || type > AlertType_NoNetwork) {
        return nullptr;
    }
    return &kKinds[type - AlertType_Connected];
}

void setShown(eng::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

void loadFrame(eng::ui::ImageView* image, const char* frame) {
    if (image != nullptr) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
}

void setText(eng::ui::Text* label, const std::string& text) {
    if (label != nullptr) {
        label->setString(text);
    }
}

}  // namespace

void AlertPanel::showAlertPanel(int type, eng::Node* parent, int zOrder, AlertPanelCallback callback) {
    if (GameHelper::getInstance()->m_bAlertPanelShowing) {
        return;
    }
    AlertPanel* panel = createMe(std::to_string(type));
    if (panel == nullptr) {
        return;
    }
    // init clears m_callback, so the caller's callback can be stored only after createMe has
    // returned.
    panel->m_callback = std::move(callback);
    if (parent != nullptr) {
        parent->addChild(panel, zOrder);
    }
}

AlertPanel::AlertPanel(const std::string& parameter)
    : PopupView(Rule(kLayoutFile).dim(PopupFrame::kDimOpacity).tree(1)),
      m_nAlertType(Vesk_Helper::string_atoi(parameter)) {}

bool AlertPanel::init() {
    if (!PopupView::init()) {
        return false;
    }
    m_shownFlag.raise(GameHelper::getInstance()->m_bAlertPanelShowing);
    m_callback = nullptr;
    return true;
}

bool AlertPanel::buildContent(const ViewLayout& layout) {
    auto* title = layout.find<eng::ui::Text>("Title");
    auto* dialogue = layout.find<eng::ui::Text>("Dialogue");
    PopupFrame::setText(layout.find<eng::ui::Text>("OkLabel"), GameHelper::getLanguageString("common", "ok_button", ""),
                        TEXT_TYEP_WHITE_SHADOW);
    auto* social = layout.find<eng::ui::ImageView>("FImage");
    auto* connect = layout.find<eng::ui::ImageView>("ConnectImage");
    auto* mobile = layout.find<eng::ui::ImageView>("MobileImage");
    auto* wifi = layout.find<eng::ui::ImageView>("WifiImage");
    // An unknown kind skips this block: the pictures and both texts stay as the layout has them,
    // while the styling and the button handlers below still apply.
    if (const AlertKind* kind = kindOf(m_nAlertType)) {
        // Kind 3 has no connect frame, so socialShown is false: the three social pictures hide,
        // the Wi-Fi picture shows, and no null frame name reaches loadTexture.
        const bool socialShown = kind->connectFrame != nullptr;
        setShown(social, socialShown);
        setShown(connect, socialShown);
        setShown(mobile, socialShown);
        setShown(wifi, !socialShown);
        if (socialShown) {
            loadFrame(connect, kind->connectFrame);
            loadFrame(mobile, kind->mobileFrame);
        }
        setText(title, GameHelper::getLanguageString("alert", kind->title, ""));
        setText(dialogue, GameHelper::getLanguageString("alert", kind->text, ""));
    }
    PopupFrame::styleText(title, TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::styleText(dialogue, TEXT_TYEP_NORMAL);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(); });
    TapHandler::attach(layout.find<eng::ui::Button>("OkButton"), [this] { close(); });
    return true;
}

void AlertPanel::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void AlertPanel::onExit() {
    Abs_Vesk_UI_View::onExit();
    // Gone from the screen, by a button or with its parent: the next alert
    // may show.
    m_shownFlag.release();
}

void AlertPanel::close() {
    // This release comes at the end of the closing animation, ahead of the one in onExit, which
    // also covers a panel that leaves without close.
    closeAnimated([this] { m_shownFlag.release(); });
}
