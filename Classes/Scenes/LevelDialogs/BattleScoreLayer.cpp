// The result screen: the outcome decided and recorded, the screen built
// from its layout, the count-up and the stars, closing and the back key.

#include "Scenes/LevelDialogs/BattleScoreLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/talkData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// The friends' panel on a wide screen: its backdrop is 280 wide and 650
// long at full size; the panel is at most 300 wide and keeps this inset
// around the backdrop.
constexpr float kFriendPanelWidth = 280.0f;
constexpr float kFriendPanelLength = 650.0f;
constexpr float kFriendPanelHost = 300.0f;
constexpr float kFriendPanelInset = 10.0f;

constexpr const char* kSection = "normal_level_clearing";
constexpr const char* kRetry = "notify_chessboard_end_play_retry";
constexpr const char* kQuit = "notify_chessboard_end_play_quit";
constexpr const char* kStarArmatureFile = "common_star_fx_1.ExportJson";
constexpr const char* kStarArmature = "common_star_fx_1";
// The title is kept within this many bytes.
constexpr size_t kTitleBytes = 63;
constexpr int kDimAlpha = 130;
constexpr int kLayoutZOrder = 1;
constexpr float kWideHeightShare = 0.9f;
constexpr float kTallRaise = 100.0f;

std::string text(const char* key) { return GameHelper::getLanguageString(kSection, key, ""); }

// Ignores a null node, so a widget the layout lookup did not deliver is skipped instead of
// crashing the build.
void setShown(eng::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

void setBMFont(eng::ui::TextBMFont* label, const std::string& value) {
    if (label != nullptr) {
        label->setString(value);
    }
}

// The parameter as a signed decimal number: leading blanks skipped, read up
// to the first character that is no digit; 0 without digits.
int bossIdOf(const std::string& parameter) {
    // The clamp matters where long is wider than int: "3000000000" becomes 2147483647 instead of
    // wrapping to a negative number, which the screen would take for a quit. "-1" stays -1, and an
    // empty parameter gives 0, a level without a boss.
    const long value = std::strtol(parameter.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// The picture of the figure by outcome.
const char* figureOf(bool won, int bossId) {
    // The win is tested first, so the boss id counts only without one: -1 (quit) gives
    // icon_chahua.png, 0 panel_failuregirl.png and 5 panel_nvwu1.png.
    if (won) {
        return "icon_shenglichatu.png";
    }
    if (bossId < 0) {
        return "icon_chahua.png";
    }
    return bossId > 0 ? "panel_nvwu1.png" : "panel_failuregirl.png";
}

}  // namespace

std::string BattleScoreLayer::progressText(const GameModel_GoalInfo& goal) {
    if (goal.m_nKind == GOAL_SCORE) {
        // A target of 0 counts as reached; it has to be caught here because the target is the
        // divisor below.
        if (goal.m_nTargetScore == 0) {
            return "100%";
        }
        // Rounds down to whole tens of percent: 740 of 1000 gives 7 tenths and "70%", and 999 of
        // 1000 still gives "90%". The product is taken in 64 bits because ten times a large score
        // would not fit an int. The result is not capped, so 1200 of 1000 gives "120%".
        const int64_t tenths = static_cast<int64_t>(goal.m_nCurScore) * 10 / goal.m_nTargetScore;
        return std::to_string(tenths * 10) + "%";
    }
    if (goal.m_vItemGoals.empty()) {
        return "";
    }
    const GameModel_ItemGoal& first = goal.m_vItemGoals.front();
    // Only the first item goal is reported. The casts make the subtraction signed: 7 collected of
    // 10 gives "3", while 12 of 10 gives -2, which the next line turns into "0".
    const int missing = static_cast<int>(first.m_nTarget) - static_cast<int>(first.m_nCollected);
    return std::to_string(missing > 0 ? missing : 0);
}

// Everything with a lasting effect (recording, life, analytics) happens here, before any widget
// exists. The build methods only read the members set here, so building the layout takes no second
// life and records nothing twice.
BattleScoreLayer::BattleScoreLayer(const std::string& parameter)
    : PopupView(
          Rule(kLayoutFile).dim(kDimAlpha).tree(kLayoutZOrder).wideShare(kWideHeightShare).raise(kTallRaise, 0.0f)) {
    m_nBossId = bossIdOf(parameter);
    GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
    if (board == nullptr) {
        // Opened by name with no level played (the desktop host's view
        // option): a loss of level 0, nothing recorded, no life taken.
        ENG_LOG_WARN("result screen without a running board: shown as a loss of level 0, nothing recorded");
        return;
    }
    // The board is asked first and the boss id tested second on purpose: && would skip the call
    // after a quit, and the level id, score and goal needed for the progress text and the
    // analytics would stay at their defaults.
    m_bWon = board->getPlayResult(m_nLevelId, m_nStars, m_nFinalScore, m_goal) && m_nBossId >= 0;
    // Loss and quit share this branch and differ only in the words sent to the analytics. The
    // stars are cleared because the board may have reported some, for instance when a level
    // already won was quit. The progress text must be set before onLevelFailed, which appends it.
    if (!m_bWon) {
        m_nStars = 0;
        m_sProgress = progressText(m_goal);
        GameData::getInstance()->useLife();
        talkData* analytics = talkData::getInstance();
        const bool quit = m_nBossId < 0;
        analytics->useItem("生命", quit ? "战斗中主动退出" : "战斗失败", "1");
        analytics->onUseItem(101, 1);
        analytics->onLevelFailed(std::to_string(m_nLevelId),
                                 std::string(quit ? "手动退出-" : "战斗失败-") + m_sProgress);
        return;
    }
    talkData::getInstance()->onLevelCompleted(std::to_string(m_nLevelId));
    // Must run before cleanCheckPoint, which records the new score; takeNewPlace follows after it,
    // so the two see the state on either side of this win.
    takeOldPlace();
    // Registered before the recording because the notice is posted from inside it. The share
    // listener is added later, in onEnter, so the removal below does not touch it.
    Vesk_App::getInstance()->addNotifyListener("notify_checkpoint_3star", this,
                                               vesk_notify_selector(BattleScoreLayer::firstTherrStar));
    // Also takes m_reward, whose m_nCoin buildOutcome later shows as the award.
    GameData::getInstance()->cleanCheckPoint(m_nLevelId, m_nFinalScore, m_nStars, m_reward);
    // The three-star notice comes inside the recording or not at all; the
    // listener goes now, so that a screen dropped before it was shown is
    // not kept alive by the bus.
    Vesk_App::getInstance()->removeNotifyListener(this);
    takeNewPlace();
}

// buildOutcome has to come before attachButtons: it looks up the replay and share buttons and
// stores them in the members that attachButtons gives their handlers.
bool BattleScoreLayer::buildContent(const ViewLayout& layout) {
    buildOutcome(layout);
    buildRankUpPanel(layout);
    attachButtons(layout);
    return true;
}

void BattleScoreLayer::finishBuild() {
    // The panel may be missing: playEntrance, fitContent and onClosing each test the pointer, and
    // the result is then shown without the ranking.
    m_pFriendPanel = FriendRankLayer::create();
    if (m_pFriendPanel != nullptr) {
        m_pFriendPanel->setCheckId(m_nLevelId);
        addChild(m_pFriendPanel, kLayoutZOrder + 1);
    }
}

float BattleScoreLayer::playEntrance() {
    const float enter = PopupView::playEntrance();
    const eng::Size size = getContentSize();
    if (m_pFriendPanel != nullptr) {
        // A screen narrower than it is high uses the bottom edge, any other, a square one
        // included, the right edge. fitContent and onClosing make the same test; change all three
        // together, or the panel will slide along an edge it does not stand at.
        GameHelper::doEdgeMoveInAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT, m_pFriendPanel,
                                          this, 0.0f, m_pFriendPanel->getPositionY(), nullptr);
    }
    if (m_bWon) {
        // The count-up begins 0.1 s before the entrance ends, so an entrance of 0.5 s starts it
        // after 0.4 s.
        runAction(eng::Sequence::create(eng::DelayTime::create(enter - 0.1f),
                                        eng::CallFunc::create([this] { startCountUp(); }), nullptr));
    }
    // Updates run from here on, before the count-up starts, and use up the idle frames. These must
    // outlast the entrance: with three stars the countdown from 180 reaches 9 after 171 updates,
    // and update() would then start the stars ahead of the score.
    scheduleUpdate();
    return enter;
}

void BattleScoreLayer::buildOutcome(const ViewLayout& layout) {
    // Exactly one of won, lost and quit holds, since a win requires a boss id of 0 or more. Each
    // outcome has its own pair of data and button layers in the layout, and the other pairs are
    // hidden.
    const bool lost = !m_bWon && m_nBossId >= 0;
    const bool quit = m_nBossId < 0;
    // The share button takes the place of the replay button: after a win exactly one of the two is
    // shown, otherwise neither.
    const bool shareOffered = m_bWon && (m_bRankUp || m_bThreeStarShare);

    // The cut comes after the level number is put in, so the limit covers the finished title, and
    // it cuts by UTF-8 characters rather than through the middle of one.
    PopupFrame::setText(
        layout.find<eng::ui::Text>("Level"),
        Vesk_Helper::string_cutUtf8(Vesk_Helper::string_formatInt(text("title_1"), m_nLevelId), kTitleBytes),
        TEXT_TYEP_BOLD_LANGUAGE);
    const char* slots[3] = {"DarkStar_1", "DarkStar_2", "DarkStar_3"};
    for (int i = 0; i < 3; ++i) {
        m_pStarSlots[i] = layout.find<eng::ui::ImageView>(slots[i]);
        setShown(m_pStarSlots[i], m_bWon);
    }
    if (auto* figure = layout.find<eng::ui::ImageView>("FigureImage")) {
        figure->setVisible(!m_bRankUp);
        figure->loadTexture(figureOf(m_bWon, m_nBossId), eng::ui::TextureResType::PLIST);
        // Anchored at the middle of its lower edge, so pictures of different heights stand on the
        // same spot.
        figure->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    }
    if (auto* failed = layout.findOptional<eng::ui::Text>("LevelFailed")) {
        PopupFrame::setText(failed, text("tips_3"), TEXT_TYEP_NORMAL);
        failed->setVisible(!m_bWon);
    }

    setShown(layout.find<eng::ui::Layout>("DataLayer/WinLayer"), m_bWon);
    setShown(layout.find<eng::ui::Layout>("ButtonLayer/WinLayer"), m_bWon);
    PopupFrame::setText(layout.find<eng::ui::Text>("DataLayer/WinLayer/Reward"), text("tips_1"), TEXT_TYEP_NORMAL);
    PopupFrame::setText(layout.find<eng::ui::Text>("DataLayer/WinLayer/Score"), text("tips_2"), TEXT_TYEP_NORMAL);
    auto* award = layout.find<eng::ui::TextBMFont>("DataLayer/WinLayer/AwardNum");
    auto* score = layout.find<eng::ui::TextBMFont>("DataLayer/WinLayer/ScoreNum");
    if (m_bWon) {
        // The score starts at "0" because update() counts it up. Its label is stored only after a
        // win; otherwise m_pScoreLabel stays null, and update() returns before using it.
        setBMFont(award, "×" + std::to_string(m_reward.m_nCoin));
        setBMFont(score, "0");
        m_pScoreLabel = score;
    }
    PopupFrame::setText(layout.findOptional<eng::ui::Text>("Replay"), text("retry_button"), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("Next"), text("next_button"), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("ShareLabel"), text("share_button"), TEXT_TYEP_WHITE_SHADOW);
    m_pReplayButton = layout.find<eng::ui::Button>("ReplayButton");
    m_pShareButton = layout.find<eng::ui::Button>("ShareButton");
    setShown(m_pReplayButton, m_bWon && !shareOffered);
    setShown(m_pShareButton, shareOffered);

    setShown(layout.find<eng::ui::Layout>("DataLayer/CommonBossFailedLayer"), lost);
    setShown(layout.find<eng::ui::Layout>("ButtonLayer/CommonBossFailedLayer"), lost);
    PopupFrame::setText(layout.find<eng::ui::Text>("Retry"), text("retry_button"), TEXT_TYEP_WHITE_SHADOW);
    buildLossProgress(layout);

    setShown(layout.find<eng::ui::Layout>("ButtonLayer/QuitFailedLayer"), quit);
    setShown(layout.find<eng::ui::Layout>("DataLayer/QuitFailedLayer"), quit);
    if (quit) {
        buildQuitInfo(layout);
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("Retry_2"), text("retry_button"), TEXT_TYEP_WHITE_SHADOW);
}

// Called for every outcome. The caption is set each time, but the progress itself is filled in
// only for a loss, as the early return shows.
void BattleScoreLayer::buildLossProgress(const ViewLayout& layout) {
    auto* panel = layout.find<eng::ui::Layout>("DataLayer/CommonBossFailedLayer");
    auto* label = layout.find<eng::ui::Text>("DataLayer/CommonBossFailedLayer/Score");
    PopupFrame::setText(label, text("tips_2"), TEXT_TYEP_NORMAL);
    auto* count = layout.findOptional<eng::ui::TextBMFont>("DataLayer/CommonBossFailedLayer/ScoreNum");
    if (m_bWon || m_nBossId < 0 || count == nullptr) {
        return;
    }
    if (m_goal.m_nKind == GOAL_SCORE) {
        // Shows the plain numbers, such as "740/1000", unlike progressText, which makes "70%" of
        // them for the analytics.
        count->setString(std::to_string(m_goal.m_nCurScore) + "/" + std::to_string(m_goal.m_nTargetScore));
        GameHelper::resetNodePositionCenter(panel, label, count, 20.0f, NODE_TYEP_EDGES);
        return;
    }
    // For an item goal the piece's icon stands in for the caption. Without any item goal the count
    // keeps the text it had in the layout.
    setShown(label, false);
    if (m_goal.m_vItemGoals.empty() || panel == nullptr) {
        return;
    }
    const GameModel_ItemGoal& first = m_goal.m_vItemGoals.front();
    count->setString(std::to_string(first.m_nCollected) + "/" + std::to_string(first.m_nTarget));
    if (eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(first)) {
        icon->setPositionY(count->getPositionY() + 2.0f);
        panel->addChild(icon);
        GameHelper::resetNodePositionCenter(panel, icon, count, 20.0f, NODE_TYEP_CENTRE_LEFT);
    }
}

void BattleScoreLayer::buildQuitInfo(const ViewLayout& layout) {
    auto* panel = layout.find<eng::ui::Layout>("DataLayer/QuitFailedLayer");
    auto* info = layout.findOptional<eng::ui::Text>("DataLayer/QuitFailedLayer/QuitInfoLabel");
    if (info != nullptr) {
        info->setString(text("tips_4"));
        GameHelper::updateTextLabelWithType(info, TEXT_TYEP_NORMAL);
        // Set after the text type, so that 26 holds whatever size the type brings; the label is
        // then measured anew with this font.
        info->setFontSize(26);
        GameHelper::updateTextLabelSize(info, eng::Size::ZERO, false);
    }
    if (panel != nullptr) {
        // An absolute layout leaves its children where they are put. Any other type would arrange
        // them itself and undo the centring below.
        panel->setLayoutType(eng::ui::LayoutType::ABSOLUTE);
        GameHelper::resetNodePositionCenter(panel,
                                            layout.find<eng::ui::ImageView>("DataLayer/QuitFailedLayer/CheckBox"), info,
                                            20.0f, NODE_TYEP_CENTRE_LEFT);
    }
}

// Retry and next or close appear several times because each outcome has its own button layer. They
// all end in closeWith, and the hidden layers' buttons get their handlers too.
void BattleScoreLayer::attachButtons(const ViewLayout& layout) {
    TapHandler::attach(m_pReplayButton, [this] { closeWith(kRetry); });
    TapHandler::attach(layout.find<eng::ui::Button>("NextButton"), [this] { closeWith(kQuit); });
    TapHandler::attach(m_pShareButton, [this] { onShare(); });
    TapHandler::attach(layout.find<eng::ui::Button>("RetryButton"), [this] { closeWith(kRetry); });
    TapHandler::attach(layout.find<eng::ui::Button>("RetryButton_2"), [this] { closeWith(kRetry); });
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { closeWith(kQuit); });
}

void BattleScoreLayer::closeWith(const char* notification) {
    // Copied into a string because the lambda runs later, during the exit, when the caller's
    // pointer need no longer be valid.
    const std::string name = notification;
    closeAnimated([name] { Vesk_App::getInstance()->postNotify(name, "", true); });
}

void BattleScoreLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    app->sound_play(m_bWon ? "bg_5" : "bg_6", 0);
    app->addNotifyListener("mac_notify_Facebook_Share", this,
                           vesk_notify_selector(BattleScoreLayer::shareSuccessCallBack));
    // Asked after a win and after a loss or quit alike, with 1 or 0 as the result. A pack number
    // other than 0 opens the gift view, with that number as its text parameter.
    const int pack = GiftComponet::getInstance()->popupGiftPackage(m_nLevelId, m_bWon ? 1 : 0);
    if (pack != 0 && app->getGameLayer() != nullptr) {
        app->getGameLayer()->addContentView("GiftLayer", std::to_string(pack), 0.2f);
    }
}

void BattleScoreLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    // Ends the listening begun in onEnter, so a share answer that comes after the screen has left
    // does not reach it.
    Vesk_App::getInstance()->removeNotifyListener(this);
}

void BattleScoreLayer::startCountUp() {
    // Replaces whatever is left of the idle frames. A score of 12000 gives a step of 500 for each
    // of the 24 frames.
    m_nFramesLeft = kCountFrames;
    m_fShownValue = 0.0f;
    m_fStep = static_cast<float>(m_nFinalScore) / static_cast<float>(kCountFrames);
}

// Counts frames, not time, so the count-up takes longer at a lower frame rate.
void BattleScoreLayer::update(float /*delta*/) {
    if (!m_bWon || m_nFramesLeft <= 0) {
        return;
    }
    --m_nFramesLeft;
    m_fShownValue += m_fStep;
    // The last frame writes the exact score, because the sum of 24 rounded float steps may miss
    // it. A score of 1000 steps by about 41.67 and shows "41", "83" and so on, then "1000".
    setBMFont(m_pScoreLabel, m_nFramesLeft == 0 ? std::to_string(m_nFinalScore)
                                                : std::to_string(static_cast<int64_t>(std::floor(m_fShownValue))));
    // The stars start three frames per star before the end: with three stars at 9 frames left,
    // after 15 updates, when a score of 12000 shows 7500. The equality holds once per count-up, as
    // the counter passes each value once.
    if (m_nFramesLeft == 3 * m_nStars) {
        doShowStarAnimation();
    }
}

void BattleScoreLayer::doShowStarAnimation() {
    if (m_nStars >= 1) {
        // The armature data has to be registered before Armature::create can find it by name;
        // without stars nothing is loaded.
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
    }
    struct Place {
        float dx, dy, rotation, scale;
    };
    static const Place kPlaces[3] = {{3.0f, 3.0f, -20.0f, 0.9f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 5.0f, 20.0f, 0.9f}};
    for (int i = 0; i < m_nStars && i < 3; ++i) {
        // A slot that already has its effect is passed over, so a second call does not stack
        // another star on it.
        if (m_pStarSlots[i] == nullptr || m_pStarEffects[i] != nullptr) {
            continue;
        }
        eng::Armature* star = eng::Armature::create(kStarArmature);
        if (star == nullptr) {
            continue;
        }
        const eng::Size& slot = m_pStarSlots[i]->getContentSize();
        // The star is a child of its slot, so its position counts from the slot's lower left
        // corner: the slot's centre plus a small offset. The outer stars are tilted by 20 degrees
        // to either side and slightly smaller.
        star->setPosition(eng::Vec2(slot.width / 2.0f + kPlaces[i].dx, slot.height / 2.0f + kPlaces[i].dy));
        star->setRotation(kPlaces[i].rotation);
        star->setScale(kPlaces[i].scale);
        star->setVisible(false);
        m_pStarSlots[i]->addChild(star);
        m_pStarEffects[i] = star;
    }
    auto step = [this](void (BattleScoreLayer::*what)(int), int star) {
        return eng::CallFunc::create([this, what, star] { (this->*what)(star); });
    };
    // The stars appear at 0, 0.3 and 0.6 s. All three steps run whatever the result; for a star
    // that was not earned getStarEffect gives null and showStar does nothing.
    runAction(eng::Sequence::create(step(&BattleScoreLayer::showStar, 1), eng::DelayTime::create(0.3f),
                                    step(&BattleScoreLayer::showStar, 2), eng::DelayTime::create(0.3f),
                                    step(&BattleScoreLayer::showStar, 3), nullptr));
    // Runs beside the first sequence and switches the stars to their second movement at 1.2, 1.7
    // and 2.2 s, which leaves them 1.2, 1.4 and 1.6 s for the first one.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.2f), step(&BattleScoreLayer::loopStar, 1),
                                    eng::DelayTime::create(0.5f), step(&BattleScoreLayer::loopStar, 2),
                                    eng::DelayTime::create(0.5f), step(&BattleScoreLayer::loopStar, 3), nullptr));
}

eng::Armature* BattleScoreLayer::getStarEffect(int star) const {
    // Stars are numbered from 1 and the array from 0; a number such as 0 or 4 gives null instead
    // of reading outside the array.
    return star >= 1 && star <= 3 ? m_pStarEffects[star - 1] : nullptr;
}

void BattleScoreLayer::showStar(int star) {
    eng::Armature* effect = getStarEffect(star);
    if (effect == nullptr) {
        return;
    }
    Vesk_App::getInstance()->effect_play("fx_" + std::to_string(star), false);
    effect->setVisible(true);
    // The last argument, 0, plays the movement once; loopStar passes -1, which leaves the looping
    // to the animation's own data.
    effect->getAnimation()->play("1_0_1", -1, 0);
}

void BattleScoreLayer::loopStar(int star) {
    eng::Armature* effect = getStarEffect(star);
    if (effect == nullptr) {
        return;
    }
    effect->getAnimation()->stop();
    effect->getAnimation()->play("1_0_2", -1, -1);
}

void BattleScoreLayer::onClosing() {
    Vesk_App::getInstance()->effect_stop(0);
    const eng::Size& size = getContentSize();
    if (m_pFriendPanel != nullptr) {
        GameHelper::doEdgeMoveOutAnimation(size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT,
                                           m_pFriendPanel, this, 0.0f, nullptr);
    }
}

void BattleScoreLayer::onKeyBack() {
    // The tutorial is tested first, so a refused key press does not claim the closing; otherwise
    // the buttons would no longer be able to close the screen.
    if (GameData::getInstance()->m_bGuideRunning || !claimClosing()) {
        return;
    }
    // The play screen leaves the level at once and takes the screen along.
    Vesk_App::getInstance()->postNotify(kQuit, "", true);
}

eng::Rect BattleScoreLayer::getGuideRect(const std::string& /*name*/) { return eng::Rect(0.0f, 0.0f, 0.0f, 0.0f); }

void BattleScoreLayer::fitContent(float width, float height) {
    // Comes before the null test, so the result box is fitted even without a friends' panel.
    PopupView::fitContent(width, height);
    if (m_pFriendPanel == nullptr) {
        return;
    }
    if (width < height) {
        m_pFriendPanel->setContentSize(eng::Size(width, 300.0f));
        m_pFriendPanel->setPosition(eng::Vec2(0.0f, -10.0f));
    } else {
        // Against the right edge, as tall as the screen: no wider than
        // its backdrop at the height it gets (moved out by 30 and down by
        // 15 it would reach past both edges, and a panel 300 wide
        // would lie over the result box).
        const float backdrop = kFriendPanelWidth * std::min(1.0f, height / kFriendPanelLength);
        // A height of 520 scales the backdrop by 0.8 to 224, and the inset on both sides makes the
        // panel 244 wide. From a height of 650 on it is 280 + 20 = 300, exactly the limit.
        const float panelWidth = std::min(kFriendPanelHost, backdrop + 2.0f * kFriendPanelInset);
        m_pFriendPanel->setContentSize(eng::Size(panelWidth, height));
        m_pFriendPanel->setPosition(eng::Vec2(width - panelWidth, 0.0f));
    }
    m_pFriendPanel->resetPos(1.0f);
}
