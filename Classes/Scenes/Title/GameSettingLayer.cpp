/*
 * Builds the settings panel and keeps it in step with the application. The constructor reads the
 * mode and collects the activities, buildContent finds the widgets, fills the texts and attaches
 * the buttons, and finishBuild picks the page and, on the map, fills the activity list. From then
 * on taps and the three notifications of onEnter drive it. The switch and login states live in
 * Vesk_App and GameData, so each handler changes them there and the widgets are redrawn from what
 * is read back.
 */
#include "Scenes/Title/GameSettingLayer.h"

#include <cstdlib>
#include <utility>

#include "GameData/ActivityData.h"
#include "GameData/GameData.h"
#include "Scenes/Title/ActivityNode.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;
constexpr int kTreeZOrder = 1;
constexpr float kMapSettingIconScale = 0.8f;
// The social button shows in these modes only.
constexpr int kSocialModes[] = {0, 1, 3};

// The button of the page on show takes kTabOff and the other one kTabOn; switchUi pairs them.
constexpr const char* kTabOff = "btn_huodong_close.png";
constexpr const char* kTabOn = "btn_huodong_open.png";

// Null is accepted, so callers can pass a widget the layout does not have.
void showNode(eng::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// A text styled and then fitted into its wrapper on one line.
void fitText(eng::ui::Text* label, const std::string& text, int style) {
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    GameHelper::updateTextLabelWithType(label, style);
    GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
}

void setFrame(eng::ui::ImageView* image, const char* frame) {
    if (image != nullptr) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
}

// The same two pictures serve both states: switchUi draws both tabs unflipped while the settings
// page is open and both mirrored while the activity page is open.
void setTab(eng::ui::Button* button, const char* picture, bool mirrored) {
    if (button != nullptr) {
        button->loadTextures(picture, "", "", eng::ui::TextureResType::PLIST);
        button->setFlippedX(mirrored);
    }
}

}  // namespace

// Leading blanks and a sign allowed, reading stops at the first non-digit.
GameSettingLayer::GameSettingLayer(const std::string& parameter)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder)),
      m_nMode(static_cast<int>(std::strtol(parameter.c_str(), nullptr, 10))) {
    // Read once, here: initActivityList works from this vector and does not ask GameData again.
    // The panel deletes none of these objects, so they must stay valid while it uses them.
    GameData::getInstance()->getActivityList(m_vActivities);
}

// findWidgets comes first because the two other steps work on the pointers it stores. A missing
// widget does not fail the build; the result is true in each case.
bool GameSettingLayer::buildContent(const ViewLayout& layout) {
    findWidgets(layout);
    showTexts();
    attachButtons(layout);
    return true;
}

// Opening on the settings tab leaves the activity news unread until the player taps the activity
// tab.
void GameSettingLayer::finishBuild() {
    switchUi(kSettingTab);
    if (m_nMode == kMapMode) {
        initActivityList();
    }
}

// The names must match those in the layout file. showNode, fitText, setFrame and setTab skip a
// null pointer; code that uses a widget directly has to test it first.
void GameSettingLayer::findWidgets(const ViewLayout& layout) {
    m_pTitleLayer1 = layout.find<eng::ui::Layout>("TitleLayer_1");
    m_pTitleLayer2 = layout.find<eng::ui::Layout>("TitleLayer_2");
    m_pSettingLayer = layout.find<eng::ui::Layout>("SettingLayer");
    m_pActivityLayer = layout.find<eng::ui::Layout>("ActivityLayer");
    m_pTitleLabel = layout.find<eng::ui::Text>("TitleLabel");
    m_pSettingIcon = layout.find<eng::ui::ImageView>("SettingIcon");
    m_pGoldIcon = layout.find<eng::ui::ImageView>("GoldIcon");
    m_pRedDotIcon = layout.find<eng::ui::ImageView>("RedDotIcon");
    m_pUserId = layout.find<eng::ui::Text>("UserId");
    m_pVersionLabel = layout.find<eng::ui::Text>("VersionLabel");
    m_pConnect = layout.find<eng::ui::Text>("Connect");
    m_pConnectUs = layout.find<eng::ui::Text>("ConnectUs");
    m_pVolumeImage = layout.find<eng::ui::ImageView>("VolumeImage");
    m_pMusicImage = layout.find<eng::ui::ImageView>("MusicImage");
    m_pActivityList = layout.find<eng::ui::ListView>("ActivityList");
    m_pSettingButton = layout.find<eng::ui::Button>("SettingButton");
    m_pActivityButton = layout.find<eng::ui::Button>("ActivityButton");
    m_pCloseButton = layout.find<eng::ui::Button>("CloseButton");
    m_pFacebookButton = layout.find<eng::ui::Button>("FacebookButton");
}

void GameSettingLayer::showTexts() {
    GameData* state = GameData::getInstance();
    if (m_pTitleLabel != nullptr) {
        m_pTitleLabel->setString(GameHelper::getLanguageString(kSection, "title", ""));
        GameHelper::updateTextLabelWithType(m_pTitleLabel, TEXT_TYEP_BOLD_LANGUAGE);
    }
    showNode(m_pGoldIcon, !state->isFBReward());
    showNode(m_pRedDotIcon, GameHelper::isCanRedDotIcon(RedDotType_Activity));
    fitText(m_pUserId, "Game id:" + state->getUserName(), TEXT_TYEP_NORMAL);
    fitText(m_pVersionLabel, "Version:" + Vesk_App::getInstance()->m_appInfo.m_sVersion, TEXT_TYEP_NORMAL);
    refreshSocialServieState(state->isFBLogined());
    if (m_pConnectUs != nullptr) {
        if (m_nMode == kTitleMode) {
            m_pConnectUs->setString(GameHelper::getLanguageString(kSection, "contact_us_button", ""));
        } else if (m_nMode == kMapMode) {
            m_pConnectUs->setString(GameHelper::getLanguageString(kSection, "main_menu_button", ""));
        }
        // In a mode that is neither title nor map the label still holds the layout's own text,
        // which is put back and gets the same style and fit.
        fitText(m_pConnectUs, m_pConnectUs->getString(), TEXT_TYEP_WHITE_SHADOW);
    }
    showSwitches();
    // Mode 3 is in the list and shows the button; mode 2 is not and hides it.
    bool social = false;
    for (int mode : kSocialModes) {
        social = social || mode == m_nMode;
    }
    showNode(m_pFacebookButton, social);
}

// Mind the names: the application's "effect" switch belongs to VolumeImage and SoundButton, its
// "sound" switch to MusicImage and MusicButton.
void GameSettingLayer::showSwitches() {
    Vesk_App* app = Vesk_App::getInstance();
    setFrame(m_pVolumeImage, app->effect_isOn() ? "btn_yinliang.png" : "btn_yinliangclose.png");
    setFrame(m_pMusicImage, app->sound_isOn() ? "btn_yinyue.png" : "btn_yinyueclose.png");
}

void GameSettingLayer::attachButtons(const ViewLayout& layout) {
    TapHandler::attach(m_pSettingButton, [this] { switchUi(kSettingTab); });
    TapHandler::attach(m_pActivityButton, [this] { switchUi(kActivityTab); });
    TapHandler::attach(m_pCloseButton, [this] { onClose(); });
    TapHandler::attach(layout.find<eng::ui::Button>("SoundButton"), [this] { toggleSound(); });
    TapHandler::attach(layout.find<eng::ui::Button>("MusicButton"), [this] { toggleMusic(); });
    // The login state is read at the tap, so one button serves both ways. The label does not
    // change here but when the matching notification arrives.
    TapHandler::attach(m_pFacebookButton, [] {
        GameData* state = GameData::getInstance();
        if (state->isFBLogined()) {
            state->FBLogout();
        } else {
            state->FBLogin();
        }
    });
    TapHandler::attach(layout.find<eng::ui::Button>("ConnectUs_MainMenuButton"), [this] { onMainMenu(); });
}

void GameSettingLayer::onEnter() {
    ShopPopup::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("notify_fb_connect", this, vesk_notify_selector(GameSettingLayer::fbConnectCallBack));
    app->addNotifyListener("notify_fb_disconnect", this, vesk_notify_selector(GameSettingLayer::fbDisconnectCallBack));
    app->addNotifyListener("notify_guide_hideface", this, vesk_notify_selector(GameSettingLayer::guideHideCallBack));
}

// Outside map mode the tab is ignored. In map mode a value other than the two tabs changes only
// the title layers and the icon, and the page on show stays.
void GameSettingLayer::switchUi(int tab) {
    if (m_nMode != kMapMode) {
        if (m_pSettingIcon != nullptr) {
            m_pSettingIcon->setScale(1.0f);
        }
        showNode(m_pTitleLayer1, true);
        showNode(m_pTitleLayer2, false);
        showTab(true);
        return;
    }
    showNode(m_pTitleLayer1, false);
    showNode(m_pTitleLayer2, true);
    if (m_pSettingIcon != nullptr) {
        // The scale is absolute, so repeated tab changes leave the icon at 0.8 and do not shrink
        // it further.
        m_pSettingIcon->setScale(kMapSettingIconScale);
    }
    if (tab == kSettingTab) {
        showTab(true);
        setTab(m_pSettingButton, kTabOff, false);
        setTab(m_pActivityButton, kTabOn, false);
    } else if (tab == kActivityTab) {
        // The news is marked read before the red dot is asked for again and before the opener's
        // callback, so both work with the new state. The callback runs at each tap on this tab,
        // not only the first.
        GameData::getInstance()->setIsNewActivity(false);
        showNode(m_pRedDotIcon, GameHelper::isCanRedDotIcon(RedDotType_Activity));
        showTab(false);
        setTab(m_pSettingButton, kTabOn, true);
        setTab(m_pActivityButton, kTabOff, true);
        if (m_activityTabCallback) {
            m_activityTabCallback(this);
        }
    }
}

// Exactly one of the two pages is visible, provided the layout has both.
void GameSettingLayer::showTab(bool settings) {
    showNode(m_pSettingLayer, settings);
    showNode(m_pActivityLayer, !settings);
}

void GameSettingLayer::initActivityList() {
    if (m_pActivityList == nullptr) {
        return;
    }
    // Emptied first, so a second call does not double the cards.
    m_pActivityList->removeAllItems();
    for (const ActivityData* activity : m_vActivities) {
        // An activity for which no card can be made is left out; the others keep their order.
        if (ActivityNode* card = ActivityNode::create(activity->m_nId)) {
            m_pActivityList->pushBackCustomItem(card);
        }
    }
}

void GameSettingLayer::refreshSocialServieState(bool connected) {
    fitText(m_pConnect, GameHelper::getLanguageString(kSection, connected ? "disconnect_button" : "connect_button", ""),
            TEXT_TYEP_WHITE_SHADOW);
}

void GameSettingLayer::toggleSound() {
    Vesk_App* app = Vesk_App::getInstance();
    app->effect_setOn(!app->effect_isOn());
    // The pictures are read back from the application after the change, so they show the state it
    // really holds.
    showSwitches();
}

void GameSettingLayer::toggleMusic() {
    Vesk_App* app = Vesk_App::getInstance();
    app->sound_setOn(!app->sound_isOn());
    showSwitches();
}

// A payload reading false only raises the no-network alert; the label and the gold icon stay as
// they were.
void GameSettingLayer::fbConnectCallBack(const std::string& payload) {
    const bool connected = Vesk_Helper::string_atob(payload);
    if (connected) {
        refreshSocialServieState(true);
        // Asked again because the reward may have been taken since showTexts ran.
        showNode(m_pGoldIcon, !GameData::getInstance()->isFBReward());
    }
    AlertPanel::showAlertPanel(connected ? AlertType_Connected : AlertType_NoNetwork, this, kAlertZOrder, nullptr);
}

void GameSettingLayer::fbDisconnectCallBack(const std::string& /*payload*/) {
    refreshSocialServieState(false);
    AlertPanel::showAlertPanel(AlertType_Disconnected, this, kAlertZOrder, nullptr);
}

// A hidden panel ignores the guide and stays open.
void GameSettingLayer::guideHideCallBack(const std::string& /*payload*/) {
    if (isVisible()) {
        doQuitEvent();
    }
}

void GameSettingLayer::doQuitEvent() { close(nullptr, nullptr); }

void GameSettingLayer::onClose() {
    if (m_pCloseButton != nullptr) {
        // Disabled at once, so a second tap cannot start another close while the remove animation
        // runs.
        m_pCloseButton->setEnabled(false);
    }
    close(nullptr, nullptr);
}

void GameSettingLayer::onMainMenu() {
    close(
        [this] {
            // Looked up when the close runs this function, not at the tap, so an opener that set
            // no callback just gets the panel closed.
            if (m_mainMenuCallback) {
                m_mainMenuCallback(this);
            }
        },
        nullptr);
}
