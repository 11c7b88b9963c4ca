// The title menu: the button layer of "MainMenu.json" (of "MainMenu_H.json"
// on a wide screen), its buttons, the social state behind the connect
// button, and the back key.

#include "GameData/GameData.h"
#include "Platform/SDKManager.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "Scenes/Title/GameView_ConnectFB.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "UI/AlertPanel.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "core/CallFuncN.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Views stacked on the title lie at z-order 1; the quit box above them.
constexpr int kChildZOrder = 1;
constexpr int kQuitBoxZOrder = 2;

// The first level opens straight into play; any other goes to the map.
constexpr int kFirstLevel = 1;

// A null label is skipped, so a layout without that text still gives a working menu. The string is
// set first, so the style and size calls work on the text of the current language.
void fitText(eng::ui::Text* text, const std::string& key) {
    if (text == nullptr) {
        return;
    }
    text->setString(GameHelper::getLanguageString("mainmenu", key, ""));
    GameHelper::updateTextLabelWithType(text, TEXT_TYEP_WHITE_SHADOW);
    GameHelper::updateTextLabelSize(text, eng::Size::ZERO, true);
}

// An action with an empty callback, for the shakes that have nothing to run of their own. Each
// call makes a new one, so the two shaking buttons never share an action.
eng::CallFuncN* nothing() {
    return eng::CallFuncN::create([](eng::Node* /*node*/) {});
}

}  // namespace

// Builds the layer from the form that fits the current content size. When the file or its
// "ButtonLayer" is missing it returns early: the widget pointers stay null and configurePanel,
// which makes the settings button, is not reached.
void GameView_MainMenu::initButtonLayer() {
    const eng::Size size = getContentSize();
    // A square counts as wide: 640 x 960 takes the upright file, 960 x 640 and 800 x 800 the wide
    // one.
    const bool wide = !(size.height > size.width);
    ViewLayout layout(wide ? kLayoutFileWide : kLayoutFile);
    auto* panel = layout.getRoot() != nullptr ? layout.find<eng::ui::Layout>("ButtonLayer") : nullptr;
    if (panel == nullptr) {
        return;
    }
    // Must run before the panel is moved, because the lookup paths start at "ButtonLayer/" inside
    // the loaded tree.
    findPanelWidgets(layout);
    // The panel alone leaves the loaded tree for the screen.
    GameUtils::reparent(panel, this, kChildZOrder, false);
    m_pButtonLayer = panel;
    // Set only once a panel was found, so it tells the form that was really built, not the one
    // last asked for.
    m_bWideButtons = wide;
    configurePanel();
    refreshSocialServieState(GameData::getInstance()->isFBLogined());
}

// The settings button is a child of the screen and not of the panel, so it has to be removed by
// itself; otherwise each turn of the screen would leave one more behind.
void GameView_MainMenu::rebuildButtonLayer() {
    for (eng::Node* old : {static_cast<eng::Node*>(m_pButtonLayer), static_cast<eng::Node*>(m_pSettingButton)}) {
        if (old != nullptr) {
            old->removeFromParent();
        }
    }
    // The removed widgets may be gone by now. All pointers are cleared before the rebuild because
    // initButtonLayer can return early, and the null checks elsewhere then keep the old widgets
    // from being touched.
    m_pButtonLayer = nullptr;
    m_pSettingButton = nullptr;
    m_pRewardIcon = nullptr;
    m_pPlayLabel = m_pConnectLabel = nullptr;
    m_pPlayButton = m_pConnectButton = m_pQuestionButton = nullptr;
    initButtonLayer();
}

void GameView_MainMenu::findPanelWidgets(const ViewLayout& layout) {
    m_pPlayLabel = layout.find<eng::ui::Text>("ButtonLayer/Play");
    m_pConnectLabel = layout.find<eng::ui::Text>("ButtonLayer/FacebookLabel");
    m_pRewardIcon = layout.find<eng::ui::ImageView>("ButtonLayer/AwardIcon");
    m_pPlayButton = layout.find<eng::ui::Button>("ButtonLayer/PlayButton");
    m_pConnectButton = layout.find<eng::ui::Button>("ButtonLayer/FacebookButton");
    m_pQuestionButton = layout.find<eng::ui::Button>("ButtonLayer/QuestionButton");
}

void GameView_MainMenu::configurePanel() {
    GameData* data = GameData::getInstance();
    fitText(m_pPlayLabel, "play_button");
    fitText(m_pConnectLabel, "connect_button");
    if (m_pRewardIcon != nullptr) {
        m_pRewardIcon->setVisible(!data->isFBReward());
    }
    if (m_pPlayButton != nullptr) {
        m_pPlayButton->setBrightStyle(eng::ui::Widget::BrightStyle::NORMAL);
    }
    TapHandler::attach(m_pPlayButton, [this] { onPlay(); });
    TapHandler::attach(m_pConnectButton, [this] { onConnect(); });
    if (m_pQuestionButton != nullptr) {
        m_pQuestionButton->setVisible(!data->isFBLogined());
    }
    TapHandler::attach(m_pQuestionButton, [this] { onQuestion(); });

    // PLIST means the two names are frames of a loaded sheet, not files, so the sheet has to be
    // available whenever this runs, also on a rebuild.
    m_pSettingButton = eng::ui::Button::create("btn_shezhi.png", "btn_shezhi2.png", "", eng::ui::TextureResType::PLIST);
    m_pSettingButton->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    m_pSettingButton->setPosition(eng::Vec2(0.0f, 0.0f));
    addChild(m_pSettingButton, kChildZOrder);
    TapHandler::attach(m_pSettingButton, [this] { onSettings(); });

    if (m_pPlayButton != nullptr) {
        GameHelper::doShakeAnimation(m_pPlayButton, 0.0f, nothing());
    }
    if (m_pConnectButton != nullptr) {
        GameHelper::doShakeAnimation(m_pConnectButton, 0.0f, nothing());
    }
}

// The level is stored as the one under way before either jump. For example, checkpoint 1 opens
// GameView_Play with "1", while checkpoint 7 opens MapScene with "mainmenu".
void GameView_MainMenu::onPlay() {
    GameData* data = GameData::getInstance();
    const int level = data->getCurrentCheckpointId();
    data->setCurUnderwayLevelId(level);
    if (level == kFirstLevel) {
        Vesk_App::getInstance()->jumpView("GameView_Play", "1", 0.0f);
    } else {
        Vesk_App::getInstance()->jumpView("MapScene", "mainmenu", 0.0f);
    }
}

// Only starts the login or logout and changes no widget; the buttons follow in fbConnectCallBack
// and fbDisconnectCallBack.
void GameView_MainMenu::onConnect() {
    GameData* data = GameData::getInstance();
    if (data->isFBLogined()) {
        data->FBLogout();
    } else {
        data->FBLogin();
    }
}

void GameView_MainMenu::onQuestion() {
    if (GameView_ConnectFB* invitation = GameView_ConnectFB::createMe("")) {
        addChild(invitation, kChildZOrder);
    }
}

void GameView_MainMenu::onSettings() {
    GameSettingLayer* panel = GameSettingLayer::createMe("0");
    if (panel == nullptr) {
        return;
    }
    // The callback captures nothing of this screen, so it does not depend on the screen's
    // lifetime.
    panel->setMainMenuCallback([](eng::Ref* /*panel*/) { SDKManager::openMailToSupport(); });
    addChild(panel, kChildZOrder);
}

void GameView_MainMenu::refreshSocialServieState(bool loggedIn) {
    // A notification can come while there is no button layer. Nothing is lost by returning, since
    // initButtonLayer reads the login state from GameData when it builds one.
    if (m_pButtonLayer == nullptr) {
        return;
    }
    if (m_pQuestionButton != nullptr) {
        m_pQuestionButton->setVisible(!loggedIn);
    }
    if (m_pConnectButton != nullptr) {
        m_pConnectButton->setVisible(!loggedIn);
    }
}

// The payload is the login result as text. A false one is shown as the no-network alert. The alert
// is held back while loading, but the widgets are refreshed in both modes.
void GameView_MainMenu::fbConnectCallBack(const std::string& payload) {
    const bool loggedIn = Vesk_Helper::string_atob(payload);
    refreshSocialServieState(loggedIn);
    if (!m_bLoading) {
        AlertPanel::showAlertPanel(loggedIn ? AlertType_Connected : AlertType_NoNetwork, this, kChildZOrder, nullptr);
    }
    // Read again from GameData, as the payload says nothing about the reward.
    if (m_pRewardIcon != nullptr) {
        m_pRewardIcon->setVisible(!GameData::getInstance()->isFBReward());
    }
}

void GameView_MainMenu::fbDisconnectCallBack(const std::string& /*payload*/) {
    refreshSocialServieState(false);
    if (!m_bLoading) {
        AlertPanel::showAlertPanel(AlertType_Disconnected, this, kChildZOrder, nullptr);
    }
}

void GameView_MainMenu::onKeyBack() {
    GameData* data = GameData::getInstance();
    // Either condition swallows the key completely: no child view closes and no quit box opens.
    // The forced-update value is the one readVersionReply stores from the "getVersion" reply.
    if (data->m_bGuideRunning || data->m_nForceUpdate != 0) {
        return;
    }
    // The view on top closes (the invitation on its back key, the panel,
    // the alerts and the quit box by their quit); else the quit box opens.
    if (!closeTopChildView()) {
        openQuitBox();
    }
}

void GameView_MainMenu::openQuitBox() {
    CustomAlert* box = CustomAlert::createMe("");
    if (box == nullptr) {
        return;
    }
    // Only the OK button acts on the app; cancel is given a text but no handler.
    box->updateAlertView(
        GameHelper::getLanguageString("mainmenu", "quit_tips", ""),
        GameHelper::getLanguageString("mainmenu", "ok_button", ""),
        [](CustomAlert* /*box*/) { Vesk_App::getInstance()->doExit(); },
        GameHelper::getLanguageString("mainmenu", "cancel_button", ""), nullptr);
    addChild(box, kQuitBoxZOrder);
}
