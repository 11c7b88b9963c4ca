/*
 * Draws one board piece as an armature chosen by type, playing the movement chosen by status, with
 * overlays on top. Changes arrive through change or changeStatus, which compare them with the
 * stored m_nType and m_nStatus, start the status effect if due, swap or replay the armature and
 * refresh the number. Hint, selection and shine are separate child armatures, driven by
 * updateItemAniMode and playRndJewelFx. Those two share m_nAniMode: a piece in any mode but 0 gets
 * no shine.
 */
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"

#include <string>

#include "GameLogic/GameLogic.h"
#include "GameLogic/GameMode/GameModel_ChessCell.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Hide.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"

namespace {

// Shared by the piece, its hint armature and the shine box, so that the three stay the same size
// relative to each other.
constexpr float kArmatureScale = 0.92f;
constexpr float kStatusFxScale = 0.8f;
constexpr float kShineScale = 1.5f;
// The shine's movement lasts this long before it is hidden.
constexpr float kShineSeconds = 0.8333333f;
// Above the piece's own armature, which is added at 0.
constexpr int kOverlayZ = 2;
constexpr const char* kStatusFxFile = "play_ani.bundle/play_fx_ex_6.ExportJson";

bool isPlainJewel(int type) { return type >= ITEM_COLOUR_FIRST && type <= ITEM_COLOUR_LAST; }

// Pieces that show a number: a count-down piece, and the pieces that add
// moves or seconds.
bool isCountingType(int type) { return type == ITEM_COUNTDOWN || type == ITEM_ADD_MOVES || type == ITEM_ADD_SECONDS; }

// The piece animations the game configuration provides ("ani_item_count");
// a type above it is not drawn.
int pieceAnimationCount() {
    constexpr int kDefaultCount = 12;
    // Without a game model the limit falls back to 12, so types 1 to 12 can still be drawn.
    return GameModel::csp_instance ? GameModel::csp_instance->m_nAniItemCount : kDefaultCount;
}

}  // namespace

GameWidget_ChessPiece::~GameWidget_ChessPiece() { stopAllActions(); }

bool GameWidget_ChessPiece::init() {
    if (!GameWidget_ClipNode::init()) {
        return false;
    }
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return true;
}

void GameWidget_ChessPiece::change(GameModel_ChessCell* cell) {
    if (cell) {
        changeStatus(cell->m_item.m_nType, cell->m_item.m_nSpecial);
    }
}

// Shows a type and status, doing nothing when both are already shown. The status is narrowed
// before comparing because m_nStatus is stored as int8_t: 200 is kept as -56, and an unnarrowed
// comparison would never match it.
void GameWidget_ChessPiece::changeStatus(int type, int status) {
    if (static_cast<int8_t>(status) == m_nStatus && type == m_nType) {
        return;
    }
    // Must run before m_nType and m_nStatus are updated, since it compares the old look with the
    // new one.
    playStatusChangingFx(type, status, false);
    // A type outside the drawable range leaves the present armature and the stored type and status
    // as they were.
    if (type < 1 || type > pieceAnimationCount()) {
        return;
    }
    // A change of status alone keeps the armature and only switches its movement; a new type needs
    // a new armature.
    if (type != m_nType || !m_pArmature) {
        if (m_pArmature) {
            m_pArmature->removeFromParentAndCleanup(true);
            m_pArmature = nullptr;
        }
        const std::string name = GameWidget_AniHelper::armatureName("play_ani_", type);
        m_pArmature = eng::Armature::create(name);
        if (!m_pArmature) {
            ENG_LOG("load failure: %s", name.c_str());
        } else {
            const eng::Size size = m_pArmature->getContentSize();
            m_pArmature->setPosition(size.width / 2, size.height / 2);
            // The piece takes the armature's unscaled size, and the label, effects and shine box
            // are all centred by it.
            setContentSize(size);
            m_pArmature->setScale(kArmatureScale);
            addChild(m_pArmature, 0);
        }
    }
    if (m_pArmature) {
        eng::ArmatureAnimation* animation = m_pArmature->getAnimation();
        const std::string movement = GameWidget_AniHelper::movementName(type, status, 0);
        const eng::AnimationData* data = animation->getAnimationData();
        // A missing movement leaves the current one playing. Counting pieces use their status as
        // the number shown, so a value without its own movement is normal for them; they start
        // movement 0 only if nothing is playing, which avoids a restart at each count.
        if (data && data->getMovement(movement)) {
            animation->stop();
            animation->play(movement);
        } else if (isCountingType(type) && !animation->isPlaying()) {
            animation->playWithIndex(0);
        }
    }
    m_nStatus = static_cast<int8_t>(status);
    m_nType = static_cast<uint8_t>(type);
    if (isCountingType(type)) {
        showCount(type, status);
    }
}

// The label is made once and reused; font size and position are set again on each call because
// they differ by type.
void GameWidget_ChessPiece::showCount(int type, int status) {
    if (!m_pCountLabel) {
        m_pCountLabel = eng::Label::createWithSystemFont("0", "", 18);
        if (!m_pCountLabel) {
            return;
        }
        addChild(m_pCountLabel, kOverlayZ);
        GameHelper::updateTextLabelWithType(m_pCountLabel, TEXT_TYEP_BOLD);
    }
    const eng::Size size = getContentSize();
    std::string text = std::to_string(status);
    switch (type) {
    case ITEM_COUNTDOWN:
        m_pCountLabel->setSystemFontSize(18);
        m_pCountLabel->setPosition(size.width / 2, 49);
        break;
    case ITEM_ADD_MOVES:
        m_pCountLabel->setSystemFontSize(28);
        m_pCountLabel->setPosition(size.width / 2, 52);
        break;
    default:  // ITEM_ADD_SECONDS
        m_pCountLabel->setSystemFontSize(30);
        m_pCountLabel->setPosition(size.width / 2, size.height / 2);
        // A status of 5 reads "5s".
        text += "s";
        break;
    }
    m_pCountLabel->setString(text);
}

// Plays the one-off effect for a piece turning special. force skips the test of old and new look,
// but not the check that an effect is already running.
void GameWidget_ChessPiece::playStatusChangingFx(int type, int status, bool force) {
    if (m_bStatusFx) {
        return;
    }
    if (!force) {
        // The old piece must be a plain jewel, and the new one either a plain jewel with a
        // different status of at least 1 or an ITEM_COLOUR_PIECE. A jewel going from status 0 to 1
        // qualifies; going from 1 back to 0 does not.
        const bool becomesSpecial = (isPlainJewel(type) && status >= 1 && static_cast<int8_t>(status) != m_nStatus) ||
                                    type == ITEM_COLOUR_PIECE;
        if (!isPlainJewel(m_nType) || !becomesSpecial) {
            return;
        }
    }
    // Set before the armature exists: without it the piece shows no further
    // status effect.
    m_bStatusFx = true;
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStatusFxFile);
    eng::Armature* fx = eng::Armature::create("play_fx_ex_6");
    if (!fx) {
        return;
    }
    fx->setScale(kStatusFxScale);
    fx->getAnimation()->playWithIndex(0);
    const eng::Size size = getContentSize();
    fx->setPosition(size.width / 2, size.height / 2);
    addChild(fx, kOverlayZ);
    fx->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* armature, eng::MovementEventType event, const std::string& /*movement*/) {
            if (event == eng::MovementEventType::COMPLETE) {
                // Clearing the flag lets the next status change play its effect again.
                m_bStatusFx = false;
                armature->removeFromParent();
            }
        });
}

// Mode 2 adds the hint, mode 1 the selection, and mode 0 removes both. Modes 1 and 2 do not remove
// each other's armature, so going from 2 to 1 shows both until mode 0. The mode is stored even
// when nothing could be added, so repeating it does not try again.
void GameWidget_ChessPiece::updateItemAniMode(int mode) {
    if (mode == m_nAniMode) {
        return;
    }
    const eng::Size size = getContentSize();
    if (mode == 2) {
        if (isPlainJewel(m_nType) && !m_pHintAni) {
            m_pHintAni = GameWidget_AniHelper::createArmature("play_fx_", m_nType);
            if (m_pHintAni) {
                m_pHintAni->setPosition(size.width / 2, size.height / 2 - 1);
                m_pHintAni->getAnimation()->playWithIndex(0);
                m_pHintAni->setScale(kArmatureScale);
                addChild(m_pHintAni);
            }
        }
    } else if (mode == 1) {
        if (!m_pSelectAni) {
            m_pSelectAni = eng::Armature::create("play_fx_ex_3");
            if (m_pSelectAni) {
                m_pSelectAni->setPosition(size.width / 2, size.height / 2);
                m_pSelectAni->getAnimation()->playWithIndex(0);
                addChild(m_pSelectAni);
            }
        }
    } else if (mode == 0) {
        if (m_pSelectAni) {
            m_pSelectAni->removeFromParent();
            m_pSelectAni = nullptr;
        }
        if (m_pHintAni) {
            m_pHintAni->removeFromParent();
            m_pHintAni = nullptr;
        }
    }
    m_nAniMode = static_cast<uint8_t>(mode);
}

// Schedules one shine at a random point of the piece and returns true only if it was scheduled.
// Empty pieces, types above ITEM_COLOUR_PIECE, pieces in a hint or selection mode and pieces whose
// shine is playing are refused.
bool GameWidget_ChessPiece::playRndJewelFx() {
    if (m_nType == ITEM_EMPTY || m_nType > ITEM_COLOUR_PIECE || m_nAniMode != 0) {
        return false;
    }
    if (m_pShine && m_pShine->getAnimation()->isPlaying()) {
        return false;
    }
    // Three (x, y) points inside the 78 x 78 shine box; a type without a
    // full row of the table gets no shine.
    const std::vector<int> points =
        GameLogic::csp_instance ? GameLogic::csp_instance->getJewelFxPoints(m_nType) : std::vector<int>();
    if (points.size() < 6) {
        return false;
    }
    // The box is built on first use and kept. Its side is the chess cell size, giving the table's
    // points a fixed coordinate space whatever the armature's size, and it is scaled like the
    // piece so the points stay over the picture.
    if (!m_pShineBox) {
        const float side = static_cast<float>(GameConfig_Play::s_nChessCellSize);
        m_pShineBox = eng::Node::create();
        m_pShineBox->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pShineBox->ignoreAnchorPointForPosition(false);
        m_pShineBox->setContentSize(eng::Size(side, side));
        const eng::Size size = getContentSize();
        m_pShineBox->setPosition(size.width / 2, size.height / 2);
        addChild(m_pShineBox, kOverlayZ);
        m_pShineBox->setScale(kArmatureScale);
        m_pShine = eng::Armature::create("jewel_fx");
        if (m_pShine) {
            m_pShine->setScale(kShineScale);
            m_pShineBox->addChild(m_pShine);
        }
    }
    if (!m_pShine) {
        return false;
    }
    // Picks one of the three pairs: k = 2 reads entries 4 and 5, the last of the six required
    // above.
    const int k = Vesk_RandomStream::screens().nextInt(0, 2);
    m_pShine->setPosition(static_cast<float>(points[2 * k]), static_cast<float>(points[2 * k + 1]));
    // A shine still waiting out its delay is not yet playing and passes the check above, so its
    // pending sequence is dropped here before a new one starts.
    m_pShine->stopAllActions();
    // The previous sequence ended by hiding the armature.
    m_pShine->setVisible(true);
    eng::Armature* shine = m_pShine;
    // The random wait keeps pieces started together from shining in step. The sequence runs on the
    // shine itself, so the pointer captured by the callback is the node running the action.
    m_pShine->runAction(
        eng::Sequence::create(eng::DelayTime::create(Vesk_RandomStream::screens().nextFloat(
                                  0.0f, GameConfig_Play::s_fTime_waitJewelFx - 0.2f)),
                              eng::CallFunc::create([shine] { shine->getAnimation()->playWithIndex(0); }),
                              eng::DelayTime::create(kShineSeconds), eng::Hide::create(), nullptr));
    return true;
}
