/*
 * Shows one booster as a button: background, lock or animated icon, stock badge, sale countdown
 * and selection effect. Setting the id builds the background first, and its size becomes the
 * button's size, from which the other parts are placed. Stock and animation changes arrive as
 * notifications while the button is in the scene, or through direct calls from the bar. A tap runs
 * the callback and then locks the button for a short time, so a quick second tap has no effect.
 */
#include "GameLogic/PlayScene/GameWidget_PropButton.h"

#include <cstdio>
#include <vector>

#include "GameData/ActivityComponent.h"
#include "GameData/ActivityData.h"
#include "GameData/GameData.h"
#include "GameData/ToolConfigData.h"
#include "UI/GameAction_WidgetDelayTouch.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/EaseElasticOut.h"
#include "core/ScaleTo.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {

const char* const kBackground = "icon_daojudi.png";
const char* const kSpareBackground = "icon_daojudi2.png";
const char* const kLock = "icon_daojusuo.png";
const char* const kCountBadge = "zd_daojushu.png";
const char* const kBuyBadge = "btn_zdgoumaij1.png";
const char* const kSelectionFile = "play_ani.bundle/play_prop_ani_1.ExportJson";
const char* const kSelectionArmature = "play_prop_ani_1";
constexpr int kMovementOpen = 0;
constexpr int kMovementLoop = 1;
constexpr int kMovementClose = 2;
constexpr float kPressScale = 0.9f;
constexpr float kReleaseSeconds = 0.8f;

eng::Sprite* frameSprite(const std::string& name) {
    return Vesk_UI_Helper::createSprite(name, Vesk_UI_Helper::kSpriteFromFrame);
}

}  // namespace

GameWidget_PropButton* GameWidget_PropButton::create(const Callback& callback) {
    auto* button = new GameWidget_PropButton();
    if (!button->initWithCallback(callback)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

GameWidget_PropButton::~GameWidget_PropButton() { unscheduleAllCallbacks(); }

void GameWidget_PropButton::onEnter() {
    eng::MenuItem::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener(s_szStatusChange, this, vesk_notify_selector(GameWidget_PropButton::statusChange));
    app->addNotifyListener(s_szSelectAni, this, vesk_notify_selector(GameWidget_PropButton::notify_show_ani));
    app->addNotifyListener(s_szDoAni, this, vesk_notify_selector(GameWidget_PropButton::notify_display_ani));
}

void GameWidget_PropButton::onExit() {
    Vesk_App::getInstance()->removeNotifyListener(this);
    eng::MenuItem::onExit();
}

// Expects a fresh button, since updateBG() adds a lock or an icon on each call. It runs before the
// countdown starts because the countdown label is centred on the size it sets. The tag carries the
// id to the bar's tap handler.
void GameWidget_PropButton::setPropID(int id) {
    m_nPropID = id;
    updateBG();
    setTag(id);
    GameData* state = GameData::getInstance();
    const ActivityData* sale = state->getActivity(ActivityComponent::kToolDiscount);
    const ToolConfigData* tool = id > 0 ? state->getToolById(id) : nullptr;
    if (sale != nullptr && sale->m_bOpen && tool != nullptr && tool->hasDiscountValue()) {
        startDiscountCountdown();
    }
}

void GameWidget_PropButton::startDiscountCountdown() {
    if (m_pDiscountLabel == nullptr) {
        m_pDiscountLabel = eng::Label::createWithSystemFont("00:00:00", "", 30);
        if (m_pDiscountLabel == nullptr) {
            return;
        }
        m_pDiscountLabel->setPosition(getContentSize().width / 2, -13);
        addChild(m_pDiscountLabel, 4);
        GameHelper::updateTextLabelWithType(m_pDiscountLabel, 2);
        m_pDiscountLabel->setSystemFontSize(22);
        m_pDiscountLabel->setColor(eng::Color3B::WHITE);
    }
    // Fills in the text at once instead of showing zeros until the first tick. If the sale is
    // already over this hides the label, and the tick scheduled next stops the timer.
    scheduleTimer(0);
    schedule(ENG_SCHEDULE_SELECTOR(GameWidget_PropButton::scheduleTimer), 1.0f);
}

bool GameWidget_PropButton::isDiscountRunning() const {
    return GameData::getInstance()->getToolActivityCountdown() >= 1;
}

void GameWidget_PropButton::scheduleTimer(float /*dt*/) {
    if (m_pDiscountLabel == nullptr) {
        return;
    }
    const int seconds = GameData::getInstance()->getToolActivityCountdown();
    char text[48];
    // 3725 seconds read 01:02:05. Hours are not wrapped into days, so a long sale may show more
    // than two digits there.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    m_pDiscountLabel->setString(text);
    if (seconds < 1) {
        m_pDiscountLabel->setVisible(false);
        unscheduleAllCallbacks();
    }
}

void GameWidget_PropButton::updateBG() {
    if (m_pBackground == nullptr) {
        // The background is chosen once, by the first id: negative ids get the spare picture,
        // while 0 gets the normal one and still receives the lock below.
        m_pBackground = frameSprite(m_nPropID >= 0 ? kBackground : kSpareBackground);
        if (m_pBackground != nullptr) {
            const eng::Size size = m_pBackground->getContentSize();
            setContentSize(size);
            m_pBackground->setPosition(size.width / 2, size.height / 2);
            addChild(m_pBackground, 1);
        }
    }
    const eng::Size size = getContentSize();
    if (m_nPropID < 1) {
        if (eng::Sprite* lock = frameSprite(kLock)) {
            lock->setPosition(size.width / 2, size.height / 2);
            addChild(lock, 3);
        }
        return;
    }
    const ToolConfigData* tool = GameData::getInstance()->getToolById(m_nPropID);
    if (tool == nullptr) {
        return;
    }
    // The armature data has to be registered before create() can find it by name.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("play_ani.bundle/ani_" + tool->m_sIcon +
                                                                 ".ExportJson");
    m_pIconAni = eng::Armature::create("ani_" + tool->m_sIcon);
    if (m_pIconAni != nullptr) {
        m_pIconAni->setPosition(size.width / 2, size.height / 2);
        // Starting the opening movement and stopping it at once leaves the icon standing in its
        // first pose.
        m_pIconAni->getAnimation()->playWithIndex(kMovementOpen);
        m_pIconAni->getAnimation()->stop();
        addChild(m_pIconAni, 3);
    }
}

void GameWidget_PropButton::setCounts(int count) {
    // An unchanged count returns early, so repeated status messages don't replay the label's scale
    // animation.
    if (count == m_nCounts) {
        return;
    }
    m_nCounts = count;
    if (m_pDiscountLabel != nullptr) {
        // The countdown stands in for the count at none held, and only while
        // the sale still runs: a stopped countdown is never shown again.
        m_pDiscountLabel->setVisible(count == 0 && isDiscountRunning());
    }
    const char* badgeFrame = count >= 1 ? kCountBadge : kBuyBadge;
    if (m_pBadge == nullptr) {
        m_pBadge = frameSprite(badgeFrame);
        if (m_pBadge == nullptr) {
            return;
        }
        const eng::Size badge = m_pBadge->getContentSize();
        m_pBadge->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Puts the badge in the bottom-right corner: on a button 100 wide, a badge 30 by 30 is
        // centred at (85, 15).
        m_pBadge->setPosition(getContentSize().width - badge.width / 2, badge.height / 2);
        addChild(m_pBadge, 3);
    } else {
        m_pBadge->setSpriteFrame(badgeFrame);
    }
    // At none held the text is empty and the label is hidden below, leaving the buy badge alone.
    const std::string text = count > 0 ? std::to_string(count) : std::string();
    if (m_pCountLabel == nullptr) {
        m_pCountLabel = eng::Label::createWithSystemFont(text, "", 20);
        if (m_pCountLabel == nullptr) {
            return;
        }
        const eng::Size badge = m_pBadge->getContentSize();
        m_pCountLabel->setPosition(badge.width / 2, badge.height / 2);
        // As a child of the badge, the label is placed in the badge's coordinates and moves with
        // it.
        m_pBadge->addChild(m_pCountLabel, 2);
        GameHelper::updateTextLabelWithType(m_pCountLabel, 1);
        m_pCountLabel->setSystemFontSize(24);
        GameHelper::updateTextLabelSize(m_pCountLabel, eng::Size::ZERO, true);
    } else {
        GameHelper::doScaleAniWhenStringChanged(m_pCountLabel, text, m_pBadge, 1.0f, 1.5f);
    }
    m_pCountLabel->setVisible(count > 0);
}

// Takes "id_count": "3_5" sets the count to 5 on the button with id 3 and leaves the other counts
// alone. The button is enabled whatever the id or form of the payload; the bar still turns away
// taps on tags of 0 or less.
void GameWidget_PropButton::statusChange(const std::string& payload) {
    std::vector<int> fields;
    Vesk_Helper::string_splitInt(payload, fields, "_");
    if (fields.size() >= 2 && fields[0] == m_nPropID) {
        setCounts(fields[1]);
    }
    setEnabled(true);
}

bool GameWidget_PropButton::canUsingProp() {
    std::string refusal;
    const bool usable = GameData::getInstance()->canUseTool(m_nPropID, refusal);
    if (!usable) {
        // A refusal doubles as a status payload, so the shown count is corrected. The enabling
        // this brings is overridden when activate() locks the button after the callback.
        statusChange(refusal);
    }
    return usable;
}

void GameWidget_PropButton::enableHit(eng::Node* /*sender*/) { setEnabled(true); }

void GameWidget_PropButton::activate() {
    // Only a tap that went through locks the button; the delay's end
    // enables it again (a stock change or the buy dialog may do so first).
    const bool tapped = isEnabled();
    eng::MenuItem::activate();
    if (tapped) {
        setEnabled(false);
        runAction(GameAction_WidgetDelayTouch::create(kTapLockSeconds));
    }
}

void GameWidget_PropButton::selected() {
    // While the tap lock holds, the button is disabled and this test keeps stopAllActions() from
    // removing the delay that will enable it again. On an enabled button, stopping the actions
    // ends a release animation that would fight the pressed scale.
    if (isEnabled() && m_bClickAni) {
        stopAllActions();
        setScale(kPressScale);
    }
    eng::MenuItem::selected();
}

void GameWidget_PropButton::unselected() {
    if (isEnabled() && m_bClickAni) {
        stopAllActions();
        // The elastic ease swings around full size before it settles at 1.
        runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(kReleaseSeconds, 1.0f)));
    }
    eng::MenuItem::unselected();
}

void GameWidget_PropButton::notify_show_ani(const std::string& payload) {
    const int id = Vesk_Helper::string_atoi(payload, 0);
    // Id 0 switches the effect off on all listening buttons. Another button's id changes nothing
    // here, so an earlier selection stays lit until a 0 arrives.
    if (id == 0) {
        showSelectedAni(false);
    } else if (id == m_nPropID) {
        showSelectedAni(true);
    }
}

void GameWidget_PropButton::showSelectedAni(bool on) {
    if (m_pSelectedAni == nullptr) {
        // The armature is created on the first switch-on, so buttons that are never selected don't
        // load it.
        if (!on) {
            return;
        }
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kSelectionFile);
        m_pSelectedAni = eng::Armature::create(kSelectionArmature);
        if (m_pSelectedAni == nullptr) {
            return;
        }
        const eng::Size size = getContentSize();
        m_pSelectedAni->setPosition(size.width / 2, size.height / 2);
        // Level 2 puts the effect above the background at 1 and below the icon and badge at 3.
        addChild(m_pSelectedAni, 2);
    }
    m_pSelectedAni->setVisible(on);
    if (on) {
        m_pSelectedAni->getAnimation()->playWithIndex(0);
    } else {
        m_pSelectedAni->getAnimation()->stop();
    }
}

void GameWidget_PropButton::notify_display_ani(const std::string& payload) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(payload, pieces, ",");
    if (pieces.size() != 2) {
        return;
    }
    const int id = Vesk_Helper::string_atoi(pieces[0], 0);
    const int state = Vesk_Helper::string_atoi(pieces[1], 0);
    // The payload is "id,state". Id 0 addresses all buttons; otherwise the named button takes the
    // state and the others go back to rest, so one icon at a time stays animated.
    showDisplayAni(id == 0 || id == m_nPropID ? state : kDisplayRest);
}

void GameWidget_PropButton::showDisplayAni(int state) {
    // A repeated state would restart its movement, and a start request while active would replay
    // the opening, so both are ignored.
    if (m_pIconAni == nullptr || state == m_nDisplayState ||
        (m_nDisplayState == kDisplayActive && state == kDisplayStart)) {
        return;
    }
    eng::ArmatureAnimation* animation = m_pIconAni->getAnimation();
    // Dropped before any new movement, so that an opening cut short can't later switch the icon to
    // active.
    animation->setMovementEventCallFunc(nullptr);
    switch (state) {
    case kDisplayRest:
        // The closing movement fits only an icon that has opened or is opening; from other states
        // the icon is put straight into its first pose.
        if (m_nDisplayState == kDisplayStart || m_nDisplayState == kDisplayActive) {
            animation->playWithIndex(kMovementClose, -1, 0);
        } else {
            animation->playWithIndex(kMovementOpen);
            animation->stop();
        }
        break;
    case kDisplayStart:
        animation->playWithIndex(kMovementOpen, -1, 0);
        animation->setMovementEventCallFunc(
            [this](eng::Armature* /*armature*/, eng::MovementEventType type, const std::string& /*movement*/) {
                if (type == eng::MovementEventType::COMPLETE) {
                    // Start leads into active by itself: once the opening completes, this call
                    // begins the looping movement.
                    showDisplayAni(kDisplayActive);
                }
            });
        break;
    case kDisplayActive:
        animation->playWithIndex(kMovementLoop, -1, 1);
        break;
    default:
        break;
    }
    // Recorded last, because the rest case above still needs the previous state.
    m_nDisplayState = state;
}
