/*
 * Fills the invitation's texts from the language table and waits for the outcome of a login. A tap
 * on the connect button only starts the login in GameData; the answer comes back as the
 * notification that onEnter listens for, and fbConnectCallBack decides from it whether the popup
 * closes. The back key has its own path, which respects a running guide.
 */
#include "Scenes/Title/GameView_ConnectFB.h"

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;

// The text of the "fbbox" key in the style (then the font size, when above
// 0), fitted into its wrapper on one line.
void showText(const ViewLayout& layout, const std::string& name, const std::string& key, int style, int fontSize) {
    auto* label = layout.find<eng::ui::Text>(name);
    if (label == nullptr) {
        return;
    }
    label->setString(GameHelper::getLanguageString(GameView_ConnectFB::kSection, key, ""));
    ShopPopup::styleLabel(label, style, fontSize);
    GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
}

}  // namespace

// The parameter has no effect on this popup.
GameView_ConnectFB::GameView_ConnectFB(const std::string& /*parameter*/)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, 0)) {}

bool GameView_ConnectFB::buildContent(const ViewLayout& layout) {
    showText(layout, "Title", "title", TEXT_TYEP_BOLD_LANGUAGE, 0);
    // Label and key share the number: "txt_1" shows "tips_1", and so on to 4.
    for (int n = 1; n <= 4; ++n) {
        showText(layout, "txt_" + std::to_string(n), "tips_" + std::to_string(n), TEXT_TYEP_NORMAL, kTipsFontSize);
    }
    showText(layout, "Connect", "connect_button", TEXT_TYEP_WHITE_SHADOW, 0);
    if (auto* gold = layout.find<eng::ui::ImageView>("GoldIcon")) {
        gold->setVisible(!GameData::getInstance()->isFBReward());
    }
    auto* connect = layout.find<eng::ui::Button>("btnFB");
    if (connect != nullptr) {
        connect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    }
    TapHandler::attach(connect, [] { GameData::getInstance()->FBLogin(); });
    TapHandler::attach(layout.find<eng::ui::Button>("btnClose"), [this] { close(nullptr, nullptr); });
    return true;
}

void GameView_ConnectFB::onEnter() {
    ShopPopup::onEnter();
    Vesk_App::getInstance()->addNotifyListener("notify_fb_connect", this,
                                               vesk_notify_selector(GameView_ConnectFB::fbConnectCallBack));
}

void GameView_ConnectFB::onKeyBack() {
    // While a guide runs the key is swallowed and the popup stays, whereas the close button has no
    // such test.
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    close(nullptr, nullptr);
}

void GameView_ConnectFB::fbConnectCallBack(const std::string& payload) {
    // An empty payload is sorted out before it is parsed and counts as no login.
    if (!payload.empty() && Vesk_Helper::string_atob(payload)) {
        close(nullptr, nullptr);
    }
}

// Going through onKeyBack keeps the guide test in force here too.
void GameView_ConnectFB::closeOverScreen() { onKeyBack(); }
