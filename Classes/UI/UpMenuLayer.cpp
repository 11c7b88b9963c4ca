/*
 * Builds the bar of lives, silver, gold and macaron counts from its layout and keeps it in step
 * with the game data. init() finds the widgets, shows the panels of the bar's mode and fills the
 * counts. Between onEnter() and onExit() the change notices call the update methods, which read
 * the current balance from GameData and use the payload, if at all, only to choose between a plain
 * set and a pulse. Below full lives a scheduled countdown calls updateTime(). The buy buttons open
 * their screens beside the bar, in its parent.
 */
#include "UI/UpMenuLayer.h"

#include <cstdio>
#include <vector>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kLayoutFile = "UpMenuLayer.json";
constexpr const char* kMoneyArmatureFile = "mapui.bundle/common_money_fx_1.ExportJson";
constexpr const char* kMoneyArmature = "common_money_fx_1";
constexpr const char* kLifeArmatureFile = "mapui.bundle/common_ani_life.ExportJson";
constexpr const char* kLifeArmaturePicture = "mapui.bundle/common_ani_life0.png";
constexpr const char* kLifeArmatureSheet = "mapui.bundle/common_ani_life0.plist";
constexpr const char* kLifeArmature = "common_ani_life";
// The icons stand at this place in their panels, above the panel's own
// widgets.
const eng::Vec2 kIconPlace(45.0f, 40.0f);
constexpr int kIconZOrder = 1;
constexpr float kLifeIconScale = 1.4f;
// The gold coin starts turning half a second after the silver one.
constexpr float kGoldIconDelay = 0.5f;
// Purchase screens open this many z-orders above the bar.
constexpr int kOpenedZOrderStep = 2;

const eng::Color4B kWhite(255, 255, 255, 255);

// Which panels each display mode shows: lives, silver, gold, macaron 1,
// macaron 2.
constexpr bool kModePanels[6][5] = {
    {true, true, true, false, false},   {false, true, false, false, false}, {false, true, true, false, false},
    {false, false, true, false, false}, {false, false, true, true, true},   {false, false, true, true, false},
};

void styleWhite(eng::ui::Text* text, int style) {
    if (text != nullptr) {
        GameHelper::updateTextLabelWithType(text, style);
        text->setTextColor(kWhite);
    }
}

void showNode(eng::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// A count set at its size and fitted into its parent.
void setCount(eng::ui::Text* label, const std::string& text) {
    label->setString(text);
    label->setFontSize(UpMenuLayer::kCountFontSize);
    GameHelper::updateTextLabelSize(label, eng::Size::ZERO, false);
}

// The armature, or null when its data is not loaded.
eng::Armature* addIcon(eng::Node* panel, const char* name) {
    // A panel the layout lacks simply goes without its icon.
    if (panel == nullptr) {
        return nullptr;
    }
    eng::Armature* icon = eng::Armature::create(name);
    if (icon == nullptr) {
        return nullptr;
    }
    panel->addChild(icon, kIconZOrder);
    icon->setPosition(kIconPlace);
    return icon;
}

int lives() { return GameData::getInstance()->getCurrentLife(); }

}  // namespace

UpMenuLayer* UpMenuLayer::create(int mode) {
    auto* bar = new UpMenuLayer(mode);
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

UpMenuLayer::~UpMenuLayer() = default;

bool UpMenuLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    eng::ui::Widget* root = layout.getRoot();
    // A bar without its layout still counts as built, and create() returns it; the methods below
    // test their widgets for null before using them.
    if (root == nullptr) {
        return true;
    }
    addChild(root);
    // The bar takes the layout's size as its own, because fitWidth() compares this width with the
    // one it is given.
    setContentSize(root->getContentSize());

    m_pLifeLayer = layout.find<eng::ui::Layout>("LifeMenuLayer");
    m_pYinBiLayer = layout.find<eng::ui::Layout>("YinBiMenuLayer");
    m_pGoldLayer = layout.find<eng::ui::Layout>("GoldMenuLayer");
    m_pMacaronsLayer1 = layout.find<eng::ui::Layout>("Macarons");
    m_pMacaronsLayer2 = layout.find<eng::ui::Layout>("Macarons2");
    m_pLifeNum = layout.find<eng::ui::Text>("LifeMenuLayer/LifeNum");
    styleWhite(m_pLifeNum, TEXT_TYEP_BOLD);
    m_pFullLabel = layout.find<eng::ui::Text>("LifeMenuLayer/FullLabel");
    if (m_pFullLabel != nullptr) {
        m_pFullLabel->setString(GameHelper::getLanguageString("map", "tips", ""));
        GameHelper::updateTextLabelWithType(m_pFullLabel, TEXT_TYEP_BOLD_SHADOW);
        m_pFullLabel->setFontSize(kCountFontSize);
        GameHelper::updateTextLabelSize(m_pFullLabel, eng::Size::ZERO, false);
        m_pFullLabel->setTextColor(kWhite);
    }
    m_pRecoveryLifeTime = layout.find<eng::ui::Text>("LifeMenuLayer/RecoveryLifeTime");
    m_pYinBiNum = layout.find<eng::ui::Text>("YinBiMenuLayer/YinBiNum");
    m_pGoldNum = layout.find<eng::ui::Text>("GoldMenuLayer/GoldNum");
    m_pMacaronsNum1 = layout.find<eng::ui::Text>("Macarons/MacaronsNum_1");
    m_pMacaronsNum2 = layout.find<eng::ui::Text>("Macarons2/MacaronsNum_2");
    for (eng::ui::Text* count : {m_pRecoveryLifeTime, m_pYinBiNum, m_pGoldNum, m_pMacaronsNum1, m_pMacaronsNum2}) {
        styleWhite(count, TEXT_TYEP_BOLD_SHADOW);
    }

    // The coins: silver turns at once, gold half a second later.
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    // Has to come before addIcon(), which gives null while the data is not loaded. Both coins are
    // made from this one file.
    armatures->addArmatureFileInfo(kMoneyArmatureFile);
    m_pYinBiIcon = addIcon(m_pYinBiLayer, kMoneyArmature);
    if (m_pYinBiIcon != nullptr) {
        m_pYinBiIcon->getAnimation()->play("1_0_2");
    }
    m_pGoldIcon = addIcon(m_pGoldLayer, kMoneyArmature);
    if (m_pGoldIcon != nullptr) {
        m_pGoldIcon->getAnimation()->play("1_0_1");
        // Started and stopped at once, so the coin holds still in this animation until the delayed
        // call below starts it again.
        m_pGoldIcon->getAnimation()->stop();
        eng::Armature* gold = m_pGoldIcon;
        // The call keeps a plain pointer to the coin. The coin hangs in the gold panel below this
        // bar, and the bar itself runs the action.
        runAction(eng::Sequence::create(eng::DelayTime::create(kGoldIconDelay),
                                        eng::CallFunc::create([gold] { gold->getAnimation()->play("1_0_1"); }),
                                        nullptr));
    }
    armatures->addArmatureFileInfo(kLifeArmaturePicture, kLifeArmatureSheet, kLifeArmatureFile);
    if (eng::Armature* heart = addIcon(m_pLifeLayer, kLifeArmature)) {
        heart->setScale(kLifeIconScale);
        heart->getAnimation()->play("23_0_0");
    }

    TapHandler::attach(layout.find<eng::ui::Button>("LifeMenuLayer/BuyFileButton"), [this] { openBuyLifes(); });
    TapHandler::attach(layout.find<eng::ui::Button>("YinBiMenuLayer/BuyYinBiButton"), [this] { openSilverShop(); });
    TapHandler::attach(layout.find<eng::ui::Button>("GoldMenuLayer/BuyGoldButton"), [this] { openGoldOffer(); });

    // Needs the panels found above, as it sets their visibility.
    showMoneyInfo();
    // The first countdown text is written right away, so the layout's own text does not stand
    // there until the schedule's first call.
    if (lives() < kFullLives) {
        updateTime(0.0f);
        startSchedule();
    }
    // The payload "0" takes the plain branch of updateBalance(), so a new bar shows its counts
    // without a pulse. updateLife() ignores its payload; its call here also gives a bar with full
    // lives its full label.
    updateLife("0");
    updateYinBi("0");
    updateGold("0");
    updateMacarons1("0");
    updateMacarons2("0");
    return true;
}

void UpMenuLayer::onEnter() {
    eng::Layer::onEnter();
    // Registered on entering and removed in onExit(), so a bar outside the running scene is not
    // called for changes.
    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("notify_life_change", this, vesk_notify_selector(UpMenuLayer::updateLife));
    app->addNotifyListener("notify_coin_change", this, vesk_notify_selector(UpMenuLayer::updateYinBi));
    app->addNotifyListener("notify_money_change", this, vesk_notify_selector(UpMenuLayer::updateGold));
    app->addNotifyListener("notify_macaron1_change", this, vesk_notify_selector(UpMenuLayer::updateMacarons1));
    app->addNotifyListener("notify_macaron2_change", this, vesk_notify_selector(UpMenuLayer::updateMacarons2));
}

void UpMenuLayer::onExit() {
    eng::Layer::onExit();
    // The app may be gone before the scene is taken down; then there is nothing to unregister
    // from.
    if (Vesk_App::hasInstance()) {
        Vesk_App::getInstance()->removeNotifyListener(this);
    }
}

// Does nothing with the size it is given: the bar is fitted through fitWidth() instead.
void UpMenuLayer::changeSize(float /*width*/, float /*height*/, bool /*flag*/, float /*scale*/) {}

// Shrinks a bar that is too wide and never enlarges one: a bar 800 wide gets scale 0.75 in a width
// of 600 and stays at 1 in a width of 1000. A zero or negative width also gives 1. The content
// size does not change with the scale, so repeated calls do not add up.
void UpMenuLayer::fitWidth(float width) {
    // A unit narrower (a rounded visible width) still shows every panel.
    const float own = getContentSize().width;
    setScale(own > width + kFitTolerance && width > 0.0f ? width / own : 1.0f);
}

// The icon's position is in its panel's coordinates, so the panel does the conversion, not the
// bar. Without a panel or an icon the result is the zero point, which a caller cannot tell from a
// real point at the origin.
eng::Vec2 UpMenuLayer::iconWorldPoint(eng::Node* panel, eng::Node* icon) {
    if (panel == nullptr || icon == nullptr) {
        return eng::Vec2::ZERO;
    }
    return panel->convertToWorldSpace(icon->getPosition());
}

eng::Vec2 UpMenuLayer::getGoldWorldPoint() { return iconWorldPoint(m_pGoldLayer, m_pGoldIcon); }

eng::Vec2 UpMenuLayer::getSilverWorldPoint() { return iconWorldPoint(m_pYinBiLayer, m_pYinBiIcon); }

// Sets the number, then chooses between the countdown and the full label. It may run any number of
// times in the same state, since startSchedule() and stopSchedule() both check the key first.
void UpMenuLayer::updateLife(const std::string& /*payload*/) {
    if (m_pLifeNum != nullptr) {
        m_pLifeNum->setString(std::to_string(lives()));
    }
    if (lives() < kFullLives) {
        startSchedule();
    } else {
        stopSchedule();
    }
}

void UpMenuLayer::updateYinBi(const std::string& payload) {
    updateBalance(
        m_pYinBiNum, [] { return GameData::getInstance()->getCoin(); }, payload);
}

void UpMenuLayer::updateGold(const std::string& payload) {
    updateBalance(
        m_pGoldNum, [] { return GameData::getInstance()->getMoney(); }, payload);
}

void UpMenuLayer::updateMacarons1(const std::string& payload) {
    updateBalance(
        m_pMacaronsNum1, [] { return GameData::getInstance()->getMacaron1(); }, payload);
}

void UpMenuLayer::updateMacarons2(const std::string& payload) {
    updateBalance(
        m_pMacaronsNum2, [] { return GameData::getInstance()->getMacaron2(); }, payload);
}

// The payload "0" sets the number at once; any other payload plays a pulse in which the number
// changes as the label starts to grow. The getter is called when the text is set, not when the
// notice arrives, so a delayed pulse shows the balance of that later moment.
void UpMenuLayer::updateBalance(eng::ui::Text* label, BalanceGetter balance, const std::string& payload) {
    if (label == nullptr) {
        return;
    }
    if (payload == "0") {
        setCount(label, std::to_string(balance()));
        return;
    }
    std::vector<eng::FiniteTimeAction*> pulse;
    // Heads the sequence, so the new number waits along with the pulse.
    if (GameData::getInstance()->getIsControlMoneyChange()) {
        pulse.push_back(eng::DelayTime::create(kHeldPulseDelay));
    }
    pulse.push_back(
        eng::Spawn::create(eng::CallFunc::create([label, balance] { setCount(label, std::to_string(balance())); }),
                           eng::ScaleTo::create(kPulseUp, kPulseScale), nullptr));
    // The end scale is a fixed 1, not a step back from the current one, so pulses that overlap
    // still leave the label at its normal size.
    pulse.push_back(eng::ScaleTo::create(kPulseDown, 1.0f));
    label->runAction(eng::Sequence::create(pulse));
}

void UpMenuLayer::showMoneyInfo() {
    // Modes 0 to 5 are the rows of kModePanels; with any other mode the panels keep the visibility
    // the layout gave them. Mode 2, for example, shows silver and gold and hides the other three.
    if (m_nMode < 0 || m_nMode > 5) {
        return;
    }
    const bool* shown = kModePanels[m_nMode];
    showNode(m_pLifeLayer, shown[0]);
    showNode(m_pYinBiLayer, shown[1]);
    showNode(m_pGoldLayer, shown[2]);
    showNode(m_pMacaronsLayer1, shown[3]);
    showNode(m_pMacaronsLayer2, shown[4]);
}

void UpMenuLayer::startSchedule() {
    showNode(m_pRecoveryLifeTime, true);
    showNode(m_pFullLabel, false);
    // updateLife() comes here on each life notice below full lives; without this check the
    // countdown would be scheduled again each time.
    if (!isScheduled(kCountdownKey)) {
        schedule([this](float dt) { updateTime(dt); }, kCountdownInterval, kCountdownKey);
    }
}

// Swaps the countdown for the full label. updateTime() calls this too, so the key can be removed
// from inside its own scheduled call.
void UpMenuLayer::stopSchedule() {
    showNode(m_pRecoveryLifeTime, false);
    showNode(m_pFullLabel, true);
    if (isScheduled(kCountdownKey)) {
        unschedule(kCountdownKey);
    }
    m_nLifeTime = 0;
}

// The time left is worked out anew from the recovery time and the clock, not counted down by the
// step, so late calls do not add up to an error.
void UpMenuLayer::updateTime(float /*dt*/) {
    m_nLifeTime = GameData::getInstance()->getLifeRecoveryTime() - Vesk_Helper::time_now();
    if (m_nLifeTime < 0) {
        // The refill is due but not yet handed out: the count catches up,
        // the countdown keeps its last text.
        if (m_pLifeNum != nullptr) {
            m_pLifeNum->setString(std::to_string(lives()));
        }
        // Lives that are full by now end the countdown here, without waiting for a life notice.
        if (lives() >= kFullLives) {
            stopSchedule();
        }
        return;
    }
    if (m_pRecoveryLifeTime != nullptr) {
        m_pRecoveryLifeTime->setString(getTimeStr(m_nLifeTime));
        m_pRecoveryLifeTime->setFontSize(kCountFontSize);
    }
}

// Minutes are not carried into hours: 65 seconds give "1:05" and 3725 give "62:05". Expects zero
// or more; updateTime() returns before this call when the time left is negative.
std::string UpMenuLayer::getTimeStr(int seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The screen becomes a sibling of the bar, drawn above it: a bar at z-order 10 opens it at 12. A
// bar without a parent opens nothing, as open() then logs and returns null.
void UpMenuLayer::openBuyLifes() {
    PurchaseViews::open(PurchaseViews::buyLifes(), getParent(), getLocalZOrder() + kOpenedZOrderStep);
}

void UpMenuLayer::openSilverShop() {
    PurchaseViews::open(PurchaseViews::silverShop(), getParent(), getLocalZOrder() + kOpenedZOrderStep);
}

void UpMenuLayer::openGoldOffer() {
    PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder() + kOpenedZOrderStep);
    // Sent once the open call has returned; the lives and silver buttons send no such notice.
    Vesk_App::getInstance()->postNotify("notify_no_more_moves_pause_time", "", true);
}
