/*
 * Builds the dream entrance and runs it until it closes by midnight, Play or Close. The
 * constructor renews the day's data and fixes the deadline, buildContent fills the panel from
 * both, and playEntrance takes the first countdown step before it starts the timer. Each step
 * works out the seconds left from the clock rather than counting down, and at 0 it closes the
 * popup with the renew notify. Play spends a play and jumps to the play view, while a tap on the
 * pet opens a dialog whose answer comes back through a callback.
 */
#include "Scenes/Dream/DreamEntranceLayer.h"

#include <cmath>
#include <cstdio>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameData/talkData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "UI/GameHelper.h"
#include "UI/OpenerCallback.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Clock.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr const char* kPlayEvent = "梦境-进入战斗次数";
constexpr int kPetStyle = 1;
constexpr float kPetScale = 0.7f;
constexpr int kPetZOrder = 2;
constexpr float kBadgeScale = 0.75f;

// The whole seconds of the clock.
double clockSecond() { return std::floor(eng::Clock::now()); }

}  // namespace

DreamEntranceLayer::DreamEntranceLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, false) {
    // The renewal comes first, so that the plays, the price and the scene id read later in
    // buildContent belong to today.
    GameData::getInstance()->updateDreamData();
    m_fDeadline = eng::Clock::nextLocalMidnight(clockSecond());
    // Needs the deadline set just above. Opened at 23:59:50.7, the clock second is 23:59:50 and
    // the lag is 10.
    m_nSecondsLeft = getTimeLag();
}

DreamEntranceLayer::~DreamEntranceLayer() = default;

int DreamEntranceLayer::getTimeLag() const { return static_cast<int>(m_fDeadline - clockSecond()); }

std::string DreamEntranceLayer::getTimeStamp(int seconds) {
    char text[32];
    // 3725 seconds give 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05".
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, (seconds % 3600) % 60);
    return text;
}

bool DreamEntranceLayer::buildContent(const ViewLayout& layout) {
    initPlays(layout);
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "title_1", TEXT_TYEP_BOLD_LANGUAGE, true);
    auto* tips = layout.find<eng::ui::Text>("TipsLabel");
    // Not fitted here: the font size is changed below, and the fit has to follow that change.
    setLabel(tips, kSection, "tips_1", TEXT_TYEP_NORMAL, false);
    if (tips != nullptr) {
        tips->setFontSize(25);
        GameHelper::updateTextLabelSize(tips, eng::Size(0.0f, 0.0f), true);
    }
    setLabel(layout.find<eng::ui::Text>("PlayLabel"), kSection, "play_button", TEXT_TYEP_WHITE_SHADOW, true);
    initCountdown(layout);
    if (auto* scene = layout.find<eng::ui::ImageView>("SceneIcon")) {
        scene->loadTexture(
            Vesk_Helper::string_formatInt("panel_dream_bg%d.png", GameData::getInstance()->getDreamSceneId()),
            eng::ui::TextureResType::PLIST);
    }
    // Looked up before initPetEntrance, which places the pet figure by this button and leaves it
    // out when the button is null.
    m_pPlayButton = layout.find<eng::ui::Button>("PlayButton");
    TapHandler::attach(m_pPlayButton, [this] { onPlay(); });
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { onClose(); });
    initPetEntrance();
    return true;
}

float DreamEntranceLayer::playEntrance() {
    // The first step counts at once; opened in the last second of the day
    // the popup closes straight away, with no timer and no enter animation.
    updateTime(0.0f);
    if (m_nSecondsLeft <= 0) {
        return 0.0f;
    }
    schedule([this](float dt) { updateTime(dt); }, 1.0f, kTimerKey);
    return DreamPopup::playEntrance();
}

void DreamEntranceLayer::initPlays(const ViewLayout& layout) {
    GameData* data = GameData::getInstance();
    const int plays = data->getDreamPlayNum();
    m_pBuyNumLayer = layout.find<eng::ui::Layout>("BuyNumLayer");
    if (m_pBuyNumLayer != nullptr) {
        // The buy layer and the play count exclude each other: with 0 plays the buy layer shows
        // and the count is hidden, with 3 plays the count reads "(3)" and the buy layer is hidden.
        m_pBuyNumLayer->setVisible(plays < 1);
    }
    m_pPlayNum = layout.find<eng::ui::Text>("PlayNum");
    if (m_pPlayNum != nullptr) {
        m_pPlayNum->setString("(" + std::to_string(plays) + ")");
        GameHelper::updateTextLabelWithType(m_pPlayNum, TEXT_TYEP_BOLD_SHADOW);
        // Colour and size follow the style call, so that the style cannot overwrite them.
        m_pPlayNum->setTextColor(eng::Color4B(255, 255, 255, 255));
        m_pPlayNum->setFontSize(35);
        m_pPlayNum->setVisible(plays > 0);
    }
    if (auto* price = layout.find<eng::ui::TextBMFont>("ValueLabel")) {
        price->setString(std::to_string(data->getBuyDreamNumCoin()));
    }
}

void DreamEntranceLayer::initCountdown(const ViewLayout& layout) {
    auto* caption = layout.find<eng::ui::Text>("TipsLabel_2");
    setLabel(caption, kSection, "tips_2", TEXT_TYEP_BOLD, true);
    m_pTimeLabel = layout.find<eng::ui::Text>("TimeLabel");
    if (m_pTimeLabel != nullptr) {
        // One less than the lag, as the first step will count it: a lag of 10 shows "00:00:09"
        // here and again after updateTime. At 0 it stays 0, so no negative time is formatted.
        GameHelper::updateTextLabelWithType(m_pTimeLabel, TEXT_TYEP_BOLD);
        // The first text it shows, for the centring below (every later one
        // has as many digits).
        m_pTimeLabel->setString(getTimeStamp(m_nSecondsLeft > 0 ? m_nSecondsLeft - 1 : 0));
    }
    auto* line = layout.find<eng::ui::Layout>("CountdownLayer");
    eng::Node* box = caption != nullptr ? caption->getParent() : nullptr;
    if (line == nullptr || box == nullptr || m_pTimeLabel == nullptr) {
        return;
    }
    // The caption ends at its container's right edge; the container and the
    // time label are moved so that caption, gap and time are centred as one.
    caption->setPositionX(box->getContentSize().width);
    const float a = caption->getContentSize().width * caption->getScaleX();
    const float b = m_pTimeLabel->getContentSize().width * m_pTimeLabel->getScaleX();
    const float x0 = (line->getContentSize().width - (a + b + kCountdownGap)) / 2.0f;
    box->setPositionX(x0 + a);
    m_pTimeLabel->setPositionX(x0 + a + kCountdownGap);
}

void DreamEntranceLayer::initPetEntrance() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    // The figure is optional: without a current pet, a Play button or a panel the entrance works
    // on without it, and m_pPetAni stays null, which refreshPet checks.
    if (pet == nullptr || m_pPlayButton == nullptr || m_pContentLayer == nullptr) {
        return;
    }
    m_pPetAni = GameWidget_PetAni::createPet(pet->m_nId, pet->m_nLevel, kPetStyle, true);
    if (m_pPetAni == nullptr) {
        return;
    }
    m_pPetAni->updatePetScale(kPetScale);
    m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Vec2 play = m_pPlayButton->getPosition();
    // Near the right end of the Play button: for a button at (300, 100) that is 200 wide, the
    // figure stands at (455, 125).
    m_pPetAni->setPosition(eng::Vec2(play.x + m_pPlayButton->getContentSize().width - 45.0f, play.y + 25.0f));
    m_pContentLayer->addChild(m_pPetAni, kPetZOrder);
    m_pPetAni->addTouchEvent([this](GameWidget_PetAni* /*figure*/) { onPetTapped(); });
    m_pPetBadge = eng::Sprite::createWithSpriteFrameName("btn_chongwukz1.png");
    if (m_pPetBadge != nullptr) {
        // Placed from the figure's final position, 40 to its right and half its height down, and
        // drawn one z-order above it.
        m_pPetBadge->setPosition(eng::Vec2(m_pPetAni->getPositionX() + 40.0f,
                                           m_pPetAni->getPositionY() - m_pPetAni->getContentSize().height / 2.0f));
        m_pPetBadge->setScale(kBadgeScale);
        m_pContentLayer->addChild(m_pPetBadge, kPetZOrder + 1);
    }
}

void DreamEntranceLayer::refreshPet() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    if (m_pPetAni != nullptr && pet != nullptr) {
        // The existing figure is changed in place, so its position, its tap handler and the badge
        // stay as initPetEntrance set them.
        m_pPetAni->updatePetAni(pet->m_nId, pet->m_nLevel, true);
    }
}

void DreamEntranceLayer::updateTime(float /*dt*/) {
    // A step that arrives while Play, Close or an earlier step is already closing the popup must
    // not start another closing or post the notify.
    if (isClosing()) {
        return;
    }
    // Read against the clock at every step: a popup that saw no frames for
    // a while (the phone asleep) is not behind. Rounded, so that a step a
    // little early or late still shows its own second.
    const long left = std::lround(m_fDeadline - eng::Clock::now() - 1.0);
    m_nSecondsLeft = left > 0 ? static_cast<int>(left) : 0;
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setString(getTimeStamp(m_nSecondsLeft));
    }
    if (m_nSecondsLeft >= 1) {
        return;
    }
    // The timer goes before the closing starts, so no further step runs during the leave
    // animation. The notify is the second callback, run after the popup left its parent, so the
    // fresh entrance does not meet the old one there.
    unschedule(kTimerKey);
    closeAnimated(nullptr, [] { Vesk_App::getInstance()->postNotify(kRenewNotify, "true", true); });
}

void DreamEntranceLayer::onPlay() {
    if (isClosing()) {
        return;
    }
    GameData* data = GameData::getInstance();
    // A popup left open past midnight spends the new day's plays.
    data->updateDreamData();
    // A refusal opens the silver shop above the entrance and leaves the closing unclaimed and the
    // timer running, so Play can be tried again after a purchase.
    if (!data->reduceDreamNum()) {
        PurchaseViews::open(PurchaseViews::silverShop(), getParent(), getLocalZOrder());
        return;
    }
    // Claimed after the play is spent and before the jump: from here a second Play, a Close or a
    // countdown step finds the popup closing. The result is not needed, since isClosing was
    // checked at the top.
    claimClosing();
    unschedule(kTimerKey);
    data->startDreamBattle();
    Vesk_App::getInstance()->jumpView("GameView_Play", "dream", 0.0f);
    // Reached when a play was spent, so a tap that ended at the silver shop is not reported.
    talkData::getInstance()->onEventParam(kPlayEvent);
}

void DreamEntranceLayer::onClose() {
    // Stops the countdown first, so that midnight cannot fall into the leave animation and ask for
    // a fresh entrance after the player closed this one.
    unschedule(kTimerKey);
    closeAnimated(nullptr, nullptr);
}

void DreamEntranceLayer::doQuitEvent() { onClose(); }

void DreamEntranceLayer::onPetTapped() {
    if (isClosing()) {
        return;
    }
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    Vesk_App::getInstance()->effect_play_click();
    // The dialog gets the current pet's id as text, or "0" without a current pet.
    SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(pet != nullptr ? pet->m_nId : 0));
    if (dialog == nullptr || getParent() == nullptr) {
        return;
    }
    getParent()->addChild(dialog, getLocalZOrder());
    // The entrance may have closed at midnight before the choice comes: the
    // pet is still made current, the figure refreshed only while the
    // entrance is in the tree.
    OpenerCallback<> refresh(this, [this] { refreshPet(); });
    dialog->m_callback = [refresh](eng::Ref* /*sender*/, int petId) {
        // The choice is stored before the refresh, because refreshPet reads the current pet back
        // from GameData.
        GameData::getInstance()->setCurrentPet(petId);
        refresh();
    };
}
