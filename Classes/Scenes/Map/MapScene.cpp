/*
 * Runs the level map: background pieces, level buttons and decorations share one tall layer inside
 * a vertical scroll view, while the bar and menus lie over it. init builds the layer before the
 * scroll view that wraps it, then resetPose sizes the view and setUnlockPos places the player's
 * head and scrolls to the level underway. Taps are told from drags by m_bMoved, turned into a
 * level by getChoiceIndex and opened by choiceLevel. m_nCurrentLevel and m_bUnlockPending steer
 * both the buttons and the head. The scroll position is kept as a ratio, so it survives a change
 * of size.
 */
#include "Scenes/Map/MapScene.h"

#include <algorithm>
#include <cmath>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPoint.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "Scenes/Map/HideGameFinishLayer.h"
#include "Scenes/Map/ImageSprite.h"
#include "Scenes/Map/buttonSprite.h"
#include "Scenes/Pet/MyPetNodeData.h"
#include "Scenes/Pet/PetNode.h"
#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UI/Shader.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/DelayTime.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Layer.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "core/Touch.h"
#include "platform/UserDefault.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Layout.h"

// The map most recently initialised; null before the first init and after that map's destructor.
MapScene* MapScene::s_pInstance = nullptr;

namespace {

constexpr const char* kFrozenPetFile = "play_ani.bundle/pet_bingdong.ExportJson";
constexpr const char* kMarkerFile = "mapui.bundle/xuanguan2.ExportJson";
constexpr const char* kMarkerName = "xuanguan2";
constexpr const char* kCloud = "yun.png";
constexpr const char* kComingSoonFrame = "text_comingsoon.png";
constexpr const char* kHeadFrame = "icon_map_levelhead.png";
constexpr const char* kMusic = "bg_1";
constexpr float kComingSoonBelowTop = 200.0f;
constexpr int kCloudZ = 100;
constexpr int kHeadZ = 3;
constexpr float kPictureScale = 0.65f;
constexpr float kPictureAbove = 6.0f;
constexpr float kHeadAbove = 100.0f;
constexpr float kMarkerAbove = 5.0f;
constexpr float kMenuWidth = 560.0f;
constexpr float kMenuHeight = 170.0f;
// Popups lie over the scroll view (0), the menu panel (1) and the top bar (3).
constexpr int kPopupZ = 10;
// Above the popups too, so the touch mask covers everything this scene adds at the levels given
// here.
constexpr int kMaskZ = 200;
constexpr float kStartMaskSeconds = 0.6f;
constexpr float kTopBarDelay = 0.1f;
constexpr float kMoveSpriteDelay = 0.1f;
// The frozen pet at level 31 stands a little left of and above its button.
constexpr float kLevelPetScale = 0.3f;
constexpr float kLevelPetLeft = 13.0f;
constexpr float kLevelPetAbove = 20.0f;
constexpr int kLevelPetZ = 4;
constexpr float kShowScaleAbove = 0.5f;
constexpr float kShowScaleTall = 2.0f;
constexpr float kShowScaleWide = 1.0f;
// The side buttons: 70 in from the edges, the shop 200 under the top, the
// second row 150 lower.
constexpr float kSideInset = 70.0f;
constexpr float kShopBelowTop = 200.0f;
constexpr float kRowStep = 150.0f;
// The guides a tap tries first, then the achievements guide when its badge
// is due.
const int kTapGuides[] = {27, 28, 26};
constexpr int kAchieveGuide = 29;

// An effect and its place in map-layer coordinates, measured from the bottom of the map, so it
// scrolls along with the levels.
struct Particle {
    const char* file;
    float x;
    float y;
};
const Particle kParticles[] = {{"mapui.bundle/snow.plist", 501.0f, 16363.0f},
                               {"mapui.bundle/bianfu.plist", 233.0f, 7692.0f}};

}  // namespace

MapScene* MapScene::getInstace() { return s_pInstance; }

// Three forms are picked out by their number of pieces and first word. A "hide" result and the
// ranking flag are just stored, for onEnter to act on, while "dream_true" acts at once, before
// init has built anything. Other values, such as "mainmenu", remain in m_sParam.
MapScene::MapScene(const std::string& parameter) : m_sParam(parameter) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    if (pieces.size() == 3 && pieces[0] == "hide") {
        m_sHideResult = parameter;
        m_bHideResult = true;
    } else if (pieces.size() == 2 && pieces[0] == "isGoRankingListScene") {
        m_nRankingFlag = Vesk_Helper::string_atoi(pieces[1]);
    } else if (pieces.size() == 2 && pieces[0] == "dream" && pieces[1] == "true") {
        goDreamGame("");
        GameData::getInstance()->finishDreamBattle();
    }
}

MapScene::~MapScene() {
    // A new map may have taken over the pointer before the old one is destroyed, so it is cleared
    // only by the map it still names.
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
    // These are plain pointers to nodes held by the scene tree; nothing is released here.
    m_vBackgrounds.clear();
    m_vButtons.clear();
    m_vImageSprites.clear();
    m_vDecorations.clear();
    m_pLevelMarker = nullptr;
    m_pScrollView = nullptr;
    m_pMapLayer = nullptr;
    m_pHeadIcon = nullptr;
    m_pPlayerPicture = nullptr;
    m_pTopBar = nullptr;
    m_pMenuPanel = nullptr;
    m_pLadderScreen = nullptr;
    m_pUnlockEffect = nullptr;
    m_pLevelBlocker = nullptr;
    m_pLevelPet = nullptr;
}

// The order matters: the scroll view takes its size from the finished map layer, resetPose needs
// the scroll view and the menu panel, and setUnlockPos needs the level buttons as well.
bool MapScene::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFrozenPetFile);
    m_bMoved = false;
    m_bTouchEnabled = true;
    s_pInstance = this;
    m_fTouchStartY = 0.0f;
    // At least 1, because the level less one is used as an index into m_vButtons.
    m_nCurrentLevel = std::max(1, GameData::getInstance()->getCurrentCheckpointId());
    // Read before the buttons are built, since it decides whether the current level's button
    // starts locked.
    m_bUnlockPending = LevelComponent::getInstance()->isUnlockPending();
    m_pMapLayer = eng::Layer::create();

    buildBackground();
    buildHeadIcon();

    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kMarkerFile);
    m_pLevelMarker = eng::Armature::create(kMarkerName);
    if (m_pLevelMarker != nullptr) {
        m_pLevelMarker->setPosition(eng::Vec2::ZERO);
        m_pMapLayer->addChild(m_pLevelMarker);
        m_pLevelMarker->getAnimation()->playWithIndex(0);
        // Hidden until setUnlockPos knows where the marker belongs.
        m_pLevelMarker->setVisible(false);
    }

    buildScrollView();

    m_pTopBar = UpMenuLayer::create(0);
    if (m_pTopBar != nullptr) {
        addChild(m_pTopBar, 3);
    }
    m_pMenuPanel = eng::Node::create();
    m_pMenuPanel->setContentSize(eng::Size(kMenuWidth, kMenuHeight));
    addChild(m_pMenuPanel, 1);
    buildFeatureButtons();

    buildLevelButtons();
    initBgAni();
    addImageSprite();
    addParticles();

    // Must come before setUnlockPos, which scrolls within limits that depend on the view size set
    // here.
    resetPose(m_csVisibleArea.width, m_csVisibleArea.height);
    setUnlockPos();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, kTopBarDelay, 0.0f, nullptr);
    }
    return true;
}

// Stacks the pieces from the bottom up, each starting where the last one ended: heights of 1000
// and 800 give positions 0 and 1000 and a total of 1800. The widest piece sets the map's width,
// from which resetPose works out the scale.
void MapScene::buildBackground() {
    float y = 0.0f;
    m_fMapWidth = 0.0f;
    for (eng::Sprite* piece : GameLogic::csp_instance->getMapBgSprites()) {
        piece->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
        piece->setPosition(eng::Vec2(0.0f, y));
        // The sprites come from GameLogic's list instead of being made here, and a node can have
        // one parent only, so they are moved over with reparent.
        GameUtils::reparent(piece, m_pMapLayer, piece->getLocalZOrder());
        m_vBackgrounds.push_back(piece);
        m_fMapWidth = std::max(m_fMapWidth, piece->getContentSize().width);
        y += piece->getContentSize().height;
    }
    const float backgroundHeight = y;

    const auto* model = dynamic_cast<const GameModel*>(Vesk_App::getInstance()->getModel());
    const int maxId = model != nullptr ? model->m_nMapMaxId : 1;
    const auto& points = GameLogic::csp_instance->getLevelPoints();
    const size_t top = static_cast<size_t>(std::max(0, maxId - 1));
    // The map ends at the highest level on offer: a maximum id of 100 reads the point at index 99.
    // If there is no such point, the full height of the background is used.
    m_fMapTop = top < points.size() && points[top] != nullptr ? points[top]->m_vPosition.y : backgroundHeight;

    if (eng::Sprite* cloud = eng::Sprite::create(kCloud)) {
        const eng::Size cloudSize = cloud->getContentSize();
        cloud->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
        // The cloud's top edge meets the end of the scroll range, which buildScrollView sets from
        // the same sum. Its z-order of 100 covers the map items beneath it.
        cloud->setPosition(eng::Vec2(0.0f, m_fMapTop + kAboveTop - cloudSize.height));
        m_pMapLayer->addChild(cloud, kCloudZ);
        m_vBackgrounds.push_back(cloud);
        // The frame is looked up first because the label is used below without a null check.
        if (eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(kComingSoonFrame) != nullptr) {
            eng::Sprite* label = eng::Sprite::createWithSpriteFrameName(kComingSoonFrame);
            label->setPosition(eng::Vec2(cloudSize.width / 2.0f, cloudSize.height - kComingSoonBelowTop));
            cloud->addChild(label);
        }
    }
    m_pMapLayer->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    m_pMapLayer->setContentSize(eng::Size(m_fMapWidth, backgroundHeight));
}

void MapScene::buildHeadIcon() {
    m_pHeadIcon = eng::Sprite::createWithSpriteFrameName(kHeadFrame);
    if (m_pHeadIcon == nullptr) {
        // The empty sprite keeps m_pHeadIcon non-null when the frame is missing; setUnlockPos
        // relies on that.
        m_pHeadIcon = eng::Sprite::create();
    }
    m_pMapLayer->addChild(m_pHeadIcon, kHeadZ);
    m_pHeadIcon->setPosition(eng::Vec2::ZERO);
    GameData* data = GameData::getInstance();
    m_pPlayerPicture = GameHelper::createRndMapHeadIcon(data->m_nHeadIcon);
    if (m_pPlayerPicture != nullptr) {
        const eng::Size size = m_pHeadIcon->getContentSize();
        m_pPlayerPicture->setScale(kPictureScale);
        m_pPlayerPicture->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f + kPictureAbove));
        // A negative z-order draws the picture behind its parent, so the frame surrounds it.
        m_pHeadIcon->addChild(m_pPlayerPicture, -1);
        // Without a social picture the stock one stays (and nothing is asked for).
        if (!data->getFBIcon().empty()) {
            Vesk_Mgr_NetImage::createNetImage(data->getFBIcon(), data->getFBId() + ".jpg", m_pPlayerPicture);
        }
    }
}

// The map's full size serves as the view size for now; resetPose replaces it with the visible
// part.
void MapScene::buildScrollView() {
    const eng::Size mapSize = m_pMapLayer->getContentSize();
    m_pScrollView = eng::extension::ScrollView::create(mapSize, m_pMapLayer);
    m_pScrollView->setContentOffset(eng::Vec2::ZERO, false);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    m_pScrollView->setBounceable(true);
    m_pScrollView->setClippingToBounds(false);
    m_pScrollView->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    // Scrolling ends kAboveTop over the last level on offer, even where the background goes on
    // higher.
    m_pScrollView->setContentSize(eng::Size(m_fMapWidth, m_fMapTop + kAboveTop));
    m_pScrollView->setPosition(eng::Vec2::ZERO);
    addChild(m_pScrollView, 0);
}

// Adds buttons up to the model's highest level id. choiceLevel and setUnlockPos read
// m_vButtons[level - 1], so they count on the list starting at level 1 and running on without a
// gap.
void MapScene::buildLevelButtons() {
    const auto* model = dynamic_cast<const GameModel*>(Vesk_App::getInstance()->getModel());
    const int maxId = model != nullptr ? model->m_nMapMaxId : 1;
    GameData* data = GameData::getInstance();
    for (const auto& point : GameLogic::csp_instance->getLevelPoints()) {
        if (point == nullptr) {
            continue;
        }
        // Ending the loop here relies on the points being in ascending order of level id.
        if (point->m_nLevelId > maxId) {
            break;
        }
        const CheckPoint* record = data->getCheckpointFromUserData(point->m_nLevelId);
        const int stars = record != nullptr ? record->m_nStars : 0;
        // With level 12 current and its unlock pending, 1 to 11 are open and 12 stays locked;
        // without a pending unlock 12 is open too.
        const bool unlocked =
            point->m_nLevelId < m_nCurrentLevel || (point->m_nLevelId == m_nCurrentLevel && !m_bUnlockPending);
        auto* button = new buttonSprite(*point, unlocked, stars);
        if (!button->init()) {
            // The button was made with new, so its one reference has to be given back by hand when
            // init fails.
            button->release();
            continue;
        }
        m_pMapLayer->addChild(button);
        // The parent holds its own reference by now, so the one from new can go.
        button->autorelease();
        m_vButtons.push_back(button);

        // The pet is put there only while its level is locked. Elsewhere m_pLevelPet has to be
        // checked for null.
        if (point->m_nLevelId == kPetLevel && !unlocked) {
            MyPetNodeData pet;
            pet.petId = kPetId;
            pet.level = 1;
            pet.owned = false;
            m_pLevelPet = PetNode::create(pet);
            if (m_pLevelPet != nullptr) {
                m_pLevelPet->setScale(kLevelPetScale);
                const eng::Vec2 at = button->getPosition();
                m_pLevelPet->setPosition(eng::Vec2(at.x - kLevelPetLeft, at.y + kLevelPetAbove));
                m_pMapLayer->addChild(m_pLevelPet, kLevelPetZ);
            }
        }
    }
}

void MapScene::addParticles() {
    for (const Particle& particle : kParticles) {
        // An effect that cannot be created is left out without affecting the others.
        if (eng::ParticleSystemQuad* system = eng::ParticleSystemQuad::create(particle.file)) {
            system->setPosition(eng::Vec2(particle.x, particle.y));
            system->setPositionType(eng::ParticleSystemQuad::PositionType::RELATIVE);
            m_pMapLayer->addChild(system);
        }
    }
}

// Runs at each entry to the stage, so the one-off work below clears its own flag or parameter as
// it is done. The touch listener is added here because onExit removes it.
void MapScene::onEnter() {
    eng::EventListenerTouchOneByOne* listener = createTouchListener(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    Abs_Vesk_UI_View::onEnter();

    Vesk_App* app = Vesk_App::getInstance();
    app->addNotifyListener("notify_map_bar_show", this, static_cast<Vesk_NotifyHandler>(&MapScene::showBar));
    app->addNotifyListener("notify_map_bar_hide", this, static_cast<Vesk_NotifyHandler>(&MapScene::hideBar));
    app->addNotifyListener("notify_get_overwrite_checkpoint", this,
                           static_cast<Vesk_NotifyHandler>(&MapScene::overWriteData));
    app->addNotifyListener("notify_fb_connect", this, static_cast<Vesk_NotifyHandler>(&MapScene::fbConnectCallBack));
    app->addNotifyListener("notify_get_friend", this, static_cast<Vesk_NotifyHandler>(&MapScene::getFriendCallBack));
    app->addNotifyListener("notify_ladder_data", this, static_cast<Vesk_NotifyHandler>(&MapScene::goRankingListScene));
    app->addNotifyListener("notify_hide_level_finish", this,
                           static_cast<Vesk_NotifyHandler>(&MapScene::hideLevelContinue));
    app->addNotifyListener("notify_update_task", this, static_cast<Vesk_NotifyHandler>(&MapScene::addTaskRedDotIcon));
    app->addNotifyListener("notify_achieve_update", this,
                           static_cast<Vesk_NotifyHandler>(&MapScene::addAchievementRedDotIcon));
    app->addNotifyListener("notify_create_dream_entrance", this,
                           static_cast<Vesk_NotifyHandler>(&MapScene::goDreamGame));
    app->sound_play(kMusic, -1);

    if (m_bHideResult) {
        // Cleared first, so that a second entry does not open the same result again. While a
        // result is due, the ranking list and the pet suggestion are passed over.
        m_bHideResult = false;
        if (Abs_Vesk_UI_View* result =
                Vesk_Mgr_DynamicView::createView(HideGameFinishLayer::kViewName, m_sHideResult)) {
            addChild(result, kPopupZ);
        }
    } else {
        if (m_nRankingFlag == 1) {
            m_nRankingFlag = 0;
            goRankingListScene("1_0");
        }
        showPetSuggestion();
    }

    GameData* data = GameData::getInstance();
    // The parameter is emptied once used, so one arrival from the main menu counts once. Players
    // who have already made their first charge are not counted.
    if (m_sParam == "mainmenu" && !data->isFirstCharge()) {
        m_sParam.clear();
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        const int count = settings->getIntegerForKey(kFirstBuyCountKey, 1);
        // The count starts at 1 and goes up whether or not the offer opens, so the offer comes at
        // each multiple of kFirstBuyEvery.
        if (count % kFirstBuyEvery == 0) {
            if (Abs_Vesk_UI_View* offer = Vesk_Mgr_DynamicView::createView("GameView_FirstBuy", "")) {
                addChild(offer, kPopupZ);
            }
        }
        settings->setIntegerForKey(kFirstBuyCountKey, count + 1);
    }
}

void MapScene::showPetSuggestion() { HideGameFinishLayer::showPetSuggestion(this); }

void MapScene::onExit() {
    Abs_Vesk_UI_View::onExit();
    getEventDispatcher()->removeEventListenersForTarget(this);
}

// Returning false gives up the touch, and its later moves and end do not arrive. An accepted touch
// leaves its starting height for onTouchMoved to compare with.
bool MapScene::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
    if (!m_bTouchEnabled) {
        return false;
    }
    m_fTouchStartY = touch->getLocation().y;
    return true;
}

void MapScene::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    if (!m_bTouchEnabled) {
        return;
    }
    // Only the vertical distance counts. Once the threshold is reached the touch remains a drag,
    // even if the finger comes back to where it began.
    if (std::fabs(touch->getLocation().y - m_fTouchStartY) >= kMoveThreshold) {
        m_bMoved = true;
    }
}

// Clears m_bMoved on both ways out, so that a drag does not spoil the next tap. A tap goes to the
// friends' pictures first and then to the level buttons.
void MapScene::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
    if (!m_bTouchEnabled) {
        m_bMoved = false;
        return;
    }
    if (!m_bMoved) {
        const eng::Vec2 location = touch->getLocation();
        selImageSprite(location);
        const int level = getChoiceIndex(location);
        if (level > 0) {
            Vesk_App::getInstance()->effect_play_click();
            choiceLevel(nullptr, level);
        }
    }
    m_bMoved = false;
}

// Converting into the scroll view's own space undoes its scale, so the tap can be compared with
// boxes in map units. The first button hit in list order wins; -1 means that none was.
int MapScene::getChoiceIndex(const eng::Vec2& point) {
    const eng::Vec2 local = m_pScrollView->convertToNodeSpace(point);
    for (const buttonSprite* button : m_vButtons) {
        if (scrolledBox(button).containsPoint(local)) {
            return button->getLevel();
        }
    }
    return -1;
}

// A guide that starts uses up the tap, and the level does not open. After that the level must have
// a button and be no higher than the current one.
void MapScene::choiceLevel(eng::Node* /*node*/, int level) {
    for (int guide : kTapGuides) {
        if (GuideScene::showGuideScene(this, guide, GuideObjEnum_Map)) {
            m_bTouchEnabled = true;
            return;
        }
    }
    if (GameHelper::isCanRedDotIcon(RedDotType_Achieve) &&
        GuideScene::showGuideScene(this, kAchieveGuide, GuideObjEnum_Map)) {
        m_bTouchEnabled = true;
        return;
    }
    if (level < 1 || level > static_cast<int>(m_vButtons.size())) {
        return;
    }
    const buttonSprite* button = m_vButtons[static_cast<size_t>(level - 1)];
    if (button->getLevel() > m_nCurrentLevel) {
        return;
    }
    m_bTouchEnabled = true;
    // Every open level has a record; one without reads as not done.
    const CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(level);
    const bool hideDone = record != nullptr && record->m_bHideDone;
    Abs_Vesk_UI_View* view = nullptr;
    // Plain levels, and hidden levels already done, open the level info. Otherwise the entrance
    // opens with level and type joined, such as "12_3" for level 12 of type 3.
    if (button->getType() < 1 || hideDone) {
        view = Vesk_Mgr_DynamicView::createView("GameView_LevelInfo", inttostr(level));
    } else {
        view = Vesk_Mgr_DynamicView::createView("HideLevelEntranceLayer",
                                                inttostr(level) + "_" + inttostr(button->getType()));
    }
    if (view != nullptr) {
        addChild(view, kPopupZ);
    }
}

// Places head and marker, scrolls to the level underway and slides the menu in, which in the end
// calls moveSprite. It can run again, from changeSize or a guide button.
void MapScene::setUnlockPos() {
    const int count = static_cast<int>(m_vButtons.size());
    if (count == 0) {
        return;
    }
    // Happens when the player is past the last level on offer: 121 with 120 buttons becomes 120,
    // and no unlock is left to play.
    if (m_nCurrentLevel > count) {
        m_nCurrentLevel = count;
        m_bUnlockPending = false;
    }
    if (!m_bUnlockPending) {
        setAniVibsible(true);
        const eng::Vec2 at = m_vButtons[static_cast<size_t>(m_nCurrentLevel - 1)]->getPosition();
        m_pHeadIcon->setPosition(eng::Vec2(at.x + 2.0f, at.y + kHeadAbove));
        setAniPos(eng::Vec2(at.x + 1.0f, at.y + kMarkerAbove));
    } else {
        // While the unlock is pending, the new level's button is locked and the head waits on the
        // level before it. Touches are off meanwhile.
        m_vButtons[static_cast<size_t>(m_nCurrentLevel - 1)]->setUnlock(false);
        setAniVibsible(false);
        m_bTouchEnabled = false;
        // Level 12 gives index 10, the button of level 11; level 1 has none before it and uses its
        // own.
        const size_t previous = static_cast<size_t>(std::max(0, m_nCurrentLevel - 2));
        const eng::Vec2 at = m_vButtons[previous]->getPosition();
        m_pHeadIcon->setPosition(eng::Vec2(at.x, at.y + kHeadAbove));
        setAniPos(eng::Vec2(at.x, at.y + kMarkerAbove));
    }

    GameData* data = GameData::getInstance();
    int underway = data->getCurUnderwayLevelId();
    if (underway > count) {
        underway = count;
        // Written back, so GameData also holds a level that has a button.
        data->setCurUnderwayLevelId(underway);
    }
    // An underway level below 1 starts the map at its beginning.
    float d = 0.0f;
    if (underway >= 1) {
        const float y = m_vButtons[static_cast<size_t>(underway - 1)]->getPosition().y;
        const float m = std::fabs(m_pScrollView->minContainerOffset().y);
        // Puts the level at mid-height where the map allows: a level at 3000 on a view 960 high
        // gives 2520, and so an offset of -2520. If the map can scroll by no more than 2000, d
        // becomes 2000. A level at 200 gives -280, and the map stays at its bottom.
        d = y - getContentSize().height / 2.0f;
        if (std::fabs(d) >= m) {
            d = m;
        }
    }
    m_pScrollView->setContentOffset(d >= 0.0f ? eng::Vec2(0.0f, -d) : eng::Vec2::ZERO, false);
    recordRatio();
    // Holds off touches while the menu slides in.
    createTopMaskLayer(kStartMaskSeconds);

    m_pMenuPanel->stopAllActions();
    GameHelper::doEdgeMoveInAnimation(
        EDGE_TYEP_BOTTOM, m_pMenuPanel, this, 0.0f, 0.0f, eng::CallFuncN::create([this](eng::Node*) {
            // moveSprite hangs on the end of the menu's slide. Stopping the panel's actions before
            // that breaks the chain, which is why changeSize calls setUnlockPos again while an
            // unlock is pending.
            scheduleOnce([this](float dt) { moveSprite(dt); }, kMoveSpriteDelay, "MapScene.moveSprite");
        }));
}

// Stores how far up the map is scrolled: an offset of -1000 with a minimum of -4000 gives 0.25. A
// map that cannot scroll gives 0 instead of a division by zero. A square view counts as landscape.
void MapScene::recordRatio() {
    const float minimum = m_pScrollView->minContainerOffset().y;
    const float ratio = minimum != 0.0f ? m_pScrollView->getContentOffset().y / minimum : 0.0f;
    const eng::Size size = getContentSize();
    if (size.height > size.width) {
        m_fPortraitRatio = ratio;
    } else {
        m_fLandscapeRatio = ratio;
    }
}

void MapScene::setAniVibsible(bool visible) {
    if (m_pLevelMarker == nullptr) {
        return;
    }
    m_pLevelMarker->setVisible(false);
    // The marker is shown only when GameLogic has a point for the current level.
    if (visible && GameLogic::csp_instance->getLevelPoint(m_nCurrentLevel) != nullptr) {
        m_pLevelMarker->setVisible(true);
    }
}

void MapScene::setAniPos(const eng::Vec2& point) {
    if (m_pLevelMarker != nullptr) {
        m_pLevelMarker->setPosition(point);
    }
}

// Subtracts the node's position alone; its scale, rotation and anchor are not taken into account.
eng::Vec2 MapScene::pointConversion(const eng::Node* node, const eng::Vec2& point) {
    return point - node->getPosition();
}

// Adds an unseen layer that swallows touches and removes itself after the given time. At twice the
// view's size it still covers the view after a turn: made for 640 by 960, it spans -320 to 960
// across and -480 to 1440 upward, enough for 960 by 640.
void MapScene::createTopMaskLayer(float seconds) {
    eng::ui::Layout* mask = eng::ui::Layout::create();
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    const eng::Size size = getContentSize();
    mask->setContentSize(eng::Size(size.width * 2.0f, size.height * 2.0f));
    mask->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    mask->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    addChild(mask, kMaskZ);
    mask->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create(), nullptr));
}

eng::Rect MapScene::scrolledBox(const eng::Node* node) const {
    const eng::Vec2 anchor = node->getAnchorPointInPoints();
    const eng::Size size = node->getContentSize();
    const eng::Vec2 position = node->getPosition();
    // The scroll offset is added to the height alone, since the map scrolls vertically. A button
    // at 3000 whose anchor lies 40 up has its lower edge at 440 when the offset is -2520.
    return eng::Rect(position.x - anchor.x, position.y + m_pScrollView->getContentOffset().y - anchor.y,
                     size.width * node->getScaleX(), size.height * node->getScaleY());
}

std::string MapScene::inttostr(int n) { return std::to_string(n); }

// Puts an offset beyond either limit straight back, so -4100 with a minimum of -4000 becomes
// -4000. The early returns keep the out-of-range value from being recorded as a ratio.
void MapScene::scrollViewDidScroll(eng::extension::ScrollView* view) {
    const eng::Vec2 offset = view->getContentOffset();
    const eng::Vec2 minimum = view->minContainerOffset();
    const eng::Vec2 maximum = view->maxContainerOffset();
    if (offset.y < minimum.y) {
        view->setContentOffset(eng::Vec2(0.0f, minimum.y), false);
        return;
    }
    if (offset.y > maximum.y) {
        view->setContentOffset(eng::Vec2(0.0f, maximum.y), false);
        return;
    }
    recordRatio();
}

void MapScene::scrollViewDidZoom(eng::extension::ScrollView* /*view*/) {}

// Running slides aim at places for the old size, so they are stopped before resetPose sets the new
// ones. A pending unlock then starts its sequence afresh, unless a guide is running; in that case
// doGuideButtonAction can do it.
void MapScene::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    if (m_pTopBar != nullptr) {
        m_pTopBar->stopAllActions();
    }
    m_pMenuPanel->stopAllActions();
    resetPose(width, height);
    if (m_bUnlockPending && !GameData::getInstance()->m_bGuideRunning) {
        setUnlockPos();
    }
    if (m_pLevelPet != nullptr && m_pLevelPet->getScale() > kShowScaleAbove) {
        m_pLevelPet->setScale(width < height ? kShowScaleTall : kShowScaleWide);
    }
}

// Lays out everything that depends on the view's size. Needs the scroll view and the menu panel;
// the bar, the buttons and the blocker may be missing.
void MapScene::resetPose(float width, float height) {
    m_pMenuPanel->setPosition(eng::Vec2(width - m_pMenuPanel->getContentSize().width, 0.0f));
    if (m_pLevelBlocker != nullptr) {
        m_pLevelBlocker->setContentSize(eng::Size(width, height));
        m_pLevelBlocker->setPosition(eng::Vec2(width / 2.0f, height / 2.0f));
    }
    placeTopBar();

    // On a view 960 high the shop stands at 760 and the second row at 610. The ladder and dream
    // buttons mirror these two on the right.
    const eng::Vec2 shop(kSideInset, height - kShopBelowTop);
    const eng::Vec2 tasks(kSideInset, shop.y - kRowStep);
    if (m_pShopButton != nullptr) {
        m_pShopButton->setPosition(shop);
    }
    if (m_pTasksButton != nullptr) {
        m_pTasksButton->setPosition(tasks);
    }
    if (m_pLadderButton != nullptr) {
        m_pLadderButton->setPosition(eng::Vec2(width - kSideInset, shop.y));
    }
    if (m_pDreamButton != nullptr) {
        m_pDreamButton->setPosition(eng::Vec2(width - kSideInset, tasks.y));
    }

    const eng::Size view = getContentSize();
    const float contentWidth = m_pScrollView->getContainerSize().width;
    // Scales the map to fill the view's width: a map 720 wide on a 640 by 960 view gets 640 / 720,
    // and the visible part is then 720 by 1080 map units.
    const float s = contentWidth > 0.0f ? view.width / contentWidth : 1.0f;
    m_pScrollView->setScale(s);
    const eng::Size viewSize(view.width / s, view.height / s);
    m_pScrollView->setViewSize(viewSize);
    // Centres the unscaled box on the view: 720 by 1080 goes to (-40, -60), which puts its middle
    // at (320, 480).
    m_pScrollView->setPosition(
        eng::Vec2((view.width - contentWidth) / 2.0f, view.height / 2.0f - viewSize.height / 2.0f));
    // Takes the ratio recorded in the other orientation, because after a turn that is where the
    // player last scrolled.
    const float ratio = view.height > view.width ? m_fLandscapeRatio : m_fPortraitRatio;
    float y = m_pScrollView->minContainerOffset().y * ratio;
    // Offsets run from 0 downward, so a positive result is turned negative.
    if (y >= 0.0f) {
        y = -y;
    }
    m_pScrollView->setContentOffset(eng::Vec2(0.0f, y), false);
}

void MapScene::placeTopBar() {
    if (m_pTopBar == nullptr) {
        return;
    }
    m_pTopBar->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    if (m_pTopBar->isVisible()) {
        const eng::Size view = getContentSize();
        // The width is fitted before the scale is read, since the position depends on both. A bar
        // 720 wide at scale 0.5 on a view 640 wide starts at (640 - 360) / 2 = 140. A hidden bar
        // is not moved.
        m_pTopBar->fitWidth(view.width);
        const eng::Size bar = m_pTopBar->getContentSize();
        const float s = m_pTopBar->getScale();
        m_pTopBar->setPosition(eng::Vec2((view.width - bar.width * s) / 2.0f, view.height - bar.height * s));
    }
}

// Only the part before "@" counts, so "map_task@2" finds the tasks button. An unknown name, or a
// target that does not exist, gives a zero rectangle.
eng::Rect MapScene::getGuideRect(const std::string& name) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(name, pieces, "@");
    const std::string target = pieces.empty() ? std::string() : pieces[0];
    if (target == "map_money") {
        if (m_pTopBar != nullptr && m_pTopBar->getDiamondObj() != nullptr) {
            return Vesk_UI_Helper::getNodeToWorldBox_lb_wh(m_pTopBar->getDiamondObj(), -3.5f, -0.3f, 7.5f, 2.0f);
        }
        return eng::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const std::pair<const char*, eng::ui::Button*> targets[] = {{"map_pet_store", m_pPetHouseButton},
                                                                {"map_arena", m_pLadderButton},
                                                                {"map_task", m_pTasksButton},
                                                                {"map_dream", m_pDreamButton},
                                                                {"map_achieve", m_pAchieveButton}};
    for (const auto& [key, button] : targets) {
        if (target == key && button != nullptr) {
            return Vesk_UI_Helper::getNodeToWorldBox(button);
        }
    }
    return eng::Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

// On the pet's level, a pet show still on the stage is ended before the level is opened. On other
// levels the button starts the unlock placement. The base class decides the return value.
bool MapScene::doGuideButtonAction() {
    if (m_nCurrentLevel == kPetLevel) {
        if (m_pLevelPet != nullptr && m_pLevelBlocker != nullptr) {
            endPetShow();
        }
        choiceLevel(this, kPetLevel);
    } else {
        setUnlockPos();
    }
    return Abs_Vesk_UI_View::doGuideButtonAction();
}
