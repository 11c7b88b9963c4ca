// The level map's feature buttons, their badges, the bars' slides and the
// notification handlers besides the friends' pictures.

#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "Platform/SDKManager.h"
#include "Scenes/Dream/AchievementLayer.h"
#include "Scenes/Dream/TaskLayer.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Social/InviteFriendsLayer.h"
#include "Scenes/Social/RankingListScene.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UI/IntTemplate.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_Plat_Review.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Sequence.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

// Serves both as the sprite frame and as the badge's node name, by which badgeOf finds it again.
constexpr const char* kBadgeFrame = "icon_hint.png";
constexpr int kPopupZ = 10;
// Lower than kPopupZ, so that dialogs and alerts opened on the map lie over the ladder screen.
constexpr int kLadderZ = 2;
constexpr float kPressedScale = 0.95f;
constexpr float kBarOutDelay = 0.1f;
constexpr float kTopBarInDelay = 0.1f;
constexpr float kRatingDelay = 0.3f;
constexpr int kHiddenDoneGuide = 23;

// Where a badge sits on its button, from the button's top-right corner.
struct BadgePlace {
    // Both distances are subtracted from the button's size. On a button of 100 by 90, kCornerBadge
    // puts the badge at (85, 75), measured from the bottom-left corner.
    float fromRight;
    float fromTop;
};
constexpr BadgePlace kCornerBadge = {15.0f, 15.0f};
constexpr BadgePlace kPetBadge = {30.0f, 55.0f};
constexpr BadgePlace kSettingsBadge = {55.0f, 35.0f};

// Returns null for a missing button, so callers can pass a feature button that the player's level
// does not show yet. A missing sprite frame also gives null, and the button then simply has no
// badge.
eng::Sprite* addBadge(eng::ui::Button* button, const BadgePlace& place) {
    if (button == nullptr) {
        return nullptr;
    }
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (badge == nullptr) {
        return nullptr;
    }
    const eng::Size size = button->getContentSize();
    badge->setPosition(eng::Vec2(size.width - place.fromRight, size.height - place.fromTop));
    badge->setName(kBadgeFrame);
    button->addChild(badge);
    return badge;
}

void jumpToMainMenu(eng::Ref* /*panel*/) { Vesk_App::getInstance()->jumpView("GameView_MainMenu", "", 0.0f); }

}  // namespace

eng::Sprite* MapScene::badgeOf(const eng::Node* button) {
    return button != nullptr ? dynamic_cast<eng::Sprite*>(button->getChildByName(kBadgeFrame)) : nullptr;
}

// Reads the game data anew at each call, so the answer can change while the map is up. Level 12 is
// open whatever the record says, level 11 only with a record whose hidden level is done, and level
// 10 is closed.
bool MapScene::isPetHouseOpen() {
    GameData* data = GameData::getInstance();
    const int level = data->getCurrentCheckpointId();
    if (level > kPetHouseAt) {
        return true;
    }
    const CheckPoint* record = data->getCheckpointFromUserData(kPetHouseAt);
    return level == kPetHouseAt && record != nullptr && record->m_bHideDone;
}

// Compares the text of the names, not their addresses. Null means either an unknown name or a
// button that is not shown at this level, and the caller cannot tell which.
eng::ui::Button* MapScene::getFeatureButton(const std::string& name) const {
    const std::pair<const char*, eng::ui::Button*> buttons[] = {
        {"settings", m_pSettingsButton}, {"friends", m_pFriendsButton}, {"achievements", m_pAchieveButton},
        {"pethouse", m_pPetHouseButton}, {"tasks", m_pTasksButton},     {"ladder", m_pLadderButton},
        {"dream", m_pDreamButton},       {"shop", m_pShopButton}};
    for (const auto& [key, button] : buttons) {
        if (name == key) {
            return button;
        }
    }
    return nullptr;
}

// Takes the buttons from the layout, places them on the map or in the menu panel, then connects
// touches and badges. m_pMenuPanel must exist before this runs, since its width places the pet
// house button.
void MapScene::buildFeatureButtons() {
    ViewLayout layout(kLayoutFile);
    const int level = GameData::getInstance()->getCurrentCheckpointId();
    m_pSettingsButton = layout.find<eng::ui::Button>("SettingsButton");
    m_pFriendsButton = layout.find<eng::ui::Button>("FriendsButton");
    m_pAchieveButton = layout.find<eng::ui::Button>("AchievementsButton");
    m_pPetHouseButton = layout.find<eng::ui::Button>("PetHouseButton");
    m_pShopButton = layout.find<eng::ui::Button>("ShopButton");
    eng::ui::Button* tasks = layout.find<eng::ui::Button>("TasksButton");
    eng::ui::Button* ladder = layout.find<eng::ui::Button>("LadderButton");
    eng::ui::Button* dream = layout.find<eng::ui::Button>("DreamButton");
    // A null member is how the rest of the class knows that a feature is not shown. At level 6 the
    // tasks button stays null, at level 7 it is set. The listener loop, the badges and
    // getFeatureButton all rely on this.
    m_pTasksButton = level > kTasksAbove ? tasks : nullptr;
    m_pLadderButton = level > kLadderAbove ? ladder : nullptr;
    m_pDreamButton = level > kDreamAbove ? dream : nullptr;

    if (m_pSettingsButton != nullptr) {
        m_pSettingsButton->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
        m_pSettingsButton->setPosition(eng::Vec2::ZERO);
        GameUtils::reparent(m_pSettingsButton, this, 2);
    }
    for (eng::ui::Button* side : {m_pTasksButton, m_pLadderButton, m_pDreamButton, m_pShopButton}) {
        GameUtils::reparent(side, this, 1);
    }
    if (m_pLadderButton != nullptr) {
        m_pLadderButton->setBright(level >= kLadderOpensAt);
    }

    const eng::Size panel = m_pMenuPanel->getContentSize();
    // Stays 0 when the layout has no friends button, so the achievements button is then placed
    // from the panel's left edge.
    float friendsX = 0.0f;
    if (m_pFriendsButton != nullptr) {
        const eng::Size size = m_pFriendsButton->getContentSize();
        // Makes the button keep its own content size instead of taking the size of its texture, so
        // the position worked out from that size stays right.
        m_pFriendsButton->ignoreContentAdaptWithSize(false);
        m_pFriendsButton->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        friendsX = 0.9f * size.width;
        m_pFriendsButton->setPosition(eng::Vec2(friendsX, 0.6f * size.height));
        GameUtils::reparent(m_pFriendsButton, m_pMenuPanel, 0);
    }
    if (m_pAchieveButton != nullptr) {
        const eng::Size size = m_pAchieveButton->getContentSize();
        m_pAchieveButton->ignoreContentAdaptWithSize(false);
        m_pAchieveButton->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        // The offset counts from the friends button's centre. With both buttons 100 wide, friends
        // stands at x 90 and achievements at 90 + 155 = 245.
        m_pAchieveButton->setPosition(eng::Vec2(friendsX + 1.55f * size.width, 0.6f * size.height));
        GameUtils::reparent(m_pAchieveButton, m_pMenuPanel, 0);
    }
    if (m_pPetHouseButton != nullptr) {
        const eng::Size size = m_pPetHouseButton->getContentSize();
        m_pPetHouseButton->ignoreContentAdaptWithSize(false);
        m_pPetHouseButton->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        // The anchor is the middle, so half the button's size puts it flush with the panel's right
        // and bottom edges. In a panel 640 wide, a button of 120 by 100 is centred at (580, 50).
        m_pPetHouseButton->setPosition(eng::Vec2(panel.width - size.width / 2.0f, size.height / 2.0f));
        m_pPetHouseButton->setBright(isPetHouseOpen());
        GameUtils::reparent(m_pPetHouseButton, m_pMenuPanel, 0);
    }

    // One handler serves all the buttons and tells them apart by pointer. This loop must therefore
    // come after the members above have their final values.
    for (eng::ui::Button* button : {m_pSettingsButton, m_pFriendsButton, m_pAchieveButton, m_pPetHouseButton,
                                    m_pTasksButton, m_pLadderButton, m_pDreamButton, m_pShopButton}) {
        if (button != nullptr) {
            button->addTouchEventListener(
                [this, button](eng::Ref*, eng::ui::Widget::TouchEventType type) { onFeatureButton(button, type); });
        }
    }
    // Comes last because the badges need the button members set and are placed from the buttons'
    // content sizes.
    addDueBadges();
}

// The settings, friends, tasks and achievements badges are kept in members so that a window's
// callback can remove them later. The pet house, ladder and dream badges are not kept and can be
// reached only through badgeOf.
void MapScene::addDueBadges() {
    if (GameHelper::isCanRedDotIcon(RedDotType_Pet)) {
        addBadge(m_pPetHouseButton, kPetBadge);
    }
    if (GameHelper::isCanRedDotIcon(RedDotType_Ladder)) {
        addBadge(m_pLadderButton, kCornerBadge);
    }
    if (GameHelper::isCanRedDotIcon(RedDotType_Activity)) {
        m_pSettingsBadge = addBadge(m_pSettingsButton, kSettingsBadge);
    }
    if (GameHelper::isCanRedDotIcon(RedDotType_Dream)) {
        addBadge(m_pDreamButton, kCornerBadge);
    }
    if (GameHelper::isCanRedDotIcon(RedDotType_Friends)) {
        m_pFriendsBadge = addBadge(m_pFriendsButton, kCornerBadge);
    }
    // Goes through the notification handlers, which record the badge in its member. A later
    // notification then finds it there and does not add a second one.
    addTaskRedDotIcon("");
    addAchievementRedDotIcon("");
}

// Receives every touch phase of every feature button. The pressed look is updated in each phase,
// but the feature itself opens only when the touch ends on the button.
void MapScene::onFeatureButton(eng::ui::Button* button, eng::ui::Widget::TouchEventType type) {
    GameHelper::updateButtonState(button, static_cast<int>(type), 1.0f, nullptr, true);
    if (button == m_pPetHouseButton) {
        // Only the pet house button shrinks while held. Any other phase, a cancelled touch
        // included, sets the scale back to 1, so the button cannot stay small when the finger
        // slides off.
        const bool pressing =
            type == eng::ui::Widget::TouchEventType::BEGAN || type == eng::ui::Widget::TouchEventType::MOVED;
        button->setScale(pressing ? kPressedScale : 1.0f);
    }
    if (type != eng::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    GameData* data = GameData::getInstance();
    const int level = data->getCurrentCheckpointId();
    if (button == m_pSettingsButton) {
        openSettings(true);
    } else if (button == m_pFriendsButton) {
        openBadgedWindow("friends");
    } else if (button == m_pAchieveButton) {
        GuideScene::changeStepGuide();
        openBadgedWindow("achievements");
    } else if (button == m_pTasksButton) {
        GuideScene::changeStepGuide();
        openBadgedWindow("tasks");
    } else if (button == m_pPetHouseButton) {
        // Asked again at the tap instead of trusting the state at building, since the hidden level
        // may have been finished since. The dimmed button still takes touches, and answers with a
        // notice naming level 11.
        if (isPetHouseOpen()) {
            Vesk_App::getInstance()->jumpView("PetScene", "", 0.0f);
            GuideScene::changeStepGuide();
        } else {
            showLockedNotice(kPetHouseAt);
        }
    } else if (button == m_pLadderButton) {
        if (level < kLadderOpensAt) {
            showLockedNotice(kLadderOpensAt);
        } else {
            GuideScene::changeStepGuide();
            // Opens no screen here. The ladder screen is created in goRankingListScene, once a
            // payload reporting success reaches it.
            data->getLadderData();
        }
    } else if (button == m_pDreamButton) {
        GuideScene::changeStepGuide();
        goDreamGame("");
    } else if (button == m_pShopButton) {
        if (Abs_Vesk_UI_View* shop = Vesk_Mgr_DynamicView::createView("ShopSystem", "")) {
            addChild(shop, kPopupZ);
        }
    }
}

// The settings button passes true, so that the activity tab's callback can take the badge off the
// button. The back key passes false and leaves the badge as it is.
void MapScene::openSettings(bool withBadgeCallback) {
    GameSettingLayer* settings = GameSettingLayer::createMe("1");
    if (settings == nullptr) {
        return;
    }
    settings->setMainMenuCallback(jumpToMainMenu);
    if (withBadgeCallback) {
        settings->setActivityTabCallback(
            [this](eng::Ref*) { removeBadgeWhenDone(RedDotType_Activity, m_pSettingsBadge); });
    }
    addChild(settings, kPopupZ);
}

// Opens the friends, achievements or tasks window; any name other than the first two leads to the
// tasks window. Each window gets a callback that checks its own badge again, so the badge goes
// only when nothing is due any more.
void MapScene::openBadgedWindow(const std::string& name) {
    if (name == "friends") {
        if (InviteFriendsLayer* invite = InviteFriendsLayer::createMe("")) {
            invite->m_callback = [this](eng::Ref*) { removeBadgeWhenDone(RedDotType_Friends, m_pFriendsBadge); };
            addChild(invite, kPopupZ);
        }
        return;
    }
    // The points are read when the window opens and handed to it in world space. Without a top bar
    // both are (0, 0).
    const eng::Vec2 gold = m_pTopBar != nullptr ? m_pTopBar->getGoldWorldPoint() : eng::Vec2::ZERO;
    const eng::Vec2 silver = m_pTopBar != nullptr ? m_pTopBar->getSilverWorldPoint() : eng::Vec2::ZERO;
    if (name == "achievements") {
        if (AchievementLayer* window = AchievementLayer::createMe("")) {
            window->m_callback = [this](eng::Ref*) { removeBadgeWhenDone(RedDotType_Achieve, m_pAchieveBadge); };
            window->setAwardGoodsIconWorldPoint(gold, silver);
            addChild(window, kPopupZ);
        }
    } else if (TaskLayer* window = TaskLayer::createMe("")) {
        window->m_callback = [this](eng::Ref*) { removeBadgeWhenDone(RedDotType_Task, m_pTasksBadge); };
        window->setAwardGoodsIconWorldPoint(gold, silver);
        addChild(window, kPopupZ);
    }
}

void MapScene::showLockedNotice(int level) {
    FunctionOffTipsBox* notice = FunctionOffTipsBox::createMe("");
    if (notice == nullptr) {
        return;
    }
    addChild(notice, kPopupZ);
    notice->updateState(IntTemplate::fill(GameHelper::getLanguageString("function_off_tips_box", "tips", ""), level));
}

// Takes the member by reference so that it can be cleared together with the node. A pointer left
// behind would dangle, and addKeptBadge would take it for a badge still on show and never add a
// new one.
void MapScene::removeBadgeWhenDone(int type, eng::Sprite*& badge) {
    if (badge == nullptr || GameHelper::isCanRedDotIcon(type)) {
        return;
    }
    badge->removeFromParent();
    badge = nullptr;
}

// Can be called any number of times: it adds a badge only if the button is shown, no badge is kept
// yet and something is due.
void MapScene::addKeptBadge(int type, eng::ui::Button* button, eng::Sprite*& badge) {
    if (button != nullptr && badge == nullptr && GameHelper::isCanRedDotIcon(type)) {
        badge = addBadge(button, kCornerBadge);
    }
}

void MapScene::addTaskRedDotIcon(const std::string& /*payload*/) {
    addKeptBadge(RedDotType_Task, m_pTasksButton, m_pTasksBadge);
}

void MapScene::addAchievementRedDotIcon(const std::string& /*payload*/) {
    addKeptBadge(RedDotType_Achieve, m_pAchieveButton, m_pAchieveBadge);
}

// The bars must be made visible first, because hideBar leaves them hidden. The top bar is also put
// back in its place before it slides in, a tenth of a second after the menu panel.
void MapScene::showBar(const std::string& /*payload*/) {
    m_pMenuPanel->setVisible(true);
    if (m_pTopBar != nullptr) {
        m_pTopBar->setVisible(true);
        placeTopBar();
    }
    GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_BOTTOM, m_pMenuPanel, this, 0.0f, 0.0f, nullptr);
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, kTopBarInDelay, 0.0f, nullptr);
    }
}

void MapScene::hideBar(const std::string& /*payload*/) {
    // Handed to both slides as their closing action, so the bars go invisible through the
    // animation and not at once, which would hide the movement.
    const auto hide = [](eng::Node* node) { node->setVisible(false); };
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveOutAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.0f, eng::CallFuncN::create(hide));
    }
    GameHelper::doEdgeMoveOutAnimation(EDGE_TYEP_BOTTOM, m_pMenuPanel, this, kBarOutDelay,
                                       eng::CallFuncN::create(hide));
}

void MapScene::goDreamGame(const std::string& /*payload*/) {
    if (Abs_Vesk_UI_View* entrance = Vesk_Mgr_DynamicView::createView("DreamEntranceLayer", "")) {
        addChild(entrance, kPopupZ);
    }
}

// Only the first piece of the payload counts. "1_5" gives 1 and opens or refreshes the ladder,
// while "0" or a payload without pieces gives 0 and shows the network alert.
void MapScene::goRankingListScene(const std::string& payload) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(payload, pieces, "_");
    const int ok = pieces.empty() ? 0 : Vesk_Helper::string_atoi(pieces[0]);
    if (ok != 1) {
        AlertPanel::showAlertPanel(AlertType_NoNetwork, this, kPopupZ, nullptr);
        return;
    }
    // A screen that is already open is reused, so a second answer refreshes it instead of stacking
    // another one on top.
    if (m_pLadderScreen == nullptr) {
        m_pLadderScreen = RankingListScene::createMe("");
        if (m_pLadderScreen == nullptr) {
            return;
        }
        // Clears the pointer when the screen calls back. Otherwise the next answer would update a
        // screen that may be gone instead of creating a new one.
        m_pLadderScreen->m_callback = [this](eng::Ref*) { m_pLadderScreen = nullptr; };
        addChild(m_pLadderScreen, kLadderZ);
    }
    m_pLadderScreen->updateJJCView();
}

void MapScene::hideLevelContinue(const std::string& /*payload*/) {
    // The guide and the rating prompt exclude each other: the prompt is tried only when the guide
    // does not start. With the guide, the pet house button is lit and made touchable here, because
    // its brightness was set when the map was built.
    if (GuideScene::showGuideScene(this, kHiddenDoneGuide, GuideObjEnum_Map)) {
        if (m_pPetHouseButton != nullptr) {
            m_pPetHouseButton->setBright(true);
            m_pPetHouseButton->setTouchEnabled(true);
        }
        return;
    }
    showRatingAlert();
}

// Does nothing when the rating switch is 0 or when the review check refuses the current level,
// which it receives as text.
void MapScene::showRatingAlert() {
    GameData* data = GameData::getInstance();
    if (data->m_nRateOpen == 0 || !Vesk_Plat_Review::canReviewWithInfo(inttostr(data->getCurrentCheckpointId()))) {
        return;
    }
    // Runs as an action of the map, so the delay ends with the map, and the prompt does not appear
    // over another view if the player leaves within 0.3 seconds.
    runAction(eng::Sequence::create(eng::DelayTime::create(kRatingDelay),
                                    eng::CallFuncN::create([](eng::Node*) { SDKManager::showRatingAlert(); }),
                                    nullptr));
}

// Jumps to the map again instead of updating it in place, so that buttons, badges and levels are
// all built from the replaced data. The empty parameter means that no offer, result or ladder
// opens on arrival.
void MapScene::overWriteData(const std::string& /*payload*/) { Vesk_App::getInstance()->jumpView(kViewName, "", 0.0f); }

// Ignored while a guide runs or the map's touches are off, so the key cannot break into either.
// Otherwise one press closes the topmost child view, and the settings open only when there was
// none to close.
void MapScene::onKeyBack() {
    if (GameData::getInstance()->m_bGuideRunning || !m_bTouchEnabled) {
        return;
    }
    if (!closeTopChildView()) {
        openSettings(false);
    }
}
