/*
 * Runs the bar that shows a level's goal, score, moves or seconds together with its role or boss
 * figure. A change of orientation in screenChangeSize loads the matching layout, after which
 * setModel and the refresh methods fill it from the board. Widget pointers are borrowed from the
 * loaded layout and cleared by dropLayout, while the two figures and the goal icon are held by the
 * bar and move from one layout to the next. Between layout changes the refresh methods update the
 * labels, the ring, the stars and the boss's look.
 */
#include "GameLogic/PlayScene/GameWidget_TopBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "GameLogic/PlayScene/GameWidget_RoleAni.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineOut.h"
#include "core/FadeOut.h"
#include "core/Hide.h"
#include "core/MoveBy.h"
#include "core/RemoveSelf.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/ProgressTimer.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/TextBMFont.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The score ring: plates at this radius around the ring layer's centre,
// the light a little inside.
constexpr double kPlateRadius = 109.0;
constexpr double kLightRadius = 107.0;
constexpr int kPlateZOrder = 10;
constexpr float kStarScale = 1.2f;
constexpr float kStarPopScale = 1.5f;
constexpr float kStarPopSeconds = 0.15f;
// The ring is a half circle: 50 % of the timer is its whole extent.
constexpr float kRingFull = 50.0f;

constexpr float kRoleScale = 0.8f;
constexpr float kBossLift = 5.0f;
// The boss's look turns at this goal progress.
constexpr int kBossDamagePercent = 50;
constexpr int kBossParticleZOrder = 100;

// Steps and seconds labels pulse by this factor over their base scale.
constexpr float kMovesScale = 1.2f;
constexpr float kCountDownScale = 1.4f;
constexpr float kPulseFactor = 1.5f;
// The warning figure shows below this many seconds.
constexpr int kWarningBelowSeconds = 11;
// A timed board without a hidden level's own total counts this many.
constexpr int kDefaultTotalSeconds = 60;

constexpr const char* kBonusFont = "super-30_1.fnt";
constexpr const char* kFxImage = "play_ani.bundle/ani_fx_2.png";
constexpr const char* kFxSheet = "play_ani.bundle/ani_fx_2.plist";

void playEffect(const std::string& name) { Vesk_App::getInstance()->effect_play(name, false); }

std::string decimal(long long value) { return std::to_string(value); }

std::string fraction(int have, int need) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", have, need);
    return text;
}

std::string cornerMarkFrame(int petId) {
    char name[48];
    std::snprintf(name, sizeof(name), "icon_pet_cornermark%d.png", petId);
    return name;
}

// The percent sign is passed as an argument, so a score of 15 gives "+15%".
std::string petBonusText(int petId) {
    char text[32];
    std::snprintf(text, sizeof(text), "+%d%s", GameData::getInstance()->getPetBattleScore(petId), "%");
    return text;
}

// A point on the ring's circle at fraction t of the half turn (0 the left
// end, 1 the right end), each coordinate cut toward zero.
eng::Vec2 ringPoint(double radius, double t, const eng::Size& layer) {
    // In a 300 x 200 layer with radius 109, t = 0 gives (41, 100), t = 0.5 the top at (150, 209)
    // and t = 1 the right end at (259, 100).
    const double x = -radius * std::cos(kPi * t) + layer.width / 2;
    const double y = radius * std::sin(kPi * t) + layer.height / 2;
    return eng::Vec2(static_cast<float>(std::trunc(x)), static_cast<float>(std::trunc(y)));
}

// Hidden levels count as boss boards too, so they show the boss figure and not the role figure.
bool isBossBoard(const GameModel_Chessboard& model) { return model.isBossLevel() || model.isHideLevel(); }

// Takes a kept figure or icon out of the layout it stood in.
void detach(eng::Node* node) {
    // Without cleanup the node's running actions survive the move to another parent. The parent's
    // reference is dropped here, so a figure lives on only through the bar's own hold; a star
    // plate has no such hold.
    if (node != nullptr && node->getParent() != nullptr) {
        node->removeFromParentAndCleanup(false);
    }
}

}  // namespace

GameWidget_TopBox* GameWidget_TopBox::create() {
    auto* bar = new GameWidget_TopBox();
    return eng::autoreleaseOrNull(bar, bar->init());
}

bool GameWidget_TopBox::init() {
    const GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
    // The board must already be set when the bar is created, since this is read once here.
    if (board != nullptr && (isBossBoard(*board) || board->isDreamMode())) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFxImage, kFxSheet, kBossSkillFxFile);
    }
    // Never removed: the bus drops it once nothing else holds the bar.
    Vesk_App::getInstance()->addNotifyListener(kStepChangeNotify, this,
                                               vesk_notify_selector(GameWidget_TopBox::addStepsChangedLabel));
    if (!eng::Node::init()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

GameWidget_TopBox::~GameWidget_TopBox() {
    // The callback captures the bar's raw pointer. It is cleared first so that a boss still
    // referenced elsewhere cannot call into a destroyed bar.
    if (m_pBossAni) {
        m_pBossAni->m_fnHandPoint = nullptr;
    }
    m_pBossAni.reset();
    m_pRoleAni.reset();
    m_pGoalIcon.reset();
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    armatures->removeArmatureFileInfo(kBossSkillFxFile);
    // Also on boards that registered neither: an unknown file changes nothing.
    armatures->removeArmatureFileInfo(dreamConfigFile(DreamComponent::getInstance()->m_nSceneId));
}

void GameWidget_TopBox::setContentSize(const eng::Size& size) {
    eng::Node::setContentSize(size);
    // The root takes the same size as the bar, which fits an unscaled root; fitColumn sets the
    // root's size again after scaling it.
    if (m_pRoot != nullptr) {
        m_pRoot->setContentSize(size);
        m_pRoot->setPosition(0, 0);
    }
}

void GameWidget_TopBox::screenChangeSize(float width, float height) {
    // A square screen counts as landscape, because height must exceed width for portrait.
    const int mode = height > width ? MODE_PORTRAIT : MODE_LANDSCAPE;
    // A new size in the same orientation changes nothing here, m_csScreenSize included; only a
    // switch of orientation rebuilds the bar.
    if (mode == m_nLayoutMode) {
        return;
    }
    // Read before the mode is overwritten, so the dream start animation belongs to the first
    // layout only and is not replayed when the screen turns.
    const bool first = m_nLayoutMode == MODE_NONE;
    m_nLayoutMode = mode;
    m_csScreenSize = eng::Size(width, height);
    GameModel_Chessboard* board = GameModel_Chessboard::csp_instance;
    if (board != nullptr) {
        // The order matters: configuring loads the layout and finds its widgets, setModel fills
        // them and places the figures, and the refreshes then work on what both have set up. The
        // mode must be stored before this, as configNormal does nothing at MODE_NONE.
        configTopBox(board->isDreamMode());
        setModel(board);
        refresh_goal(board, false);
        refresh_score(board, 0);
    }
    if (mode == MODE_LANDSCAPE) {
        setContentSize(eng::Size(getContentSize().width, height));
        fitColumn(height);
    }
    if (first && board != nullptr && board->isDreamMode()) {
        playDreamSceneStartAni(true);
        showDreamWidget(false, false, 0.4f);
    }
}

void GameWidget_TopBox::fitColumn(float height) {
    // The design height is zero unless a column layout was loaded, so the division below never
    // sees a zero height.
    if (m_pRoot == nullptr || m_csColumnDesign.height <= 0.0f || height <= 0.0f) {
        return;
    }
    // The column shrinks to fit but is never enlarged. With a design of 200 x 800 and a height of
    // 600, k is 0.75 and the bar becomes 150 x 600; at a height of 1000, k stays 1 and the bar is
    // 200 x 1000.
    const float k = std::min(1.0f, height / m_csColumnDesign.height);
    setContentSize(eng::Size(m_csColumnDesign.width * k, height));
    m_pRoot->setScale(k);
    // The root's size is in its own unscaled units: 600 / 0.75 = 800, which the scale brings back
    // to 600 on the screen. This must follow setContentSize, which has just given the root the
    // bar's scaled size.
    m_pRoot->setContentSize(eng::Size(m_csColumnDesign.width, height / k));
}

void GameWidget_TopBox::configTopBox(bool dream) {
    if (dream) {
        configDream();
    } else {
        configNormal();
    }
}

eng::ui::Layout* GameWidget_TopBox::loadLayout(const std::string& file) {
    m_pLayout = std::make_unique<ViewLayout>(file);
    auto* root = dynamic_cast<eng::ui::Layout*>(m_pLayout->getRoot());
    // A file whose root is not a Layout counts as failed: nothing stays held and the caller gets
    // null.
    if (root == nullptr) {
        m_pLayout.reset();
    }
    return root;
}

void GameWidget_TopBox::dropLayout() {
    for (int i = 0; i < 3; ++i) {
        m_pStarBase[i] = nullptr;
        m_pStar[i] = nullptr;
    }
    if (m_pRoot == nullptr) {
        return;
    }
    // The figures must leave before the root is removed with cleanup, which would stop the actions
    // and schedules of everything still below it.
    detach(m_pBossAni.get());
    detach(m_pRoleAni.get());
    removeChild(m_pRoot, true);
    m_pRoot = nullptr;
    m_pLayout.reset();
    m_csColumnDesign = eng::Size::ZERO;
    // These pointers lead into the tree just removed, and the rest of the code tests them for null
    // before use. A widget pointer added to the class has to be cleared here as well.
    m_pPieceGoalLabel = nullptr;
    m_pGoalPanel = m_pPieceGoalLayer = m_pScoreGoalLayer = m_pMovesLayer = m_pProgressLayer = nullptr;
    m_pLaunchPoint = m_pItemGoalPoint = nullptr;
    m_pProgressLight = nullptr;
    m_pProgressBar = nullptr;
    m_pCurrentScoreLabel = m_pScoreGoalLabel = m_pMovesLabel = m_pCountDownLabel = nullptr;
    m_pScoreRing = nullptr;
    m_pRingBase = nullptr;
    m_pRingLight = nullptr;
    m_pPetMark = nullptr;
    m_pPetBonusLabel = nullptr;
    m_pCountDownAni = nullptr;
    m_pCharacterPanel = nullptr;
}

void GameWidget_TopBox::configNormal() {
    if (m_nLayoutMode == MODE_NONE) {
        return;
    }
    const bool portrait = m_nLayoutMode == MODE_PORTRAIT;
    // Portrait hangs the bar from its top middle; landscape places it by its lower left corner.
    setAnchorPoint(portrait ? eng::Vec2(0.5f, 1.0f) : eng::Vec2(0.0f, 0.0f));
    // Has to come before loadLayout, since it also resets m_pLayout, which loadLayout fills.
    dropLayout();
    m_pRoot = loadLayout(portrait ? kLayoutPortrait : kLayoutLandscape);
    if (m_pRoot == nullptr) {
        return;
    }
    setContentSize(m_pRoot->getContentSize());
    if (!portrait) {
        // Kept for fitColumn, whose scale is measured against this size. In portrait it stays
        // zero, which turns fitColumn off.
        m_csColumnDesign = m_pRoot->getContentSize();
    }
    addChild(m_pRoot);
    m_pPieceGoalLayer = seek<eng::ui::Layout>("PieceGoalLayer");
    m_pGoalPanel = seek<eng::ui::Layout>("GoalPanel");
    m_pScoreGoalLayer = seek<eng::ui::Layout>("ScoreGoalLayer");
    m_pMovesLayer = seek<eng::ui::Layout>("MovesLayer");
    m_pProgressLayer = seek<eng::ui::Layout>("ProgressLayer");
    m_pPieceGoalLabel = seek<eng::ui::TextBMFont>("PieceGoalLabel");
    m_pScoreGoalLabel = seek<eng::ui::TextBMFont>("ScoreGoalLabel");
    m_pCurrentScoreLabel = seek<eng::ui::TextBMFont>("CurrentScoreLabel");
    m_pMovesLabel = seek<eng::ui::TextBMFont>("MovesLabel");
    m_pCountDownLabel = seek<eng::ui::TextBMFont>("CountDownLabel");
    m_pLaunchPoint = seek<eng::ui::Widget>("LaunchPoint");
    m_pItemGoalPoint = seek<eng::ui::Widget>("ItemGoalPoint");
    buildPetMark(seek<eng::ui::Widget>("ScoreText"));
    buildScoreRing();
    if (m_pCurrentScoreLabel != nullptr) {
        m_pCurrentScoreLabel->setString("0");
    }
    // Both goal layers start hidden; showGoal reveals the one that suits the level's goal.
    if (m_pPieceGoalLayer != nullptr) {
        m_pPieceGoalLayer->setVisible(false);
    }
    if (m_pScoreGoalLayer != nullptr) {
        m_pScoreGoalLayer->setVisible(false);
    }
}

void GameWidget_TopBox::buildPetMark(eng::ui::Widget* scoreText) {
    PetData* pet = GameData::getInstance()->getCurrentPetData();
    // Without a current pet there is no mark, and setModel later updates an existing mark but does
    // not build one.
    if (scoreText == nullptr || pet == nullptr) {
        return;
    }
    m_pPetMark = Vesk_UI_Helper::createSprite(cornerMarkFrame(pet->m_nId), Vesk_UI_Helper::kSpriteFromFrame);
    if (m_pPetMark == nullptr) {
        return;
    }
    const eng::Size mark = m_pPetMark->getContentSize();
    m_pPetBonusLabel = eng::Label::createWithBMFont(kBonusFont, petBonusText(pet->m_nId), eng::TextHAlignment::LEFT);
    if (m_pPetBonusLabel != nullptr) {
        // The label is a child of the mark and so moves with it. On a 60 x 60 mark it sits at (30,
        // 14).
        m_pPetBonusLabel->setPosition(mark.width / 2, mark.height / 2 - 16);
        m_pPetBonusLabel->setScale(0.55f);
        m_pPetMark->addChild(m_pPetBonusLabel);
    }
    const float textHeight = scoreText->getContentSize().height;
    if (m_nLayoutMode == MODE_PORTRAIT) {
        m_pPetMark->setPosition(-32, textHeight / 2 + 5);
    } else {
        m_pPetMark->setPosition(-22, textHeight + 12);
    }
    scoreText->addChild(m_pPetMark);
}

void GameWidget_TopBox::buildScoreRing() {
    if (m_pProgressLayer == nullptr) {
        return;
    }
    const eng::Size layer = m_pProgressLayer->getContentSize();
    const eng::Vec2 centre(layer.width / 2, layer.height / 2);
    // Added first, so the base lies under the ring and the light, which share its z order.
    m_pRingBase = Vesk_UI_Helper::createSprite("icon_zdjdtdi.png", Vesk_UI_Helper::kSpriteFromFrame);
    if (m_pRingBase != nullptr) {
        m_pRingBase->setPosition(centre);
        m_pProgressLayer->addChild(m_pRingBase);
    }
    // The timer fills clockwise from 12 o'clock; turned back by a quarter it
    // starts at the ring's left end and runs over the top.
    if (eng::Sprite* ring = Vesk_UI_Helper::createSprite("icon_zdjdtdi2.png", Vesk_UI_Helper::kSpriteFromFrame)) {
        ring->setRotation(90);
        m_pScoreRing = eng::ProgressTimer::create(ring);
        if (m_pScoreRing != nullptr) {
            m_pScoreRing->setPosition(centre);
            m_pScoreRing->setRotation(-90);
            m_pScoreRing->setMidpoint(eng::Vec2(0.5f, 0.5f));
            // Starting at 0 also matters to refreshRing, which pops and sounds a star only when
            // the ring stood above 0 before.
            m_pScoreRing->setPercentage(0);
            m_pProgressLayer->addChild(m_pScoreRing);
        }
    }
    m_pRingLight = Vesk_UI_Helper::createSprite("icon_loading_light.png", Vesk_UI_Helper::kSpriteFromFrame);
    if (m_pRingLight != nullptr) {
        // Hidden until refreshRing first gives it a place on the ring.
        m_pRingLight->setVisible(false);
        m_pProgressLayer->addChild(m_pRingLight);
    }
}

bool GameWidget_TopBox::setModel(GameModel_Chessboard* model) {
    // Stored even when null, so a null model also clears the board that doBossSkillAni uses. The
    // pointer is not owned.
    m_pModel = model;
    if (model == nullptr) {
        return false;
    }
    // Looked up here, after the layout is loaded, because showCharacter needs it to place the
    // figure.
    m_pCharacterPanel = seek<eng::ui::Layout>("CharacterPanel");
    showCharacter(*model);
    showGoal(*model);
    // The pet may differ from the one the mark was built with, so its picture and bonus are set
    // again.
    if (PetData* pet = GameData::getInstance()->getCurrentPetData()) {
        if (m_pPetMark != nullptr) {
            m_pPetMark->setSpriteFrame(cornerMarkFrame(pet->m_nId));
        }
        if (m_pPetBonusLabel != nullptr) {
            m_pPetBonusLabel->setString(petBonusText(pet->m_nId));
        }
    }
    const bool timed = model->isCountDownLevel();
    if (m_pMovesLayer != nullptr) {
        m_pMovesLayer->setVisible(!timed);
    }
    if (m_pCountDownLabel != nullptr) {
        m_pCountDownLabel->setVisible(timed);
    }
    // A timed board uses the ring for the time left: it starts full and gets no star plates. Other
    // boards use it for progress towards the stars.
    if (!timed) {
        placeStarMarks(*model);
    } else if (m_pScoreRing != nullptr) {
        m_pScoreRing->setPercentage(kRingFull);
    }
    return true;
}

void GameWidget_TopBox::showCharacter(const GameModel_Chessboard& model) {
    eng::ui::Layout* panel = m_pCharacterPanel;
    const float middle = panel != nullptr ? panel->getContentSize().width / 2 : 0.0f;
    if (!isBossBoard(model)) {
        // The role figure is made once, when a panel first exists, and afterwards only moved to
        // the new panel. Without a panel it is taken out of the old one and stays held by the bar.
        if (!m_pRoleAni) {
            if (panel != nullptr) {
                m_pRoleAni.reset(GameWidget_RoleAni::createRole(kRoleId));
                if (m_pRoleAni) {
                    m_pRoleAni->setPosition(middle, 0);
                    m_pRoleAni->setScale(kRoleScale);
                    panel->addChild(m_pRoleAni.get());
                }
            }
        } else {
            detach(m_pRoleAni.get());
            if (panel != nullptr) {
                m_pRoleAni->setPosition(middle, 0);
                panel->addChild(m_pRoleAni.get());
            }
        }
        return;
    }
    if (!m_pBossAni) {
        if (panel != nullptr) {
            makeBoss(false);
        }
    } else {
        detach(m_pBossAni.get());
        if (panel != nullptr) {
            // Undoes witchFlyOut, which moves the boss away and hides it: its actions stop, it is
            // shown again and it returns to its place.
            m_pBossAni->stopAllActions();
            m_pBossAni->setVisible(true);
            m_pBossAni->setPosition(middle, kBossLift);
            panel->addChild(m_pBossAni.get());
        }
    }
    // Needed after both branches, because a new boss has the plain scale and a kept one may still
    // face the way of the previous orientation.
    mirrorBoss();
}

void GameWidget_TopBox::makeBoss(bool damaged) {
    m_pBossAni.reset(GameWidget_BossAni::createWithBossID(kBossId, damaged, GameWidget_BossAni::ANI_STAND));
    // On failure m_pBossAni stays null, and the other boss methods then do nothing or return zero.
    if (!m_pBossAni) {
        return;
    }
    m_pBossAni->setScale(kBossScale);
    wireBossHand();
    if (m_pCharacterPanel != nullptr) {
        m_pBossAni->setPosition(m_pCharacterPanel->getContentSize().width / 2, kBossLift);
        m_pCharacterPanel->addChild(m_pBossAni.get());
    }
}

void GameWidget_TopBox::wireBossHand() {
    // m_fnPointChanged is read at the time of the call, so a listener set after the boss was made
    // is still reached. The captured bar is why the callback is cleared before the boss is let go.
    m_pBossAni->m_fnHandPoint = [this](const eng::Vec2& point) {
        if (m_fnPointChanged) {
            m_fnPointChanged(point);
        }
    };
}

void GameWidget_TopBox::mirrorBoss() {
    if (!m_pBossAni) {
        return;
    }
    // Starting from the absolute value makes repeated calls harmless: in landscape a scale of -0.5
    // becomes 0.5 and then -0.5 again, not a flip back.
    const float scaleX = std::fabs(m_pBossAni->getScaleX());
    const bool portrait = m_csScreenSize.height > m_csScreenSize.width;
    m_pBossAni->setScaleX(portrait ? scaleX : -scaleX);
}

void GameWidget_TopBox::showGoal(const GameModel_Chessboard& model) {
    const GameModel_GoalInfo goal = model.getTargetGoalInfo();
    if (goal.m_nKind == GOAL_SCORE) {
        // In arena mode a score goal hides the whole goal panel, so neither goal layer is
        // revealed.
        if (model.isArenaMode()) {
            if (m_pGoalPanel != nullptr) {
                m_pGoalPanel->setVisible(false);
            }
        } else {
            if (m_pScoreGoalLayer != nullptr) {
                m_pScoreGoalLayer->setVisible(true);
            }
            if (m_pScoreGoalLabel != nullptr) {
                m_pScoreGoalLabel->setString(decimal(goal.m_nTargetScore));
            }
        }
        return;
    }
    if (goal.m_vItemGoals.empty() || m_pPieceGoalLayer == nullptr) {
        return;
    }
    // Only the first item goal is shown.
    const GameModel_ItemGoal& first = goal.m_vItemGoals.front();
    m_pPieceGoalLayer->setVisible(true);
    if (m_pPieceGoalLabel != nullptr) {
        m_pPieceGoalLabel->setString(fraction(first.m_nCollected, first.m_nTarget));
    }
    // The icon is made once from the first item goal; later calls move the same icon into the
    // current layer.
    if (!m_pGoalIcon) {
        m_pGoalIcon.reset(GameWidget_GoalPiece::createPieceIcon(first));
    } else {
        detach(m_pGoalIcon.get());
    }
    if (m_pGoalIcon) {
        m_pGoalIcon->setScale(0.5f);
        m_pGoalIcon->setPosition(m_pItemGoalPoint != nullptr ? m_pItemGoalPoint->getPosition() : eng::Vec2::ZERO);
        m_pPieceGoalLayer->addChild(m_pGoalIcon.get());
    }
}

void GameWidget_TopBox::placeStarMarks(const GameModel_Chessboard& model) {
    if (m_pProgressLayer == nullptr) {
        return;
    }
    const eng::Size layer = m_pProgressLayer->getContentSize();
    for (int i = 0; i < 3; ++i) {
        // The star is a child of its plate, so taking out the plate removes both. Clearing the
        // slots first leaves them null if a sprite below cannot be made, and refreshRing skips
        // such slots.
        detach(m_pStarBase[i]);
        m_pStarBase[i] = nullptr;
        m_pStar[i] = nullptr;
        eng::Sprite* plate = Vesk_UI_Helper::createSprite("icon_zdxxdi.png", Vesk_UI_Helper::kSpriteFromFrame);
        eng::Sprite* star = Vesk_UI_Helper::createSprite("icon_zdxx.png", Vesk_UI_Helper::kSpriteFromFrame);
        if (plate == nullptr || star == nullptr) {
            continue;
        }
        // The percentage becomes a fraction of the half circle: 50 puts the plate at the top, 100
        // at the right end.
        plate->setPosition(ringPoint(kPlateRadius, model.m_nStarPercents[i] / 100.0, layer));
        star->setVisible(false);
        star->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(star);
        // The z order keeps the plates above the ring and the light, which are added at the
        // default order.
        m_pProgressLayer->addChild(plate, kPlateZOrder);
        m_pStarBase[i] = plate;
        m_pStar[i] = star;
    }
}

void GameWidget_TopBox::refresh_steps(GameModel_Chessboard* model) {
    if (model == nullptr) {
        return;
    }
    if (!model->isCountDownLevel()) {
        if (m_pMovesLabel != nullptr) {
            GameHelper::doScaleAniWhenStringChanged(m_pMovesLabel, decimal(model->getPlaySteps()), nullptr, kMovesScale,
                                                    kPulseFactor);
        }
    } else if (m_pCountDownLabel != nullptr) {
        const int seconds = model->m_nSecondsLeft;
        const std::string text = decimal(seconds);
        // Compared before the next call gives the label its new text; afterwards the difference
        // would be lost.
        const bool changed = text != m_pCountDownLabel->getString();
        GameHelper::doScaleAniWhenStringChanged(m_pCountDownLabel, text, nullptr, kCountDownScale, kPulseFactor);
        // Plays once for each new value below 11: a change from 11 to 10 starts it, a second
        // refresh at 10 does not.
        if (seconds < kWarningBelowSeconds && changed) {
            // Made at the first warning and reused while this layout stands; if it could not be
            // made, the next warning tries again.
            if (m_pCountDownAni == nullptr) {
                eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kCountDownFile);
                m_pCountDownAni = GameWidget_AniHelper::createArmatureIfRegistered(kCountDownArmature);
                if (m_pCountDownAni != nullptr && m_pCountDownLabel->getParent() != nullptr) {
                    m_pCountDownAni->setPosition(m_pCountDownLabel->getPosition() + eng::Vec2(-3, 3));
                    m_pCountDownLabel->getParent()->addChild(m_pCountDownAni, m_pCountDownLabel->getLocalZOrder());
                }
            }
            if (m_pCountDownAni != nullptr) {
                m_pCountDownAni->getAnimation()->playWithIndex(0, -1, 0);
            }
        }
        if (m_pScoreRing != nullptr) {
            int total = kDefaultTotalSeconds;
            if (model->isHideLevel() && model->m_pHideLevelInfo->m_nPlayTime > 0) {
                total = model->m_pHideLevelInfo->m_nPlayTime;
            }
            // Time runs the ring backwards from 50 to 0. With 60 seconds in total and 15 left it
            // stands at 15 * 50 / 60 = 12.5.
            m_pScoreRing->setPercentage(static_cast<float>(seconds) * kRingFull / static_cast<float>(total));
        }
    }
    setPlayerWeak(model->isPlayerWeak());
}

void GameWidget_TopBox::refresh_goal(GameModel_Chessboard* model, bool keepCount) {
    if (model == nullptr) {
        return;
    }
    const GameModel_GoalInfo goal = model->getTargetGoalInfo();
    if (model->isDreamMode() && !goal.m_vItemGoals.empty()) {
        refreshDreamStage(*model);
    }
    if (m_pCurrentScoreLabel != nullptr) {
        m_pCurrentScoreLabel->setString(decimal(goal.m_nCurScore));
    }
    // With keepCount the item count stays as shown, while the score, the ring and the boss below
    // are still brought up to date.
    if (m_pPieceGoalLabel != nullptr && goal.m_nKind != GOAL_SCORE && !goal.m_vItemGoals.empty() && !keepCount) {
        const GameModel_ItemGoal& first = goal.m_vItemGoals.front();
        const std::string text = fraction(first.m_nCollected, first.m_nTarget);
        // The sound belongs to the change that completes the goal: 9/10 to 10/10 plays it, a
        // repeated 10/10 does not. After a layout change showGoal has already written the text, so
        // the refresh that follows stays silent.
        if (text != m_pPieceGoalLabel->getString() && first.m_nCollected == first.m_nTarget) {
            playEffect("fx_8");
        }
        m_pPieceGoalLabel->setString(text);
    }
    // On a timed board the ring belongs to refresh_steps, which shows the seconds with it.
    if (!model->isCountDownLevel()) {
        refreshRing(*model);
    }
    refreshBossState(model);
}

void GameWidget_TopBox::refreshRing(const GameModel_Chessboard& model) {
    if (m_pScoreRing == nullptr) {
        return;
    }
    // Taken before the ring is set below, because the star loop needs to know whether it stood
    // above 0.
    const float old = m_pScoreRing->getPercentage();
    int stars = 0;
    const float pct = model.getProgressPer(stars);
    // Half the progress, as the ring's full extent is 50: a progress of 60 sets the timer to 30.
    m_pScoreRing->setPercentage(pct / 2);
    if (m_pRingLight != nullptr && m_pProgressLayer != nullptr) {
        if (!m_pRingLight->isVisible()) {
            m_pRingLight->setVisible(true);
        }
        // At a progress of 60, t is 0.6 and the light turns by 0.6 * 180 - 90 = 18 degrees; it is
        // upright at the top and lies at -90 at the left end.
        const double t = pct / 100.0;
        m_pRingLight->setPosition(ringPoint(kLightRadius, t, m_pProgressLayer->getContentSize()));
        m_pRingLight->setRotation(static_cast<float>(t * 180.0 - 90.0));
    }
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = m_pStar[i];
        if (star == nullptr) {
            continue;
        }
        const bool reached = i < stars;
        if (reached && !star->isVisible() && old > 0) {
            // A star reached while the ring already stood above 0 pops;
            // those of a fresh layout just show.
            star->runAction(eng::Sequence::create(
                eng::EaseSineIn::create(eng::ScaleTo::create(kStarPopSeconds, kStarPopScale)),
                eng::EaseSineOut::create(eng::ScaleTo::create(kStarPopSeconds, kStarScale)), nullptr));
            // The sound follows the star's number, so the third star plays "fx_3".
            playEffect("fx_" + std::to_string(i + 1));
        } else if (reached && star->getNumberOfRunningActions() == 0) {
            star->setScale(kStarScale);
        }
        // Must come after the tests above, which take a hidden star as one newly reached. It also
        // hides a star again when progress falls back below it.
        star->setVisible(reached);
    }
}

void GameWidget_TopBox::refreshBossState(GameModel_Chessboard* model) {
    if (model == nullptr || !isBossBoard(*model) || !m_pBossAni) {
        return;
    }
    const int percent = model->getTargetGoalPercent();
    const bool damaged = percent >= kBossDamagePercent;
    // The figure is replaced only when the look has to change: going from 49 to 50 percent does
    // so, from 50 to 70 does not.
    if (damaged == m_pBossAni->isDamage()) {
        return;
    }
    // The old boss is unhooked from the bar before it is released, so no late hand point from it
    // can reach the listener.
    m_pBossAni->m_fnHandPoint = nullptr;
    m_pBossAni->removeFromParent();
    m_pBossAni.reset();
    makeBoss(damaged);
    if (!m_pBossAni) {
        return;
    }
    if (m_fnPointChanged) {
        // The listener last heard the old boss's hand point; zero replaces it until the new boss
        // reports its own.
        m_fnPointChanged(eng::Vec2(0, 0));
    }
    mirrorBoss();
    // No burst at 0 percent, so a boss that changes its look back at an empty goal does so
    // quietly.
    if (percent > 0) {
        const bool good = percent < kBossDamagePercent;
        eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(
            good ? "play_ani.bundle/fx_witch_good.plist" : "play_ani.bundle/fx_witch_bad.plist");
        if (particles != nullptr) {
            particles->setScaleX(1.5f);
            // The negative vertical scale turns the effect for the damaged look upside down, and
            // its start moves from below to above accordingly.
            particles->setScaleY(good ? 1.5f : -1.5f);
            particles->setPosition(0, good ? -80 : 80);
            particles->setAutoRemoveOnFinish(true);
            m_pBossAni->addChild(particles, kBossParticleZOrder);
        }
    }
}

void GameWidget_TopBox::doBossSkillAni() {
    // Comes first because it may replace the boss; the attack then plays on the figure that stays.
    refreshBossState(m_pModel);
    if (m_pBossAni) {
        m_pBossAni->playBossAni(GameWidget_BossAni::ANI_ATTACK);
    }
}

void GameWidget_TopBox::doRoleAni(int n) {
    if (!m_pRoleAni) {
        return;
    }
    // A negative number asks for the next move, which takes effect only while the role is in its
    // waiting move.
    if (n < 0) {
        m_pRoleAni->playNextAni();
    } else {
        m_pRoleAni->playRoleAni(n);
    }
}

void GameWidget_TopBox::witchFlyOut(float seconds) {
    if (!m_pBossAni) {
        return;
    }
    // Portrait sends the boss up and to the left, by the screen's width and the bar's height;
    // landscape sends it up and to the right by a whole screen.
    const eng::Vec2 by = m_nLayoutMode == MODE_PORTRAIT ? eng::Vec2(-m_csScreenSize.width, getContentSize().height)
                                                        : eng::Vec2(m_csScreenSize.width, m_csScreenSize.height);
    // The boss is only hidden at the end, not released, so showCharacter can bring it back.
    m_pBossAni->runAction(
        eng::Sequence::create(eng::EaseSineIn::create(eng::MoveBy::create(seconds, by)), eng::Hide::create(), nullptr));
}

float GameWidget_TopBox::getBossSkillDelayTime() const { return m_pBossAni ? m_pBossAni->getBossDoSkillTime() : 0.0f; }

void GameWidget_TopBox::addStepsChangedLabel(const std::string& text) {
    // A bar off the screen (its scene gone, the bus not yet done with it)
    // shows nothing: a label started there would never run to its end.
    if (m_pLaunchPoint == nullptr || !isRunning()) {
        return;
    }
    eng::ui::TextBMFont* label = eng::ui::TextBMFont::create(text, kBonusFont);
    if (label == nullptr) {
        return;
    }
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(0, 30);
    label->setScale(1.3f);
    m_pLaunchPoint->addChild(label, 5);
    // Both sequences last 0.8 seconds: the label rises for 0.8, and waits 0.5 and fades for 0.3,
    // so it is gone from sight just as it removes itself.
    label->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::MoveBy::create(0.8f, eng::Vec2(0, 30)), eng::RemoveSelf::create(), nullptr),
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::FadeOut::create(0.3f), nullptr), nullptr));
}

eng::Vec2 GameWidget_TopBox::getMoveStepLabelPoint() const {
    return m_pLaunchPoint != nullptr ? m_pLaunchPoint->convertToWorldSpace(eng::Vec2::ZERO) : eng::Vec2::ZERO;
}

// Holds at most one point, since the bar shows only the first item goal.
std::vector<eng::Vec2> GameWidget_TopBox::getAllGoalPiecePoints() const {
    if (m_pItemGoalPoint == nullptr) {
        return {};
    }
    return {m_pItemGoalPoint->convertToWorldSpace(eng::Vec2::ZERO)};
}

eng::Vec2 GameWidget_TopBox::getBossHandPoint() const {
    return m_pBossAni ? m_pBossAni->getBossHandPoint() : eng::Vec2::ZERO;
}

eng::Vec2 GameWidget_TopBox::getProgressLightPoint() const {
    // The progress bar's light goes first, and the ring's light stands in when there is none.
    const eng::Node* light = m_pProgressLight;
    if (light == nullptr) {
        light = m_pRingLight;
    }
    if (light == nullptr || light->getParent() == nullptr) {
        return eng::Vec2::ZERO;
    }
    // A node's position is given in its parent's space, so the parent has to do the conversion.
    return light->getParent()->convertToWorldSpace(light->getPosition());
}

eng::Node* GameWidget_TopBox::getStepAreaNode() const { return m_pRoot != nullptr ? m_pMovesLayer : nullptr; }

// Goes by visibility, so the answer follows what showGoal revealed, with the item goal before the
// score goal; null when neither is shown.
eng::Node* GameWidget_TopBox::getGoalAreaNode() const {
    if (m_pRoot == nullptr) {
        return nullptr;
    }
    if (m_pPieceGoalLayer != nullptr && m_pPieceGoalLayer->isVisible()) {
        return m_pPieceGoalLayer;
    }
    if (m_pScoreGoalLayer != nullptr && m_pScoreGoalLayer->isVisible()) {
        return m_pScoreGoalLayer;
    }
    return nullptr;
}

// Null until setModel has looked the panel up, and again once dropLayout has removed it.
eng::Node* GameWidget_TopBox::getCharacterNode() const { return m_pCharacterPanel; }
