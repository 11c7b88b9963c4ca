/*
 * Draws the title screen in one of two states: loading, with a progress bar and tips, or the menu
 * with its buttons. While loading, update pushes the bar on each frame through
 * updateLoadingBarProgress; the command "end_loading" sets the final target, and the full bar
 * clears m_bLoading and lets refreshLoadingState swap the panel for the buttons. changeSize lays
 * everything out for an upright or a wide screen and depends on its order: background first, then
 * the title scaled after it, then the wide button layer in the room the title leaves.
 */
#include "Scenes/Title/GameView_MainMenu.h"

#include <algorithm>

#include "GameData/GameData.h"
#include "GameData/talkData.h"
#include "Scenes/Title/GameAssetsManager.h"
#include "UI/GameHelper.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_RandomStream.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineOut.h"
#include "core/MoveTo.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"

namespace {

// The bar: 0.1 % a frame at least, a new target reached in about 15 frames,
// held at 95 % until the target is 100 %, the menu 0.3 s after it is full.
constexpr float kMinStep = 0.1f;
constexpr float kStepsToTarget = 15.0f;
constexpr float kHeldAt = 95.0f;
// Just above kHeldAt, so the marker still shows while the bar waits at 95 and goes once it moves
// on.
constexpr float kMarkerHiddenAbove = 95.1f;
// A little under 100, so that rounding in the added steps cannot keep the bar from counting as
// full.
constexpr float kFull = 99.99f;
constexpr float kStartPercent = 5.0f;
constexpr float kMenuDelay = 0.3f;
const char* const kMenuKey = "GameView_MainMenu.menu";

// The tips: a new one every 5 s, eleven times after the first.
constexpr float kTipInterval = 5.0f;
// Repeats are counted after the timer's own first run, so 10 gives eleven timed tips, besides the
// one buildLoadingPanel sets directly.
constexpr unsigned int kTipRepeats = 10;
constexpr float kTipFontSize = 20.0f;
constexpr float kTipShownSize = 22.0f;
const eng::Size kTipDimensions(600.0f, 0.0f);
const eng::Size kTipBox(600.0f, 100.0f);
// Measured from the panel's bottom edge; the label is anchored at its top, so the tips hang 20
// units below the panel.
constexpr float kTipBelowPanel = -20.0f;
const char* const kTipSample = "测试 Test テスト thử ทดสอบ 테스트";

// The title drops in from above the screen.
constexpr float kDropAbove = 50.0f;
constexpr float kDropOvershoot = 50.0f;
constexpr float kDropBounce = 20.0f;

// Where the panels sit: upright a little below the middle, wide at a third.
constexpr float kButtonLayerBelowMiddle = 110.0f;
constexpr float kProgressPanelBelowMiddle = 100.0f;
constexpr float kLowestBackground = -100.0f;

// The title and its decorations.
constexpr float kUprightArmatureShrink = 1.1f;
constexpr float kWideRatioForFullTitle = 1.5f;
constexpr float kTitleRight = 20.0f;
// The wide button layer keeps this far from the title and the edges.
constexpr float kWideMargin = 6.0f;

// init takes these by position: 0, 1 and 2 become m_pDecoration2, m_pDecoration3 and
// m_pDecoration6. A changed order here needs changed indexes there.
const char* const kDecorationFrames[] = {"shouye_02.png", "shouye_03.png", "shouye_06.png"};

// The frames come from the sheet the constructor loads. The result may be null, which the callers
// test.
eng::Sprite* decorationFrom(const char* frame) { return eng::Sprite::createWithSpriteFrameName(frame); }

}  // namespace

// Any text at all in the parameter starts the loading state; only an empty one opens the menu
// directly.
GameView_MainMenu::GameView_MainMenu(const std::string& parameter) : m_bLoading(!parameter.empty()) {
    // The texts in the device's language (the framework's switch does
    // nothing of its own today).
    if (Vesk_App::hasInstance()) {
        if (Abs_Vesk_GameModel* model = Vesk_App::getInstance()->getModel()) {
            model->onSwitchLangeuage(model->getLocalLang());
        }
    }
    // Loaded before init, which makes its sprites by frame name. The result is kept so that the
    // destructor removes the frames only if this load succeeded.
    m_bSheetHeld = eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetTexture);
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kSheetTexture, kSheet, kArmatureFile);
}

GameView_MainMenu::~GameView_MainMenu() {
    // The tip and menu timers work on members of this screen, so they are stopped before anything
    // is released.
    unscheduleAllCallbacks();
    if (Vesk_App::hasInstance()) {
        Vesk_App::getInstance()->removeNotifyListener(this);
    }
    // What the update manager reports later reaches no screen that is gone.
    if (GameAssetsManager* manager = GameAssetsManager::getInstance()) {
        // A delegate that another object has set in the meantime stays in force.
        if (manager->getDelegate() == this) {
            manager->setDelegate(nullptr);
        }
    }
    eng::TextureCache::getInstance()->removeTextureForKey(kBackground);
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    if (m_bSheetHeld) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    }
}

bool GameView_MainMenu::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    talkData::getInstance()->onLevelBegin("进入首页面");
    talkData::getInstance()->onLevelCompleted("进入首页面");

    m_pBackground = eng::Sprite::create(kBackground);
    if (m_pBackground != nullptr) {
        // Anchored at the bottom middle, so changeSize can place the picture by its lower edge
        // whatever its scale.
        m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pBackground);
    }

    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);
    m_pTitleArmature = eng::Armature::create(kArmatureName);
    m_pDecoration2 = decorationFrom(kDecorationFrames[0]);
    m_pDecoration3 = decorationFrom(kDecorationFrames[1]);
    m_pDecoration6 = decorationFrom(kDecorationFrames[2]);
    for (eng::Sprite* decoration : {m_pDecoration2, m_pDecoration6, m_pDecoration3}) {
        if (decoration != nullptr) {
            addChild(decoration);
        }
    }
    if (m_pTitleArmature != nullptr) {
        m_pTitleArmature->getAnimation()->playWithIndex(0);
        addChild(m_pTitleArmature, 1);
    }

    if (m_bLoading) {
        buildLoadingPanel();
    } else {
        initButtonLayer();
    }

    const eng::Size size = getContentSize();
    // Placed once all the pieces exist, and before doEnterAnimation: that reads the title's
    // resting place from here, and a later changeSize would stop the running drop.
    changeSize(size.width, size.height, true, 1.0f);
    doEnterAnimation();
    refreshLoadingState();

    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("notify_fb_connect", this,
                           static_cast<Vesk_NotifyHandler>(&GameView_MainMenu::fbConnectCallBack));
    app->addNotifyListener("notify_fb_disconnect", this,
                           static_cast<Vesk_NotifyHandler>(&GameView_MainMenu::fbDisconnectCallBack));
    app->sound_play("bg_1", -1);
    return true;
}

void GameView_MainMenu::buildLoadingPanel() {
    m_pProgressPanel = eng::ui::ImageView::create("icon_loding4.png", eng::ui::TextureResType::PLIST);
    m_pProgressPanel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    const eng::Size panel = m_pProgressPanel->getContentSize();
    const eng::Vec2 centre(panel.width / 2.0f, panel.height / 2.0f);

    m_pLoadingBar = eng::ui::LoadingBar::create("icon_loding3.png", 0.0f, eng::ui::TextureResType::PLIST);
    m_pLoadingBar->setPosition(centre);
    m_pProgressPanel->addChild(m_pLoadingBar);

    m_pProgressMarker = eng::Sprite::createWithSpriteFrameName("icon_loding2.png");
    if (m_pProgressMarker != nullptr) {
        // A child of the bar, so updateLoadingBarProgress places it in the bar's own coordinates.
        m_pLoadingBar->addChild(m_pProgressMarker);
    }
    if (eng::Sprite* gloss = eng::Sprite::createWithSpriteFrameName("icon_loding1.png")) {
        gloss->setPosition(centre);
        m_pProgressPanel->addChild(gloss, 1);
    }
    addChild(m_pProgressPanel, 1);

    m_pTipLabel = eng::Label::createWithSystemFont("", "", kTipFontSize, kTipDimensions, eng::TextHAlignment::CENTER,
                                                   eng::TextVAlignment::TOP);
    m_pTipLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    m_pTipLabel->ignoreAnchorPointForPosition(false);
    m_pTipLabel->setPosition(panel.width / 2.0f, kTipBelowPanel);
    m_pProgressPanel->addChild(m_pTipLabel);
    m_pTipLabel->setString(kTipSample);
    // Shows the first tip now, as the timer first runs only after its interval.
    updateTips(0.0f);
    schedule(ENG_SCHEDULE_SELECTOR(GameView_MainMenu::updateTips), kTipInterval, kTipRepeats, 0.0f);

    // Passed as a value and not as a target, so the bar jumps straight to 5 % and the target and
    // step stay as they are.
    updateLoadingBarProgress(kStartPercent, false);
}

void GameView_MainMenu::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    if (m_bLoading) {
        doUpdateRes();
        return;
    }
    // A draw of 0 or 1 leads to onQuestion. For a player already logged in the test stops before
    // the draw, so no random number is used up.
    if (!GameData::getInstance()->isFBLogined() && Vesk_RandomStream::screens().nextInt(0, 9) < 2) {
        onQuestion();
    }
}

// The step counts per frame and not per second, so the bar runs faster at a higher frame rate.
// Clearing m_bLoading ends the movement.
void GameView_MainMenu::update(float /*dt*/) {
    if (m_bLoading && m_pLoadingBar != nullptr) {
        updateLoadingBarProgress(m_pLoadingBar->getPercent() + m_fStep, false);
    }
}

void GameView_MainMenu::doCommand(const std::string& command, const std::vector<std::string>& /*arguments*/) {
    // Other commands are ignored. The bar does not jump to the end here; it gets a new target and
    // step, and update runs it up.
    if (command == "end_loading") {
        updateLoadingBarProgress(kLoadedTarget, true);
    }
}

// Works in two ways: with isTarget, percent is a new goal, from which the step is worked out and
// the first step taken; without it, percent is the bar's next value. Does nothing once the panel
// is hidden.
void GameView_MainMenu::updateLoadingBarProgress(float percent, bool isTarget) {
    if (m_pProgressPanel == nullptr || !m_pProgressPanel->isVisible() || m_pLoadingBar == nullptr) {
        return;
    }
    const float current = m_pLoadingBar->getPercent();
    if (isTarget) {
        m_fTarget = percent;
        // From 5 to a target of 95 the step is 90 / 15 = 6, and the bar shows 11 after this call.
        // The minimum keeps it moving when the target is close or already passed: from 5 to 5.5
        // would give 0.03 and becomes 0.1.
        m_fStep = std::max((percent - current) / kStepsToTarget, kMinStep);
        percent = current + m_fStep;
    }
    // Past its target the bar creeps on instead of stopping. percent already contains the old
    // step, so the slower pace shows from the next call.
    if (current > m_fTarget && m_fStep > kMinStep) {
        m_fStep = kMinStep;
    }
    // With a target of 90, a bar at 94 and a step of 6 would reach 100 and is set to 95, where
    // each later frame brings it back until the target counts as full.
    if (percent > kHeldAt && m_fTarget < kFull) {
        percent = kHeldAt;
    }
    m_pLoadingBar->setPercent(percent);
    if (m_pProgressMarker != nullptr && m_pProgressMarker->isVisible()) {
        if (percent > kMarkerHiddenAbove) {
            m_pProgressMarker->setVisible(false);
        } else {
            const eng::Size bar = m_pLoadingBar->getContentSize();
            // The marker sits at the end of the filled part: on a bar 300 wide, 50 % puts it at
            // 150.
            m_pProgressMarker->setPosition(bar.width * percent / 100.0f, bar.height / 2.0f);
        }
    }
    // Both tests are needed: the final target is set well before the bar arrives. Clearing
    // m_bLoading keeps update from coming here again and starting the timer anew, and the fixed
    // 100 takes back any overshoot.
    if (percent > kFull && m_fTarget > kFull) {
        m_bLoading = false;
        m_pLoadingBar->setPercent(100.0f);
        scheduleOnce([this](float /*dt*/) { refreshLoadingState(); }, kMenuDelay, kMenuKey);
    }
}

void GameView_MainMenu::updateTips(float /*elapsed*/) {
    // A timer run after the loading has ended changes nothing.
    if (m_pTipLabel == nullptr || !m_bLoading) {
        return;
    }
    m_pTipLabel->setString(GameHelper::getLanguageString("loading", "tips", ""));
    GameHelper::updateTextLabelWithType(m_pTipLabel, TEXT_TYEP_BOLD_SHADOW);
    // Size and colour follow the style call so that they hold over what the style sets.
    m_pTipLabel->setSystemFontSize(kTipShownSize);
    m_pTipLabel->setColor(eng::Color3B::WHITE);
    GameHelper::updateTextLabelSize(m_pTipLabel, kTipBox, false);
}

void GameView_MainMenu::doEnterAnimation() {
    if (m_bLoading || m_pTitleArmature == nullptr) {
        return;
    }
    const eng::Vec2 at = m_pTitleArmature->getPosition();
    const float height = m_pTitleArmature->getContentSize().height;
    // With a screen 960 high and a title 200 high at scale 1 the start is 960 + 100 + 50 = 1110,
    // its lower edge 50 above the screen.
    m_pTitleArmature->setPosition(at.x,
                                  getContentSize().height + height * m_pTitleArmature->getScale() / 2.0f + kDropAbove);
    // From a resting height of 860 the title falls to 810, springs up to 880 and settles at 860,
    // in 0.45 s altogether. The last move ends exactly on the stored place.
    m_pTitleArmature->runAction(eng::Sequence::create(
        eng::EaseSineOut::create(eng::MoveTo::create(0.2f, eng::Vec2(at.x, at.y - kDropOvershoot))),
        eng::EaseSineOut::create(eng::MoveTo::create(0.15f, eng::Vec2(at.x, at.y + kDropBounce))),
        eng::EaseSineOut::create(eng::MoveTo::create(0.1f, at)), nullptr));
}

// Builds the buttons the first time it runs after loading; the new layer has no place yet, so the
// layout runs again. While the layer exists, only visibility changes.
void GameView_MainMenu::refreshLoadingState() {
    if (!m_bLoading && m_pButtonLayer == nullptr) {
        initButtonLayer();
        const eng::Size size = getContentSize();
        changeSize(size.width, size.height, true, 1.0f);
    }
    if (m_pButtonLayer != nullptr) {
        m_pButtonLayer->setVisible(!m_bLoading);
    }
    if (m_pSettingButton != nullptr) {
        m_pSettingButton->setVisible(!m_bLoading);
    }
    if (m_pProgressPanel != nullptr) {
        m_pProgressPanel->setVisible(m_bLoading);
    }
}

void GameView_MainMenu::changeSize(float width, float height, bool portrait, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, portrait, scale);
    // The size is read back after the base call, and the orientation comes from it, not from the
    // portrait argument. A square screen counts as wide.
    const eng::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const bool upright = h > w;
    // Equal flags mean the layer was built for the other orientation: wide buttons on an upright
    // screen, or upright ones on a wide screen. The rebuilt nodes need their visibility set again.
    if (m_pButtonLayer != nullptr && m_bWideButtons == upright) {
        rebuildButtonLayer();
        if (m_pButtonLayer != nullptr) {
            m_pButtonLayer->setVisible(!m_bLoading);
        }
        if (m_pSettingButton != nullptr) {
            m_pSettingButton->setVisible(!m_bLoading);
        }
    }
    if (m_pButtonLayer != nullptr) {
        m_pButtonLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Takes back the shrinking that placeWideButtonLayer may have done on an earlier wide
        // screen.
        m_pButtonLayer->setScale(1.0f);
        m_pButtonLayer->setPosition(w / 2.0f, upright ? h / 2.0f - kButtonLayerBelowMiddle : h / 3.0f);
    }
    if (m_pProgressPanel != nullptr) {
        m_pProgressPanel->setPosition(w / 2.0f, upright ? h / 2.0f - kProgressPanelBelowMiddle : h / 3.0f);
    }
    if (m_pBackground != nullptr) {
        const eng::Size picture = m_pBackground->getContentSize();
        // The larger ratio makes the picture cover the whole screen; what sticks out is cut off. A
        // 640 by 1136 picture on 960 by 640 gets max(1.5, 0.56) = 1.5.
        const float s = std::max(w / picture.width, h / picture.height);
        m_pBackground->setScale(s);
        m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        if (upright) {
            m_pBackground->setPosition(w / 2.0f, 0.0f);
        } else {
            // That picture is then 1704 high; aligning its top would put its foot at 640 - 1704 =
            // -1064, and the limit holds it at -100, so the lower part of the picture stays in
            // view.
            m_pBackground->setPosition(w / 2.0f, std::max(h - picture.height * s, kLowestBackground));
        }
    }
    // Needs the background's new scale, and sets the title scale that placeWideButtonLayer
    // measures.
    resetSpritePosition(false);
    if (!upright) {
        placeWideButtonLayer(w, h);
    }
}

void GameView_MainMenu::placeWideButtonLayer(float width, float height) {
    if (m_pButtonLayer == nullptr) {
        return;
    }
    // The title stands against the top edge, so its scaled height gives its lower edge; without a
    // title the whole height is free.
    const float titleBottom = m_pTitleArmature != nullptr
                                  ? height - m_pTitleArmature->getContentSize().height * m_pTitleArmature->getScaleY()
                                  : height;
    const eng::Size layer = m_pButtonLayer->getContentSize();
    // An empty layer has nothing to fit and would divide by zero below.
    if (layer.width <= 0.0f || layer.height <= 0.0f) {
        return;
    }
    const float room = titleBottom - 2.0f * kWideMargin;
    // Shrinks only, never enlarges. On 960 by 640 with the title's lower edge at 390, the room is
    // 378; a layer of 500 by 420 gets min(1, 1.9, 0.9) = 0.9.
    const float s = std::min({1.0f, (width - 2.0f * kWideMargin) / layer.width, room / layer.height});
    const float half = layer.height * s / 2.0f;
    // In that case half is 189: a third of the height, 213, would touch the title, so the middle
    // goes down to 390 - 6 - 189 = 195. The bottom margin has the last word.
    const float y = std::max(kWideMargin + half, std::min(height / 3.0f, titleBottom - kWideMargin - half));
    m_pButtonLayer->setScale(s);
    m_pButtonLayer->setPositionY(y);
}

void GameView_MainMenu::resetSpritePosition(bool /*flag*/) {
    // The sixth decoration may be missing; without one of these three nothing is placed.
    if (m_pTitleArmature == nullptr || m_pDecoration2 == nullptr || m_pDecoration3 == nullptr) {
        return;
    }
    // A drop still running would end at the old resting place and undo the new one.
    m_pTitleArmature->stopAllActions();
    const float backgroundScale = m_pBackground != nullptr ? m_pBackground->getScale() : 1.0f;
    for (eng::Sprite* decoration : {m_pDecoration2, m_pDecoration3, m_pDecoration6}) {
        if (decoration != nullptr) {
            decoration->setScale(backgroundScale);
        }
    }
    const eng::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const bool upright = h > w;
    const float a = m_pTitleArmature->getContentSize().height;
    // The bottom of a decoration on the bottom of the screen.
    const auto halfHeight = [](const eng::Sprite* decoration) {
        // The decorations are placed by their middle, so half the scaled height puts the lower
        // edge on the bottom of the screen.
        return decoration->getContentSize().height * decoration->getScale() / 2.0f;
    };
    if (upright) {
        m_pTitleArmature->setScale(backgroundScale / kUprightArmatureShrink);
        m_pTitleArmature->setPosition(w / 2.0f + kTitleRight, h - a / 2.0f);
        m_pDecoration2->setScale(backgroundScale);
        m_pDecoration2->setPosition(w / 2.0f - 120.0f, halfHeight(m_pDecoration2));
        m_pDecoration3->setPosition(w / 2.0f + 200.0f, halfHeight(m_pDecoration3));
        if (m_pDecoration6 != nullptr) {
            m_pDecoration6->setPosition(w / 2.0f, halfHeight(m_pDecoration6));
        }
        return;
    }
    // A ratio of exactly 1.5, such as 960 by 640, is not above the limit and leaves the scale
    // alone.
    if (w / h > kWideRatioForFullTitle) {
        m_pTitleArmature->setScale(1.0f);
    }
    // The title across the top, no taller than its share of the height, so
    // that the buttons find room below it; it stands against the top edge.
    if (a > 0.0f && m_pTitleArmature->getScale() * a > kWideTitleShare * h) {
        m_pTitleArmature->setScale(kWideTitleShare * h / a);
    }
    const float titleScale = m_pTitleArmature->getScale();
    m_pTitleArmature->setPosition(w / 2.0f + kTitleRight, h - a * titleScale / 2.0f);
    // Takes the title's scale instead of the background's, so it must follow the limit above.
    m_pDecoration2->setScale(titleScale);
    m_pDecoration2->setPosition(m_pDecoration2->getContentSize().width / 2.0f, halfHeight(m_pDecoration2));
    m_pDecoration3->setPosition(w / 2.0f + 350.0f, halfHeight(m_pDecoration3));
    if (m_pDecoration6 != nullptr) {
        // Sunk 50 units below the bottom edge on a wide screen.
        m_pDecoration6->setPosition(w / 2.0f + 150.0f, halfHeight(m_pDecoration6) - 50.0f);
    }
}

// The numbers are those in the picture names, not positions in kDecorationFrames. Null also comes
// back for a decoration that could not be made.
eng::Sprite* GameView_MainMenu::getDecoration(int number) const {
    switch (number) {
    case 2:
        return m_pDecoration2;
    case 3:
        return m_pDecoration3;
    case 6:
        return m_pDecoration6;
    default:
        return nullptr;
    }
}
