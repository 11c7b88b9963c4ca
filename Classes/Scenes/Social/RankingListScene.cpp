/*
 * Runs the ladder's main screen, with the ranking table, the player's amounts, a countdown, the
 * current pet and the play button. The constructor settles the reward and reads the row count,
 * init() builds the widgets, and updateJJCView() fills in the changing numbers and reloads the
 * table. The table pulls its rows through the data source methods, which join the rank
 * configuration with the ranking entries in rowState(). Starting a match takes two stages:
 * onPlay() asks for it and playGame() acts on the notification. Closing can be claimed once, and
 * the claim also blocks play.
 */
#include "Scenes/Social/RankingListScene.h"

#include <cstdio>

#include "GameData/GameData.h"
#include "GameData/LadderComponent.h"
#include "GameData/LadderConfigData.h"
#include "GameData/PetData.h"
#include "GameData/RankData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderNode.h"
#include "Scenes/Social/LadderNodeState.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "UI/OpenerCallback.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/Director.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr const char* kSection = "jjc_scene";
constexpr int kNumberFontSize = 20;
constexpr int kTableZOrder = 9;
constexpr int kPetZOrder = 2;
constexpr float kPetScale = 0.6f;
constexpr const char* kPetBadgeFrame = "btn_chongwukz1.png";

// A layout text with a label style and font size (0: the layout's), fitted
// into its parent when `fit`.
eng::ui::Text* label(const ViewLayout& layout, const std::string& name, const std::string& text, int style,
                     int fontSize, bool fit) {
    auto* found = layout.find<eng::ui::Text>(name);
    if (found == nullptr) {
        return nullptr;
    }
    found->setString(text);
    GameHelper::updateTextLabelWithType(found, style);
    if (fontSize > 0) {
        found->setFontSize(fontSize);
    }
    if (fit) {
        GameHelper::updateTextLabelSize(found, eng::Size::ZERO, false);
    }
    return found;
}

void showNumber(eng::ui::Text* label, int value) {
    if (label != nullptr) {
        // The font size is set back to its full value before the fit, so a number shrunk earlier
        // can grow again when it gets shorter.
        label->setString(std::to_string(value));
        label->setFontSize(kNumberFontSize);
        GameHelper::updateTextLabelSize(label, eng::Size::ZERO, false);
    }
}

}  // namespace

RankingListScene::RankingListScene(const std::string& /*parameter*/) {
    GameData* game = GameData::getInstance();
    // Needed before init(), where the table starts asking for its number of rows.
    m_nRowCount = game->getRankConfigSize();
    // Settles the rank reward: a fixed reward is paid now.
    m_nPendingReward = game->getLadderReward();
    m_nSecondsLeft = game->getJJCTime();
}

RankingListScene::~RankingListScene() {
    m_callback = nullptr;
    PopupFrame::dropContent(m_pContentLayer);
    // The table and the pet figure are children in the layout tree, which holds them; clearing
    // these pointers frees nothing.
    m_pTable = nullptr;
    m_pPetFigure = nullptr;
}

bool RankingListScene::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    // Without its layout the screen does not open (the layout's line says
    // why): a dim layer alone would leave the player no way out.
    ViewLayout layout(kLayoutFile);
    eng::ui::Widget* root = layout.getRoot();
    if (root == nullptr) {
        return false;
    }
    // The dim layer lies at -1, beneath the layout root at 1. Both are added after the layout
    // check, so a failed init() leaves nothing on the screen.
    m_pShader = PopupFrame::addDim(this, -1, PopupFrame::kDimOpacity);
    addChild(root, 1);
    m_pContentLayer = PopupFrame::findContent(layout);
    if (auto* background = layout.findOptional<eng::ui::ImageView>("Background")) {
        background->loadTexture(kBackground, eng::ui::TextureResType::LOCAL);
    }
    m_pPetLayer = layout.find<eng::ui::Layout>("UserDataLayer");
    m_pListLayer = layout.find<eng::ui::Layout>("RankingListLayer");
    const auto text = [](const char* key) { return GameHelper::getLanguageString(kSection, key, ""); };
    label(layout, "TitleLabel", text("title"), TEXT_TYEP_BOLD_LANGUAGE, 45, true);
    label(layout, "ScoreLabel", text("tips_1"), TEXT_TYEP_BOLD, kNumberFontSize, false);
    for (int i = 1; i <= 4; ++i) {
        label(layout, "MaoHaoLabel_" + std::to_string(i), ":", TEXT_TYEP_BOLD, kNumberFontSize, false);
    }
    // This label and the other amounts start empty; updateJJCView() writes their values.
    m_pScoreNumLabel = label(layout, "ScoreNumLabel", "", TEXT_TYEP_BOLD, kNumberFontSize, false);
    m_pMacaron1Label = label(layout, "MacaronsNumLabel_1", "", TEXT_TYEP_BOLD, kNumberFontSize, false);
    m_pMacaron2Label = label(layout, "MacaronsNumLabel_2", "", TEXT_TYEP_BOLD, kNumberFontSize, false);
    m_pGoldLabel = label(layout, "GoldNumLabel", "", TEXT_TYEP_BOLD, kNumberFontSize, false);
    label(layout, "PlayLabel", text("play_button"), TEXT_TYEP_WHITE_SHADOW, 0, true);
    m_pPlayCountLabel = label(layout, "PlayNumLabel", "", TEXT_TYEP_WHITE_SHADOW, 0, false);
    if (m_pPlayCountLabel != nullptr) {
        m_pPlayCountLabel->setColor(eng::Color3B(255, 255, 255));
    }
    label(layout, "RefreshafterLabel", text("tips_2"), TEXT_TYEP_BOLD, kNumberFontSize, true);
    m_pTimeLabel = label(layout, "TimeLabel", getMoment(m_nSecondsLeft), TEXT_TYEP_BOLD, kNumberFontSize, false);
    m_pGoldIcon = layout.find<eng::ui::ImageView>("GoldIcon");
    m_pPlayPriceLabel = layout.find<eng::ui::TextBMFont>("PlayGameValueLabel");
    TapHandler::attach(layout.find<eng::ui::Button>("PlayButton"), [this] { onPlay(); });
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(); });
    // The table has to exist before changeSize() below, which is what places it in the middle of
    // the list layer.
    initNodeList();
    initPetSelectEntrance();
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width < size.height, 1.0f);
    // Comes after changeSize(), which stops the content layer's running actions and would cut the
    // entry animation short.
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

void RankingListScene::initNodeList() {
    if (m_pListLayer == nullptr) {
        return;
    }
    m_pTable = eng::extension::TableView::create(this, eng::Size(kCellWidth, kTableHeight));
    if (m_pTable == nullptr) {
        return;
    }
    m_pListLayer->addChild(m_pTable, kTableZOrder);
    // Direction and fill order are set before reloadData(), which lays the rows out by them.
    // Top-down filling puts index 0, the first place, at the top.
    m_pTable->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    m_pTable->setVerticalFillOrder(eng::extension::TableView::VerticalFillOrder::TOP_DOWN);
    m_pTable->setBounceable(true);
    m_pTable->setContentOffset(eng::Vec2::ZERO, false);
    m_pTable->setDelegate(this);
    m_pTable->reloadData();
    // With the anchor in the centre, changeSize() can centre the table by giving it the middle of
    // the list layer.
    m_pTable->ignoreAnchorPointForPosition(false);
    m_pTable->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
}

void RankingListScene::initPetSelectEntrance() {
    PetData* pet = GameData::getInstance()->getCurrentPetData();
    // Without a current pet there is nothing to show or change.
    if (pet == nullptr || m_pPetLayer == nullptr) {
        return;
    }
    m_pPetFigure = GameWidget_PetAni::createPet(pet->m_nId, pet->m_nLevel, 1, true);
    if (m_pPetFigure == nullptr) {
        return;
    }
    m_pPetLayer->addChild(m_pPetFigure, kPetZOrder);
    m_pPetFigure->updatePetScale(kPetScale);
    m_pPetFigure->ignoreAnchorPointForPosition(false);
    m_pPetFigure->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size& figure = m_pPetFigure->getContentSize();
    // The anchor is the figure's centre, so this lines its right edge up with the layer's and
    // leaves 10 below it. A figure 80 wide in a layer 200 wide gets x = 160.
    m_pPetFigure->setPosition(m_pPetLayer->getContentSize().width - figure.width / 2.0f, figure.height / 2.0f + 10.0f);
    m_pPetFigure->addTouchEvent([this](GameWidget_PetAni*) { onPetTouched(); });
    if (eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(kPetBadgeFrame)) {
        badge->setPosition(figure.width - 0.6f * badge->getContentSize().width, 15.0f);
        badge->setScale(0.75f);
        // As a child of the figure the badge moves with it, and it stays when onPetTouched()
        // changes the pet shown.
        m_pPetFigure->addChild(badge, 10);
    }
}

void RankingListScene::onPetTouched() {
    Vesk_App::getInstance()->effect_play_click();
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    eng::Node* parent = getParent();
    if (pet == nullptr || parent == nullptr) {
        return;
    }
    SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(pet->m_nId));
    if (dialog == nullptr) {
        return;
    }
    parent->addChild(dialog, getLocalZOrder());
    // The dialog is a sibling: it acts only while this screen is in the tree.
    OpenerCallback<int> chosen(this, [this](int petId) {
        GameData* game = GameData::getInstance();
        game->setCurrentPet(petId);
        // The figure is drawn from the pet the game data now holds, not from the chosen id, so the
        // screen agrees with the data whatever setCurrentPet() did.
        const PetData* current = game->getCurrentPetData();
        if (current != nullptr && m_pPetFigure != nullptr) {
            m_pPetFigure->updatePetAni(current->m_nId, current->m_nLevel, true);
            // Set again after the change of pet, so the new figure has the same scale as the
            // first.
            m_pPetFigure->updatePetScale(kPetScale);
        }
    });
    // The dialog's callback takes its own copy of the guarded call, which therefore outlives this
    // method.
    dialog->m_callback = [chosen](eng::Ref* /*sender*/, int petId) { chosen(petId); };
}

void RankingListScene::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App* app = Vesk_App::getInstance();
    // Registered on entering and removed in onExit(), so a screen that is taken out and put back
    // does not end up listening twice.
    app->addNotifyListener("notify_ladder_start", this, vesk_notify_selector(RankingListScene::playGame));
    app->addNotifyListener("notify_game_wake_notice", this, vesk_notify_selector(RankingListScene::gameWakeCallBack));
    // A pending reward of 1 is a wheel spin. The value dates from the constructor and is not
    // cleared here, which is why the flag is needed.
    if (m_nPendingReward == 1 && !m_bWheelOpened) {
        // Once: a later entry (the screen moved) finds the spin on its way.
        m_bWheelOpened = true;
        if (eng::Node* parent = getParent()) {
            if (AwardLayer* wheel = AwardLayer::createMe("0")) {
                parent->addChild(wheel, getLocalZOrder() + 1);
            }
        }
    }
}

void RankingListScene::onExit() {
    Abs_Vesk_UI_View::onExit();
    // One call drops both listeners added in onEnter(). Without it a notification could reach a
    // screen that has left the tree.
    Vesk_App::getInstance()->removeNotifyListener(this);
    // Takes the background out of the texture cache under the path it was loaded with. An image
    // view that still shows it keeps its own hold.
    eng::Director::getInstance()->getTextureCache()->removeTextureForKey(kBackground);
}

void RankingListScene::updateJJCView() {
    GameData* game = GameData::getInstance();
    showNumber(m_pScoreNumLabel, game->getLadderScore());
    showNumber(m_pMacaron1Label, game->getMacaron1());
    showNumber(m_pMacaron2Label, game->getMacaron2());
    showNumber(m_pGoldLabel, game->getMoney());
    // This count switches the play button between two looks: from 1 up it shows the plays left in
    // brackets, below 1 the gold icon and the price.
    const int plays = game->getLadderNum();
    if (m_pGoldIcon != nullptr) {
        m_pGoldIcon->setVisible(plays < 1);
    }
    if (m_pPlayPriceLabel != nullptr) {
        // The ladder state's own price rule: 2 to the power |plays - 1|.
        m_pPlayPriceLabel->setString(std::to_string(LadderComponent::getLadderPlayPrice(plays)));
        m_pPlayPriceLabel->setVisible(plays < 1);
    }
    if (m_pPlayCountLabel != nullptr) {
        m_pPlayCountLabel->setString("(" + std::to_string(plays) + ")");
        m_pPlayCountLabel->setVisible(plays > 0);
    }
    m_nSecondsLeft = game->getJJCTime();
    // Checked because this method can run again while the countdown is going; the running tick is
    // then left alone. With no time left none is started.
    if (m_nSecondsLeft > 0 && !isCountdownRunning()) {
        schedule(ENG_SCHEDULE_SELECTOR(RankingListScene::updateTime), 1.0f);
    }
    if (m_pTable != nullptr) {
        // Makes the table ask for its visible rows again, so new ranking entries and a changed own
        // rank show up.
        m_pTable->reloadData();
    }
}

bool RankingListScene::isCountdownRunning() const {
    return isScheduled(ENG_SCHEDULE_SELECTOR(RankingListScene::updateTime));
}

void RankingListScene::updateTime(float /*elapsed*/) {
    // Asked afresh at each tick instead of counting down by one, so late or missed ticks do not
    // make the clock drift.
    m_nSecondsLeft = GameData::getInstance()->getJJCTime();
    if (m_pTimeLabel != nullptr) {
        m_pTimeLabel->setString(getMoment(m_nSecondsLeft));
    }
    // Checked after the label is written, so the last value is shown before the tick stops.
    // updateJJCView() starts it again once there is time left.
    if (m_nSecondsLeft < 1) {
        unschedule(ENG_SCHEDULE_SELECTOR(RankingListScene::updateTime));
    }
}

std::string RankingListScene::getMoment(int seconds) {
    char text[40];
    // 3725 seconds give 01:02:05: one hour, 125 seconds left of which two are full minutes, and 5
    // seconds. Hours are not wrapped at a day, so 90000 gives 25:00:00. Three ints of up to 11
    // characters, two colons and the end mark need 36 bytes, which fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

void RankingListScene::playGame(const std::string& payload) {
    // A payload of 1 lets the match start. Another number, or text that is no number, falls back
    // to the alert, which opens beside this screen and one step above it.
    if (Vesk_Helper::string_atoi(payload, 0) == 1) {
        Vesk_App::getInstance()->jumpView("GameView_Play", "-1", 0.0f);
        return;
    }
    AlertPanel::showAlertPanel(3, getParent(), getLocalZOrder() + 1, nullptr);
}

// Asks for the ladder data again when the game wakes. Nothing is redrawn here; that is left to
// updateJJCView().
void RankingListScene::gameWakeCallBack(const std::string& /*payload*/) { GameData::getInstance()->getLadderData(); }

void RankingListScene::onPlay() {
    // Once closing has begun, a tap during the closing animation must not start or pay for a
    // match.
    if (m_closing.isClosed()) {
        return;
    }
    GameData* game = GameData::getInstance();
    // With a play left the match is started with 0, otherwise with 1, the paid way, whose false
    // result leads to the purchase views below. Neither way changes the scene here; playGame()
    // does that.
    if (game->getLadderNum() >= 1) {
        game->startLadderLevel(0);
        return;
    }
    if (game->startLadderLevel(1)) {
        return;
    }
    // Short of gold: the first-purchase offer beside the screen, or the
    // market on the screen itself.
    const Vesk_UI_ViewInfo offer = PurchaseViews::goldShortage();
    eng::Node* parent = offer.m_sName == PurchaseViews::kFirstBuy ? getParent() : this;
    PurchaseViews::open(offer, parent, getLocalZOrder() + 1);
}

void RankingListScene::close() {
    // The claim succeeds once, so a second tap or a back key during the animation does not run the
    // callback and the removal again.
    if (!m_closing.claim()) {
        return;
    }
    // Built once for both ways out: run directly when there is no content layer to animate,
    // otherwise handed to the closing animation. The callback runs before the removal, which may
    // destroy this screen, so nothing may follow removeFromParent().
    eng::CallFuncN* remove = eng::CallFuncN::create([this](eng::Node*) {
        if (m_callback) {
            // A copy: the callback may clear the opener's reference to this screen.
            std::function<void(eng::Ref*)> callback = m_callback;
            callback(this);
        }
        removeFromParent();
    });
    if (m_pContentLayer == nullptr) {
        runAction(remove);
        return;
    }
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, nullptr, remove);
}

void RankingListScene::onKeyBack() { doQuitEvent(); }

void RankingListScene::doQuitEvent() {
    // While the guide runs the back key is ignored, so the player cannot leave in the middle of
    // it.
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    // An open child view takes the back key first; the screen itself closes when there was none to
    // close.
    if (!closeTopChildView() && m_pContentLayer != nullptr) {
        close();
    }
}

void RankingListScene::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // An entry animation still running would overwrite the scale and position set below. During
    // closing the actions must go on, because the removal of the screen hangs on them.
    if (m_pContentLayer != nullptr && !m_closing.isClosed()) {
        m_pContentLayer->stopAllActions();
    }
    if (m_pTable != nullptr && m_pListLayer != nullptr) {
        const eng::Size& list = m_pListLayer->getContentSize();
        m_pTable->setPosition(list.width / 2.0f, list.height / 2.0f);
    }
    if (m_pShader != nullptr) {
        m_pShader->setContentSize(getContentSize());
        m_pShader->setPosition(width / 2.0f, height / 2.0f);
    }
    if (m_pContentLayer == nullptr) {
        return;
    }
    if (width < height) {
        m_pContentLayer->setScale(1.0f);
        m_pContentLayer->setPosition(width / 2.0f, height / 2.0f);
    } else {
        const float bodyHeight = m_pContentLayer->getContentSize().height;
        // In the wide layout a body taller than the allowed share of the height is scaled down to
        // just that share. A body 1000 high on a screen 600 high gets 0.6 times the share.
        if (bodyHeight / height > kWideHeightShare) {
            m_pContentLayer->setScale(kWideHeightShare * height / bodyHeight);
        }
        m_pContentLayer->setPosition(width / 2.0f, height / 2.0f - 10.0f);
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, m_closing.isClosed());
}

void RankingListScene::scrollViewDidScroll(eng::extension::ScrollView* /*view*/) {}

void RankingListScene::scrollViewDidZoom(eng::extension::ScrollView* /*view*/) {}

void RankingListScene::tableCellTouched(eng::extension::TableView* /*table*/, eng::extension::TableViewCell* cell) {
    // A touch on a row is only logged, with -1 when there is no cell.
    ENG_LOG("cell touched at index: %ld", static_cast<long>(cell != nullptr ? cell->getIdx() : -1));
}

eng::Size RankingListScene::tableCellSizeForIndex(eng::extension::TableView* /*table*/, ssize_t /*idx*/) {
    return eng::Size(kCellWidth, kCellHeight);
}

// Counts the configured ranks, not the ranking entries, so places that nobody holds yet still get
// a row with their rewards.
ssize_t RankingListScene::numberOfCellsInTableView(eng::extension::TableView* /*table*/) { return m_nRowCount; }

LadderNodeState RankingListScene::rowState(int index) {
    GameData* game = GameData::getInstance();
    LadderNodeState state;
    // Indexes start at 0 and ranks at 1, so row 0 is rank 1. This value and zero rewards stand
    // when the rank has no configuration.
    state.rank = index + 1;
    if (const LadderConfigData* config = game->getLadderConfig(index + 1)) {
        state.rank = config->m_nRank;
        state.hasWheel = config->m_bTurntable;
        state.macaron1 = config->m_nMacaron1;
        state.macaron2 = config->m_nMacaron2;
    }
    // The backend decides how many entries the ranking has.
    const std::vector<RankData*> ranking = game->getLadderRankData();
    // The sign is tested before the cast, which would turn a negative index into a huge one. A row
    // past the end of the ranking, or with a null entry, keeps hasEntry false and is shown without
    // head and score.
    if (index >= 0 && static_cast<size_t>(index) < ranking.size() && ranking[static_cast<size_t>(index)] != nullptr) {
        const RankData* entry = ranking[static_cast<size_t>(index)];
        state.score = entry->m_nScore;
        state.icon = entry->m_sIcon;
        state.name = entry->m_sName;
        state.hasEntry = true;
    }
    // Decided by the player's rank alone, so the row counts as the player's own even where the
    // ranking has no entry for it.
    state.isSelf = game->getRank() == index + 1;
    return state;
}

eng::extension::TableViewCell* RankingListScene::tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) {
    // A row that has scrolled out of view is reused if there is one. The cast gives null both for
    // no cell and for a cell of another type, and a new row is then made.
    auto* cell = table != nullptr ? dynamic_cast<LadderNode*>(table->dequeueCell()) : nullptr;
    if (cell == nullptr) {
        cell = LadderNode::create();
    }
    if (cell == nullptr) {
        return nullptr;
    }
    cell->setIdx(idx);
    // Rewrites the whole row, which a reused cell needs, as it still shows its former place.
    cell->updateNodeState(static_cast<int>(idx), rowState(static_cast<int>(idx)));
    return cell;
}
