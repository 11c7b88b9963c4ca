/*
 * Shows a level's goal on a panel that leaves by itself after a timeout or earlier by a tap. init
 * builds the panel, starts the timeout, sizes the layer, plays the entrance and lets taps through
 * once that has ended. Both ways out go through m_exit, whose started state also tells closeByTap
 * and changeSize to leave a running exit alone. Other parts of the game learn of the closing
 * through posted notifications.
 */
#include "Scenes/LevelDialogs/BattleGoalsLayer.h"

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "Scenes/LevelDialogs/LevelDialogFrame.h"
#include "UI/PopupFrame.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Layer.h"
#include "core/LayerColor.h"
#include "core/Sequence.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr const char* kNotifyDisappear = "notify_goals_view_disappear";
constexpr const char* kNotifyOpEnable = "notify_chessboard_player_op_enable";
constexpr const char* kScoreFont = "super-30_1.fnt";
constexpr float kTitleFontSize = 30.0f;
constexpr float kGap = 10.0f;

void post(const std::string& name, const std::string& payload) {
    Vesk_App::getInstance()->postNotify(name, payload, true);
}

}  // namespace

BattleGoalsLayer::~BattleGoalsLayer() {
    // An intro dropped unshown never ran its entrance, which holds the panel.
    if (m_pContentPanel != nullptr) {
        m_pContentPanel->stopAllActions();
    }
}

bool BattleGoalsLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    m_pContentPanel = eng::Layer::create();
    if (m_pContentPanel == nullptr) {
        return false;
    }
    m_pContentPanel->ignoreAnchorPointForPosition(false);
    m_pContentPanel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pContentPanel->setContentSize(eng::Size(kPanelWidth, kPanelHeight));
    addChild(m_pContentPanel);
    const eng::Size panel = m_pContentPanel->getContentSize();

    // The background sits 20 to the right of the panel's centre; the ornaments further down take
    // their height from it but stay centred on the panel.
    eng::Vec2 backgroundAt(panel.width / 2.0f + 20.0f, panel.height / 2.0f);
    eng::Size backgroundSize(kPanelWidth, kPanelHeight);
    constexpr int kBackgroundZ = 1;
    // The middle of the picture that stretches is one by one, so the borders around it keep their
    // size on the large panel.
    if (auto* background = eng::Scale9Sprite::createWithSpriteFrameName("panel_tishimianban.png",
                                                                        eng::Rect(62.0f, 62.0f, 1.0f, 1.0f))) {
        background->setPreferredSize(backgroundSize);
        background->setPosition(backgroundAt);
        m_pContentPanel->addChild(background, kBackgroundZ);
    }
    if (auto* picture = eng::Sprite::createWithSpriteFrameName("panel_mubiaochahua.png")) {
        picture->ignoreAnchorPointForPosition(false);
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        picture->setPosition(eng::Vec2(40.0f, -9.0f));
        m_pContentPanel->addChild(picture, kBackgroundZ + 1);
    }
    if (auto* top = eng::Sprite::createWithSpriteFrameName("panel_huabian.png")) {
        // The background is as high as the panel and centred on it, so this comes to 13 above the
        // panel's top edge, and the lower ornament to 13 below its bottom edge. Both have the
        // default z-order 0 and are drawn beneath the background.
        top->setPosition(eng::Vec2(panel.width / 2.0f, backgroundAt.y + backgroundSize.height / 2.0f + 13.0f));
        m_pContentPanel->addChild(top);
    }
    if (auto* bottom = eng::Sprite::createWithSpriteFrameName("panel_huabian2.png")) {
        bottom->setPosition(eng::Vec2(panel.width / 2.0f, backgroundAt.y - backgroundSize.height / 2.0f - 13.0f));
        m_pContentPanel->addChild(bottom);
    }
    if (auto* area = eng::LayerColor::create()) {
        area->setContentSize(eng::Size(400.0f, 200.0f));
        area->setPosition(eng::Vec2(110.0f, 0.0f));
        // The same z-order as the picture, but added later, so the goal is drawn over it.
        m_pContentPanel->addChild(area, 2);
        const GameModel_Chessboard* board = LevelDialogFrame::runningBoard(kViewName);
        // Without a running board a default-made goal is passed, so the panel is still built and
        // the timeout still closes it.
        buildGoal(board != nullptr ? board->getTargetGoalInfo() : GameModel_GoalInfo(), area);
    }

    // The timeout runs on the layer, not on the panel: changeSize and the entrance work on the
    // panel, and stopping its actions must not stop this timer.
    runAction(eng::Sequence::create(eng::DelayTime::create(kTimeout),
                                    eng::CallFunc::create([this] { closeByTimeout(); }), nullptr));
    const eng::Size size = getContentSize();
    // Has to come before the entrance, because changeSize stops the panel's actions and resets its
    // scale, which would cut the animation off.
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    const float entrance = GameHelper::doEnterAnimation(true, m_pContentPanel, this);

    m_pTapCatcher = eng::ui::Button::create(kCatcherPicture);
    if (m_pTapCatcher != nullptr) {
        // Invisible but still touchable: the button lies over the panel, enlarged twofold around
        // the layer's centre.
        m_pTapCatcher->setOpacity(0);
        m_pTapCatcher->setScale(2.0f);
        m_pTapCatcher->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
        addChild(m_pTapCatcher, 1);
        // Taps get their handler only after the entrance's duration, so a tap during the entrance
        // cannot start the exit.
        runAction(eng::Sequence::create(eng::DelayTime::create(entrance),
                                        eng::CallFunc::create([this] { installTapHandler(); }), nullptr));
    }
    return true;
}

// Adds the goal's line to the area: a title with the target score, or the first item goal's icon
// with its text. Further item goals are not shown, and with none the area stays empty. In both
// cases the two parts are made first and added only if both exist, so half a line never appears.
void BattleGoalsLayer::buildGoal(const GameModel_GoalInfo& goal, eng::Node* area) {
    const eng::Size panel = m_pContentPanel->getContentSize();
    if (goal.m_nKind == GOAL_SCORE) {
        auto* title = eng::Label::createWithSystemFont(
            GameHelper::getLanguageString("ordinary_level_entrance", "tips_1", "") + " ", "黑体", kTitleFontSize);
        auto* score = eng::Label::createWithBMFont(kScoreFont, Vesk_Helper::string_itoa(goal.m_nTargetScore));
        if (title == nullptr || score == nullptr) {
            return;
        }
        // One meeting point for both: the title is anchored at its right edge and the score at its
        // left, so they start out side by side. The last call gets the pair and a gap of 10 to
        // settle the final place.
        const eng::Vec2 at(kPanelWidth / 2.0f + 35.0f, kPanelHeight / 2.0f);
        title->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        title->setPosition(at);
        GameHelper::updateTextLabelWithType(title, TEXT_TYEP_BOLD);
        GameHelper::updateTextLabelSize(title, eng::Size(175.0f, 100.0f), false);
        area->addChild(title);
        score->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        score->setPosition(at);
        area->addChild(score);
        GameHelper::resetNodePositionCenter(area, title, score, kGap, NODE_TYEP_EDGES);
        return;
    }
    if (goal.m_vItemGoals.empty()) {
        return;
    }
    const GameModel_ItemGoal& first = goal.m_vItemGoals.front();
    eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(first);
    auto* label = eng::Label::createWithSystemFont(GameHelper::getCollectInfoString(first.m_nType), "", kTitleFontSize);
    if (icon == nullptr || label == nullptr) {
        return;
    }
    icon->setPosition(eng::Vec2(panel.width / 2.0f - 95.0f, panel.height / 2.0f));
    area->addChild(icon);
    label->ignoreAnchorPointForPosition(false);
    label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    label->setHorizontalAlignment(eng::TextHAlignment::LEFT);
    label->setVerticalAlignment(eng::TextVAlignment::CENTER);
    // The text's left edge starts 50 to the right of the icon's centre (95 - 45) until the pair is
    // placed together below.
    label->setPosition(eng::Vec2(panel.width / 2.0f - 45.0f, panel.height / 2.0f));
    area->addChild(label);
    // Styled and fitted before the pair is placed, because the placing depends on the label's
    // final size.
    GameHelper::updateTextLabelWithType(label, TEXT_TYEP_BOLD);
    GameHelper::updateTextLabelSize(label, eng::Size(295.0f, 100.0f), false);
    GameHelper::resetNodePositionCenter(area, icon, label, kGap, NODE_TYEP_CENTRE_LEFT);
}

void BattleGoalsLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void BattleGoalsLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void BattleGoalsLayer::installTapHandler() {
    if (m_pTapCatcher == nullptr) {
        return;
    }
    eng::ui::Button* catcher = m_pTapCatcher;
    catcher->addTouchEventListener([this, catcher](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
        // Runs for each touch event to give the button its feedback; the closing waits for the
        // finger to be lifted on it.
        GameHelper::updateButtonState(catcher, static_cast<int>(type), 1.0f, nullptr, true);
        if (type == eng::ui::Widget::TouchEventType::ENDED) {
            closeByTap();
        }
    });
}

void BattleGoalsLayer::closeByTap() {
    // A second tap, or one during the timeout's exit, must not post the notifications again.
    if (m_exit.isStarted()) {
        return;
    }
    // Off for good: the feedback's guard would turn it on again in 0.2 s.
    m_pTapCatcher->stopAllActions();
    m_pTapCatcher->setTouchEnabled(false);
    // The player's input on the board is switched off before the exit starts and on again by the
    // exit's second callback, so the two posts have to stay a pair.
    post(kNotifyOpEnable, Vesk_Helper::string_btoa(false));
    m_exit.start(
        this, m_pContentPanel, true, [] { post(kNotifyDisappear, ""); },
        [] { post(kNotifyOpEnable, Vesk_Helper::string_btoa(true)); });
}

void BattleGoalsLayer::closeByTimeout() {
    // Unlike a tap, the timeout posts just the disappearance and does not touch the player's
    // input.
    m_exit.start(this, m_pContentPanel, true, [] { post(kNotifyDisappear, ""); });
}

void BattleGoalsLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // Null until init has made the panel; the base class has its new size by then.
    if (m_pContentPanel == nullptr) {
        return;
    }
    // A closing intro keeps its exit: it carries the closing's notifications.
    if (!m_exit.isStarted()) {
        m_pContentPanel->stopAllActions();
    }
    // Recentred even during an exit: at 640 by 960 the panel goes to (320, 480).
    m_pContentPanel->setPosition(eng::Vec2(width / 2.0f, height / 2.0f));
    if (!m_exit.isStarted()) {
        // An entrance stopped midway may leave the panel partly scaled, so the fitting starts
        // again from 1. During an exit the scale belongs to the exit, and fit is told so by its
        // last argument.
        m_pContentPanel->setScale(1.0f);
    }
    PopupFrame::fit(this, m_pContentPanel, width, height, m_exit.isStarted());
}
