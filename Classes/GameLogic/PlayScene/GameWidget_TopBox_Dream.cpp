// The top bar on a dream board: the scene background, the scene armature
// with its five growth stages, the progress bar and its light, the start
// animation, the dream boss's flight and the fades of the HUD slide.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "Vesk/Vesk_App.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineOut.h"
#include "core/FadeIn.h"
#include "core/FadeOut.h"
#include "core/Hide.h"
#include "core/MoveBy.h"
#include "core/MoveTo.h"
#include "core/RemoveSelf.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/TextBMFont.h"

namespace {

// The dream bar's size before its layout is loaded.
constexpr float kDreamBarWidth = 720.0f;
constexpr float kDreamBarHeight = 260.0f;
// The scene armature rests this far above the bar's lower edge.
constexpr float kSceneLift = 50.0f;
// The background is added without a z-order, so the resting scene armature (1) draws over it and
// the layout root (2) over both. During the first start animation the scene stands at 5, in front
// of the layout.
constexpr int kSceneZOrder = 1;
constexpr int kSceneStartZOrder = 5;
constexpr int kRootZOrder = 2;
constexpr int kBossZOrder = 5;
// Goal progress per growth stage, and the bar's climb per frame.
constexpr int kPercentPerStage = 25;
// Percentage points added per call of update, not per second: the frame time is ignored, so the
// climb lasts longer at a low frame rate.
constexpr float kProgressStep = 2.0f;
constexpr float kGrowSpeed = 3.0f;
constexpr const char* kGrowSound = "fx_27";

// "<prefix><n><suffix>".
std::string numbered(const char* prefix, int n, const char* suffix = "") { return prefix + std::to_string(n) + suffix; }

// Stages count down as the scene grows, so from 5 to 4 gives "ani_5_4".
std::string transition(int from, int to) {
    char text[32];
    std::snprintf(text, sizeof(text), "ani_%d_%d", from, to);
    return text;
}

int dreamSceneId() { return DreamComponent::getInstance()->m_nSceneId; }

}  // namespace

std::string GameWidget_TopBox::dreamConfigFile(int scene) {
    return numbered("play_ani.bundle/dream_ani_", scene, ".ExportJson");
}

// Can run again on a bar that is already built: the old layout, background and armature go first,
// so nothing is doubled. The background and armature are placed by the provisional bar size,
// because the layout that gives the real size is loaded last.
void GameWidget_TopBox::configDream() {
    dropLayout();
    if (m_pDreamBg != nullptr) {
        removeChild(m_pDreamBg, true);
        m_pDreamBg = nullptr;
    }
    if (m_pDreamAni != nullptr) {
        removeChild(m_pDreamAni, true);
        m_pDreamAni = nullptr;
    }
    ignoreAnchorPointForPosition(false);
    setContentSize(eng::Size(kDreamBarWidth, kDreamBarHeight));
    const float barHeight = getContentSize().height;
    // Read once, so that the picture, the armature file and the armature name belong to the same
    // scene.
    const int scene = dreamSceneId();

    m_pDreamBg = eng::Sprite::create(numbered("bg_dream_", scene, ".jpg"));
    if (m_pDreamBg != nullptr) {
        m_pDreamBg->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        // The picture is anchored at its bottom middle. With a bar height of 260 its lower edge
        // lies at -259, one unit above the bar's lower edge.
        m_pDreamBg->setPosition(0, 1 - barHeight);
        const float pictureWidth = m_pDreamBg->getContentSize().width;
        const float scale = pictureWidth > 0 ? m_csScreenSize.width / pictureWidth : 1.0f;
        // Enlarges but does not shrink: a 720 wide picture on a 1080 wide screen gets 1.5, while
        // on a 640 wide screen it keeps 1 and overlaps the sides.
        m_pDreamBg->setScale(std::max(1.0f, scale));
        // Starts transparent; showDreamWidget fades it in.
        m_pDreamBg->setOpacity(0);
        addChild(m_pDreamBg);
    }

    // The file has to be registered first, since the armature is created only if its name is
    // registered. The result may be null, and the methods that use the armature check for that.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(dreamConfigFile(scene));
    m_pDreamAni = GameWidget_AniHelper::createArmatureIfRegistered(numbered("dream_ani_", scene));
    if (m_pDreamAni != nullptr) {
        m_pDreamAni->setPosition(0, kSceneLift - barHeight);
        addChild(m_pDreamAni, kSceneZOrder);
    }

    m_pRoot = loadLayout(kLayoutDream);
    // Without the layout the bar keeps its provisional size, and the background and armature added
    // above stay.
    if (m_pRoot == nullptr) {
        return;
    }
    const eng::Size root = m_pRoot->getContentSize();
    setContentSize(root);
    // The bar's origin is the top middle of the layout, which hangs below.
    m_pRoot->setPosition(-root.width / 2, -root.height);
    addChild(m_pRoot, kRootZOrder);
    m_pPieceGoalLayer = seek<eng::ui::Layout>("PieceGoalLayer");
    m_pPieceGoalLabel = seek<eng::ui::TextBMFont>("PieceGoalLabel");
    m_pMovesLayer = seek<eng::ui::Layout>("MovesLayer");
    m_pMovesLabel = seek<eng::ui::TextBMFont>("MovesLabel");
    m_pLaunchPoint = seek<eng::ui::Widget>("LaunchPoint");
    m_pItemGoalPoint = seek<eng::ui::Widget>("ItemGoalPoint");
    m_pProgressLight = seek<eng::ui::ImageView>("ProgressLight");
    m_pProgressBar = seek<eng::ui::LoadingBar>("ProgressBar");
}

// Moves the bar towards m_fDreamPercent, which refreshDreamStage sets. It climbs by 2 a call and
// lands exactly on the target (0, 2, ... 24, 25), but drops to a lower target in one call.
void GameWidget_TopBox::update(float /*dt*/) {
    if (m_pProgressBar == nullptr || m_pProgressLight == nullptr) {
        return;
    }
    const float current = m_pProgressBar->getPercent();
    const float target = m_fDreamPercent;
    float next = current;
    if (current < target) {
        next = std::min(current + kProgressStep, target);
    } else if (current > target) {
        next = std::max(target, 0.0f);
    }
    if (std::fabs(next - current) <= 0.01f) {
        return;
    }
    m_pProgressBar->setPercent(next);
    // The light runs along the bar's parent, not the bar itself: at 25 % of a 400 wide parent it
    // stands at x 100.
    const eng::Node* track = m_pProgressBar->getParent();
    const float width = track != nullptr ? track->getContentSize().width : 0.0f;
    m_pProgressLight->setPositionX(next * width / 100);
    // The exact comparison works because the climb is capped at the target, so a full bar holds
    // exactly 100. The light is hidden there and shown at other values.
    m_pProgressLight->setVisible(next != 100.0f);
}

void GameWidget_TopBox::refreshDreamStage(const GameModel_Chessboard& model) {
    const int percent = std::min(model.getTargetGoalPercent(), 100);
    // Integer division gives the stage: 60 % is 5 - 2 = 3, and 100 % is 5 - 4 = 1. The cap at 100
    // keeps the stage from falling below 1.
    const int stage = kDreamStageStart - percent / kPercentPerStage;
    m_fDreamPercent = static_cast<float>(percent);
    // The armature's tag holds the stage shown. A stage equal to or above it is ignored, so lost
    // progress does not shrink the scene, though the bar's target set above still follows it.
    if (m_pDreamAni == nullptr || stage >= m_pDreamAni->getTag()) {
        return;
    }
    // Every transition from the shown stage down to the new one, in order.
    std::vector<std::string> list;
    // From tag 5 to stage 3 this lists "ani_5_4" and "ani_4_3", so a jump over several stages
    // still shows each one.
    for (int from = m_pDreamAni->getTag(); from > stage; --from) {
        list.push_back(transition(from, from - 1));
    }
    Vesk_App::getInstance()->effect_play(kGrowSound, false);
    eng::Armature* scene = m_pDreamAni;
    eng::ArmatureAnimation* animation = scene->getAnimation();
    animation->playWithNames(list, -1, false);
    animation->setMovementEventCallFunc(
        [scene](eng::Armature* /*armature*/, eng::MovementEventType type, const std::string& /*movement*/) {
            // The tag is read when the event arrives, so the idle animation fits the stage set by
            // then. At stage 1 no idle animation follows.
            if (type == eng::MovementEventType::COMPLETE && scene->getTag() > kDreamStageDone) {
                scene->getAnimation()->play(numbered("ani_", scene->getTag()), -1, -1);
            }
        });
    animation->setFrameEventCallFunc([](eng::Bone*, const std::string&, int, int) {});
    // Set after the loop above, which still needs the old stage.
    scene->setTag(stage);
}

// Restarts the scene at stage 5. With first set, it also slides the scene from its start point to
// its resting place, with clouds, and then posts kDreamStartFinishNotify. With first false, or
// without an armature, that notice is not posted, so a caller must not wait for it.
void GameWidget_TopBox::playDreamSceneStartAni(bool first) {
    if (m_pDreamAni == nullptr) {
        return;
    }
    eng::Armature* scene = m_pDreamAni;
    const float barHeight = getContentSize().height;
    if (first) {
        const float parentHeight = getParent() != nullptr ? getParent()->getContentSize().height : 0.0f;
        scene->setLocalZOrder(kSceneStartZOrder);
        // With a bar height of 260 and a parent height of 1280 the scene starts at y -760 and
        // later rises to its resting place at -210.
        scene->setPosition(0, 2 * barHeight - parentHeight);
        if (eng::Sprite* back = eng::Sprite::create("bg_dream_yun01.png")) {
            back->setPosition(0, 80);
            // The clouds are children of the scene, one behind and one in front, so they travel
            // with it. Their tags let the finish step find them again.
            scene->addChild(back, -1, kCloudBackTag);
        }
        if (eng::Sprite* front = eng::Sprite::create("bg_dream_yun02.png")) {
            front->setPosition(0, 25);
            scene->addChild(front, 100, kCloudFrontTag);
        }
    }
    scene->setTag(kDreamStageStart);
    Vesk_App::getInstance()->effect_play(kGrowSound, false);
    eng::ArmatureAnimation* animation = scene->getAnimation();
    animation->play("ani_grow", -1, 0);
    animation->setSpeedScale(kGrowSpeed);
    const eng::Vec2 rest(0, kSceneLift - barHeight);
    animation->setMovementEventCallFunc([scene, first, rest](eng::Armature* /*armature*/, eng::MovementEventType type,
                                                             const std::string& /*movement*/) {
        if (type != eng::MovementEventType::COMPLETE) {
            return;
        }
        scene->getAnimation()->play(numbered("ani_", kDreamStageStart), -1, -1);
        // Ends the triple speed used for "ani_grow"; the idle animation would otherwise run at
        // that speed too.
        scene->getAnimation()->setSpeedScale(1.0f);
        if (!first) {
            return;
        }
        auto finish = eng::CallFunc::create([scene]() {
            eng::Node* back = scene->getChildByTag(kCloudBackTag);
            eng::Node* front = scene->getChildByTag(kCloudFrontTag);
            if (back != nullptr && front != nullptr) {
                for (eng::Node* cloud : {back, front}) {
                    cloud->runAction(
                        eng::Sequence::create(eng::FadeOut::create(0.4f), eng::RemoveSelf::create(), nullptr));
                }
            }
            // Posted as the clouds begin their fade of 0.4 seconds, not after it.
            Vesk_App::getInstance()->postNotify(kDreamStartFinishNotify, "", true);
        });
        // The scene drops behind the layout only once it has arrived, so it stays in front during
        // the slide.
        scene->runAction(eng::Sequence::create(eng::EaseSineOut::create(eng::MoveTo::create(1.0f, rest)),
                                               GameAction_NodeSwitchZorder::create(kSceneZOrder), finish, nullptr));
    });
}

// Without animation only the layout root is switched, and seconds is unused; the background and
// the scene armature stay as they are.
void GameWidget_TopBox::showDreamWidget(bool show, bool animated, float seconds) {
    if (m_pRoot != nullptr) {
        if (!animated) {
            m_pRoot->setVisible(show);
        } else {
            m_pRoot->setOpacity(show ? 0 : 255);
            if (!show) {
                m_pRoot->runAction(eng::Sequence::create(eng::FadeOut::create(seconds), eng::Hide::create(), nullptr));
            } else {
                // An earlier fade-out ends in Hide, so the root must be made visible again or the
                // fade-in would not be seen.
                m_pRoot->setVisible(true);
                m_pRoot->runAction(eng::FadeIn::create(seconds));
                // The background comes in with the first level of a run and
                // then stays.
                if (DreamComponent::getInstance()->m_nLevelNum == 1 && m_pDreamBg != nullptr) {
                    m_pDreamBg->runAction(eng::FadeIn::create(seconds));
                }
            }
        }
    }
    if (m_pDreamAni != nullptr && animated) {
        // Only an opacity of exactly 0 counts as transparent. A scene already in the wanted state
        // is left alone, so a repeated call does not make it flash.
        const bool transparent = m_pDreamAni->getOpacity() == 0;
        if (show && transparent) {
            m_pDreamAni->setOpacity(0);
            m_pDreamAni->runAction(eng::FadeIn::create(seconds));
        } else if (!show && !transparent) {
            m_pDreamAni->setOpacity(255);
            m_pDreamAni->runAction(eng::FadeOut::create(seconds));
        }
    }
}

// The boss is made at the first call and kept for later ones, hidden between flights. If it cannot
// be made, nothing is played.
void GameWidget_TopBox::doDreamBossSkillAni() {
    if (!m_pBossAni) {
        m_pBossAni.reset(GameWidget_BossAni::createWithBossID(kBossId, false, GameWidget_BossAni::ANI_STAND));
        if (m_pBossAni) {
            m_pBossAni->setScale(kBossScale);
            wireBossHand();
            addChild(m_pBossAni.get(), kBossZOrder);
        }
    }
    if (!m_pBossAni) {
        return;
    }
    const float width = m_csScreenSize.width;
    const float barHeight = getContentSize().height;
    GameWidget_BossAni* boss = m_pBossAni.get();
    // A flight already under way gives way to the new one.
    boss->stopAllActions();
    boss->setVisible(true);
    // The moves below are relative, so each flight needs this fixed start beyond the right edge;
    // the last one ended on the left.
    boss->setPosition(width / 2 + 200, -barHeight);
    // On a 720 wide screen, with x 0 in the middle, the boss flies from 560 to 180, attacks, waits
    // two seconds and leaves to -560, where it is hidden. The whole flight takes four seconds.
    boss->runAction(eng::Sequence::create(
        eng::MoveBy::create(0.8f, eng::Vec2(-width / 4 - 200, 0)),
        eng::CallFunc::create([boss]() { boss->playBossAni(GameWidget_BossAni::ANI_ATTACK); }),
        eng::DelayTime::create(2.0f), eng::MoveBy::create(1.2f, eng::Vec2(-3 * width / 4 - 200, 0)),
        eng::Hide::create(), nullptr));
}
