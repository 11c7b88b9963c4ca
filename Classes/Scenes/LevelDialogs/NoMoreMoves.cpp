/*
 * Offers more moves when a level has run out of them, against a countdown. The constructor takes
 * the goal and the held tool first, since the layout code decides from them whether to show the
 * use button or the two packs. finishBuild then starts the countdown, which notifications can
 * pause or reset. Using the tool, buying a pack, giving up and running out of time all end in
 * close, which posts the result to the play screen and stops the countdown.
 */
#include "Scenes/LevelDialogs/NoMoreMoves.h"

#include <cstdlib>

#include "GameData/GameData.h"
#include "GameData/Tool.h"
#include "GameData/ToolConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "Scenes/LevelDialogs/LevelDialogFrame.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/Log.h"
#include "core/MoveBy.h"
#include "core/RepeatForever.h"
#include "core/Sequence.h"
#include "platform/UserDefault.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr const char* kMoneyArmatureFile = "mapui.bundle/common_money_fx_1.ExportJson";
constexpr const char* kNotifyGiveUp = "notify_chessboard_play_ani_exit";
constexpr const char* kNotifyAddSteps = "notify_chessboard_add_steps_5";
constexpr const char* kNotifyPetEnergy = "notify_chessboard_add_pet_energy";
constexpr const char* kNotifyResetTime = "notify_no_more_moves_reset_time";
constexpr const char* kNotifyPauseTime = "notify_no_more_moves_pause_time";
constexpr const char* kSection = "no_more_moves";
// The top bar shows gold only.
constexpr int kTopBarMode = 3;
constexpr float kLandscapeShare = 0.8f;
constexpr float kLandscapeDrop = 40.0f;

// What a closing tells the play screen.
enum Outcome { kGiveUp, kFiveMoves, kFiveMovesAndEnergy };

void post(const std::string& name, const std::string& payload) {
    Vesk_App::getInstance()->postNotify(name, payload, true);
}

std::string toolCount(int id) {
    const Tool* tool = GameData::getInstance()->getToolFromUserData(id);
    // A tool the player has no entry for counts as 0.
    return Vesk_Helper::string_itoa(tool != nullptr ? tool->m_nCount : 0);
}

}  // namespace

NoMoreMoves::NoMoreMoves(const std::string& parameter)
    : PopupView(Rule(kLayoutFile)
                    .dim(LevelDialogFrame::kDimOpacity)
                    .tree(1)
                    .wideShare(kLandscapeShare)
                    .raise(0.0f, -kLandscapeDrop)),
      m_nBossId(LevelDialogFrame::readSigned(parameter)) {
    GameData* data = GameData::getInstance();
    m_pTool = data->getToolById(m_nToolId);
    // Only the goal is kept; level, stars and score are there because getPlayResult fills them
    // too. Without a running board m_goal stays as it was initialised.
    if (const GameModel_Chessboard* board = LevelDialogFrame::runningBoard(kViewName)) {
        int level = 0;
        int stars = 0;
        int score = 0;
        board->getPlayResult(level, stars, score, m_goal);
    }
    const Tool* held = data->getToolFromUserData(m_nToolId);
    // An entry with a count of 0 is the same as no tool: the packs are offered instead of the use
    // button.
    m_bHasTool = held != nullptr && held->m_nCount > 0;
    m_bScoreGoal = m_goal.m_nKind == GOAL_SCORE;
}

bool NoMoreMoves::init() {
    // Registered before the layout loads.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kMoneyArmatureFile);
    return PopupView::init();
}

void NoMoreMoves::buildParts() {
    m_pTopBar = UpMenuLayer::create(kTopBarMode);
    if (m_pTopBar != nullptr) {
        addChild(m_pTopBar, 2);
        m_pTopBar->ignoreAnchorPointForPosition(false);
        // Anchored at the middle of its lower edge, so its position says where the bar ends
        // towards the content.
        m_pTopBar->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    }
}

void NoMoreMoves::finishBuild() {
    // The ring and label have to exist before the countdown starts, because startCountdown draws
    // the first number at once.
    createCountdownLayer();
    startCountdown();
}

float NoMoreMoves::playEntrance() {
    const float enter = PopupView::playEntrance();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.1f, 0.0f, nullptr);
    }
    // The duration of the popup's own entrance is passed on unchanged; the top bar's slide does
    // not lengthen it.
    return enter;
}

bool NoMoreMoves::buildContent(const ViewLayout& layout) {
    auto* buy1 = layout.find<eng::ui::ImageView>("BuyMove_1");
    auto* buy2 = layout.find<eng::ui::ImageView>("BuyMove_2");
    auto* use = layout.find<eng::ui::ImageView>("UseMove");
    // Must come before the visibility below, because it sets m_bOffersPacks.
    showPrices(layout);
    for (eng::ui::ImageView* option : {buy1, buy2}) {
        if (option != nullptr) {
            // Held tool: only the use option. No tool but two prices: both packs. Neither: no
            // option at all, and the view ends by its close button or the countdown.
            option->setVisible(!m_bHasTool && m_bOffersPacks);
        }
    }
    if (use != nullptr) {
        use->setVisible(m_bHasTool);
    }
    m_pTitle = layout.find<eng::ui::Text>("TextLable");
    if (m_pTitle != nullptr) {
        m_pTitle->setString(GameHelper::getLanguageString(kSection, "title", ""));
        GameHelper::updateTextLabelWithType(m_pTitle, TEXT_TYEP_NORMAL);
        m_pTitle->setFontSize(40);
        GameHelper::updateTextLabelSize(m_pTitle, eng::Size::ZERO, false);
    }
    showProgress(layout);
    if (auto* plus = layout.find<eng::ui::Text>("PlusLabel")) {
        plus->setString("+");
        GameHelper::updateTextLabelWithType(plus, TEXT_TYEP_BOLD);
        plus->setFontSize(40);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("UseLabel"),
                        GameHelper::getLanguageString(kSection, "use_button", ""), TEXT_TYEP_WHITE_SHADOW);
    if (auto* count = layout.find<eng::ui::Text>("MoveNumLabel")) {
        count->setString(toolCount(m_nToolId));
        GameHelper::updateTextLabelWithType(count, TEXT_TYEP_BOLD);
        count->setFontSize(22);
    }
    showBubble(layout);
    PopupFrame::setText(layout.find<eng::ui::Text>("TipsLabel"), GameHelper::getLanguageString(kSection, "tips_1", ""),
                        TEXT_TYEP_BOLD);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { onClose(); });
    TapHandler::attach(layout.find<eng::ui::Button>("UseButton"), [this] { onUse(); });
    // The taps are attached whether or not the pack is visible; onBuy tests m_bOffersPacks itself.
    TapHandler::attach(layout.find<eng::ui::Button>("BuyMoveButton_1"), [this] { onBuy(1); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyMoveButton_2"), [this] { onBuy(2); });
    return true;
}

// Shows how far the goal had come: for a score goal the current and target score, otherwise the
// first item goal only, with its piece and a count such as "7/20".
void NoMoreMoves::showProgress(const ViewLayout& layout) {
    auto* goods = layout.find<eng::ui::Layout>("GoodsLayer");
    auto* icon = layout.find<eng::ui::ImageView>("GoodsIcon");
    auto* goodsCount = layout.find<eng::ui::TextBMFont>("GoodsNumLabel");
    auto* score = layout.find<eng::ui::TextBMFont>("ScoreNumLabel");
    if (icon != nullptr) {
        // The layout's own icon is never shown; for an item goal its position serves as the place
        // for the real piece.
        icon->setVisible(false);
    }
    if (!m_bScoreGoal) {
        if (goodsCount != nullptr) {
            goodsCount->setVisible(true);
        }
        if (score != nullptr) {
            score->setVisible(false);
        }
        // With an empty goal, as when no level runs, no piece is added and the count keeps the
        // layout's text.
        if (m_goal.m_vItemGoals.empty() || goods == nullptr) {
            return;
        }
        const GameModel_ItemGoal& first = m_goal.m_vItemGoals.front();
        if (eng::Node* piece = GameWidget_GoalPiece::createPieceIcon(first)) {
            const eng::Vec2 at = icon != nullptr ? icon->getPosition() : eng::Vec2::ZERO;
            piece->setPosition(eng::Vec2(at.x - 5.0f, at.y));
            goods->addChild(piece, 1);
        }
        if (goodsCount != nullptr) {
            goodsCount->setString(Vesk_Helper::string_itoa(static_cast<unsigned int>(first.m_nCollected)) + "/" +
                                  Vesk_Helper::string_itoa(static_cast<unsigned int>(first.m_nTarget)));
        }
        return;
    }
    if (goods != nullptr) {
        goods->setVisible(false);
    }
    if (score != nullptr) {
        score->setVisible(true);
        score->setString(Vesk_Helper::string_itoa(m_goal.m_nCurScore) + "/" +
                         Vesk_Helper::string_itoa(m_goal.m_nTargetScore));
    }
}

void NoMoreMoves::showPrices(const ViewLayout& layout) {
    // Both packs need their price in the tool row's kind-3 list.
    m_bOffersPacks = m_pTool != nullptr && m_pTool->m_vPrice3.size() >= 2;
    if (!m_bOffersPacks) {
        ENG_LOG_WARN("NoMoreMoves: tool [%d] has no two prices of kind [%d], the packs are not offered", m_nToolId,
                     m_nPurchaseKind);
    }
    const char* const names[] = {"ValueLabel_1", "ValueLabel_2"};
    for (size_t i = 0; i < 2; ++i) {
        auto* value = layout.find<eng::ui::Text>(names[i]);
        if (value == nullptr) {
            continue;
        }
        if (m_bOffersPacks) {
            // The price is shown without its sign, so an entry of -50 reads "50". If the packs are
            // not offered, m_pTool may be null and must not be touched, so the label keeps its
            // text.
            value->setString(Vesk_Helper::string_itoa(std::abs(m_pTool->m_vPrice3[i])));
        }
        GameHelper::updateTextLabelWithType(value, TEXT_TYEP_WHITE_SHADOW);
    }
}

void NoMoreMoves::showBubble(const ViewLayout& layout) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // A setting never written reads as true, so the bubble appears the first time the view is
    // opened.
    const bool show = settings->getBoolForKey(kBubbleSetting, true);
    if (auto* bubble = layout.find<eng::ui::ImageView>("BubbleBg")) {
        bubble->setVisible(show);
        if (show) {
            const eng::Vec2 down(0.0f, -2.5f);
            const eng::Vec2 up(0.0f, 2.5f);
            // Three steps of 2.5 down and three up cancel out: the bubble sinks 7.5 and returns in
            // 1.5 seconds. The moves are relative, so unequal halves would make it drift with each
            // round.
            bubble->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::MoveBy::create(0.25f, down), eng::MoveBy::create(0.25f, down),
                                      eng::MoveBy::create(0.25f, down), eng::MoveBy::create(0.25f, up),
                                      eng::MoveBy::create(0.25f, up), eng::MoveBy::create(0.25f, up), nullptr)));
        }
    }
    // Written even when the layout has no bubble, so later openings hide it; the flush stores it
    // right away.
    settings->setBoolForKey(kBubbleSetting, false);
    settings->flush();
}

// Nests the parts: the background sits on the content panel, the ring in the background, the face
// in the ring and the label in the face. A missing image ends the build there and leaves the ring
// or label pointer unset, which updateTime allows for.
void NoMoreMoves::createCountdownLayer() {
    if (m_pContentLayer == nullptr) {
        return;
    }
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("panel_djs2.png");
    if (background == nullptr) {
        return;
    }
    const eng::Size panel = m_pContentLayer->getContentSize();
    // Centred over the panel with its middle 10 above the upper edge: a panel of 600 by 400 gives
    // 300, 410.
    background->setPosition(eng::Vec2(panel.width / 2.0f, panel.height + 10.0f));
    background->setScale(0.9f);
    m_pContentLayer->addChild(background, 10);
    const eng::Size size = background->getContentSize();
    // Taken from the unscaled size, since children are placed in the background's own coordinates
    // and the scale of 0.9 is applied to them with it.
    const eng::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    m_pCountdownRing = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName("panel_djs3.png"));
    if (m_pCountdownRing == nullptr) {
        return;
    }
    m_pCountdownRing->setType(eng::ProgressTimer::Type::RADIAL);
    m_pCountdownRing->setReverseDirection(true);
    m_pCountdownRing->setPosition(centre);
    background->addChild(m_pCountdownRing);
    eng::Sprite* face = eng::Sprite::createWithSpriteFrameName("panel_djs1.png");
    if (face == nullptr) {
        return;
    }
    face->setPosition(centre);
    m_pCountdownRing->addChild(face);
    m_pCountdownLabel = eng::Label::createWithSystemFont("", "", 30.0f);
    if (m_pCountdownLabel != nullptr) {
        face->addChild(m_pCountdownLabel);
        GameHelper::updateTextLabelWithType(m_pCountdownLabel, TEXT_TYEP_BOLD);
        m_pCountdownLabel->setColor(eng::Color3B(195, 0, 0));
        m_pCountdownLabel->setSystemFontSize(60.0f);
        const eng::Size faceSize = face->getContentSize();
        m_pCountdownLabel->setPosition(eng::Vec2(faceSize.width / 2.0f, faceSize.height / 2.0f));
    }
}

void NoMoreMoves::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    // Both listeners are tied to this object and taken off together in onExit, so no message
    // reaches the view once it has left the scene.
    app->addNotifyListener(kNotifyResetTime, this, vesk_notify_selector(NoMoreMoves::resetTime));
    app->addNotifyListener(kNotifyPauseTime, this, vesk_notify_selector(NoMoreMoves::pauseTime));
}

void NoMoreMoves::onExit() {
    Abs_Vesk_UI_View::onExit();
    Vesk_App::getInstance()->removeNotifyListener(this);
}

bool NoMoreMoves::isCounting() const { return isScheduled(kCountdownKey); }

void NoMoreMoves::startCountdown() {
    // Draws the current number and counts it down at once instead of after an empty second. With
    // 10 left, 10 shows immediately, 9 after one second, and 0 after ten, when the view closes.
    updateTime(1.0f);
    // The call above may have closed the view, and then no timer may start. The key test keeps a
    // second timer from running beside the first.
    if (!isClosing() && !isScheduled(kCountdownKey)) {
        schedule([this](float dt) { updateTime(dt); }, 1.0f, kCountdownKey);
    }
}

void NoMoreMoves::stopCountdown() { unschedule(kCountdownKey); }

void NoMoreMoves::resetTime(const std::string& /*payload*/) {
    if (isClosing()) {
        return;
    }
    m_nSecondsLeft = m_nCountdownLength;
    // Restarted, so the next tick is a whole second away.
    stopCountdown();
    startCountdown();
}

// The remaining seconds are kept, but in this class only resetTime starts the timer again, and it
// does so with the full length.
void NoMoreMoves::pauseTime(const std::string& /*payload*/) { stopCountdown(); }

void NoMoreMoves::updateTime(float /*dt*/) {
    if (isClosing()) {
        return;
    }
    if (m_pCountdownLabel != nullptr) {
        m_pCountdownLabel->setString(Vesk_Helper::string_itoa(m_nSecondsLeft));
    }
    if (m_pCountdownRing != nullptr) {
        // Both numbers are made float first, as an integer division would give 0 for everything
        // below the full length. With 7 of 10 seconds left the ring stands at 70.
        m_pCountdownRing->setPercentage(static_cast<float>(m_nSecondsLeft) / static_cast<float>(m_nCountdownLength) *
                                        100.0f);
    }
    // Tested after drawing, so the player sees the 0 before the exit. Running out of time leaves
    // vertically, while the buttons leave sideways.
    if (m_nSecondsLeft == 0) {
        m_nSecondsLeft = m_nCountdownLength;
        close(true, kGiveUp);
    }
    --m_nSecondsLeft;
}

void NoMoreMoves::close(bool vertical, int outcome) {
    // Copied into locals so that the callback carries its own values and does not read them from
    // the view.
    const int bossId = m_nBossId;
    const int toolId = m_nToolId;
    // If the exit is refused, nothing is posted and the countdown is left alone. Giving up posts
    // the boss id and returns before the tool is touched. The other two outcomes post the extra
    // moves, the second of them the pet energy as well, and then use the tool, whether it was held
    // already or comes from a pack.
    if (!closeInDirection(vertical, [outcome, bossId, toolId] {
            if (outcome == kGiveUp) {
                post(kNotifyGiveUp, Vesk_Helper::string_itoa(bossId));
                return;
            }
            post(kNotifyAddSteps, "");
            if (outcome == kFiveMovesAndEnergy) {
                post(kNotifyPetEnergy, "");
            }
            GameData::getInstance()->useTool(toolId);
        })) {
        return;
    }
    // One outcome: the countdown cannot start a second exit.
    stopCountdown();
}

void NoMoreMoves::onClose() { close(false, kGiveUp); }

void NoMoreMoves::onUse() {
    if (isClosing()) {
        return;
    }
    std::string text;
    // Only asks whether the tool may be used; it is spent later, in the callback that close hands
    // over. On a refusal the view stays open and the countdown goes on.
    if (GameData::getInstance()->canUseTool(m_nToolId, text)) {
        close(false, kFiveMoves);
    }
}

void NoMoreMoves::onBuy(int pack) {
    // The closing test comes before the purchase, so a second tap during the exit does not pay
    // twice.
    if (isClosing() || !m_bOffersPacks) {
        return;
    }
    if (GameData::getInstance()->buyTool(m_nPurchaseKind, m_nToolId, pack)) {
        // Pack 2 brings the pet energy on top of the moves; pack 1 brings the moves alone.
        close(false, pack == 2 ? kFiveMovesAndEnergy : kFiveMoves);
        return;
    }
    // A refused purchase is treated as a lack of gold. The countdown stops so that it cannot give
    // up the level while the player looks at the gold offer, which opens two steps above this
    // view.
    stopCountdown();
    PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder() + 2);
}

// The back key gives up the level just as the close button does, except while the guide runs, when
// it is ignored.
void NoMoreMoves::onKeyBack() {
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    onClose();
}

void NoMoreMoves::fitContent(float width, float height) { fitBelowTopBar(m_pTopBar, width, height, false); }
