/*
 * Builds the icon of an item goal and runs the node that shows it with a count. The static
 * createPieceIcon makes a bare holder for callers who need the picture alone; setType puts such a
 * holder on the node and sizes the node around it and the label. refresh then compares the two
 * numbers and decides the label's colour and the tick, while hitGoal feeds it a new count and
 * pulses the icon. setType should come before the first met refresh, because the tick is placed
 * from the icon and node sizes found at that moment.
 */
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"

#include <algorithm>
#include <cstdio>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Label.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

namespace {

constexpr const char* kPiecePrefix = "play_ani_";
constexpr const char* kCountFont = "super-30_3.fnt";
constexpr const char* kTickFrame = "gou_lv.png";
constexpr const char* kMetSound = "fx_8";
constexpr int kTickZOrder = 32;
constexpr float kTickPopScale = 2.0f;
constexpr float kTickPopSeconds = 0.2f;
constexpr float kHitScale = 1.1f;
constexpr float kHitSeconds = 0.05f;

// The piece armature of a type when its data is registered.
eng::Armature* pieceArmature(int type) {
    return GameWidget_AniHelper::createArmatureIfRegistered(GameWidget_AniHelper::armatureName(kPiecePrefix, type));
}

}  // namespace

eng::Node* GameWidget_GoalPiece::createPieceIcon(int type, int subType) {
    eng::ui::Layout* holder = eng::ui::Layout::create();
    if (holder == nullptr) {
        return nullptr;
    }
    holder->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    holder->ignoreAnchorPointForPosition(false);
    holder->setContentSize(eng::Size(kHolderSize, kHolderSize));
    const eng::Vec2 centre(kHolderSize / 2, kHolderSize / 2);
    // A collectable's goal stands on the box of its exit cell.
    if (type == ITEM_COLLECTABLE) {
        // The box goes in at the default order 0 and the piece at 1, so the piece is drawn in
        // front of it.
        if (eng::Armature* backdrop = pieceArmature(ITEM_COLLECTABLE_BOX)) {
            backdrop->getAnimation()->play(GameWidget_AniHelper::movementName(ITEM_COLLECTABLE_BOX, 0, 0));
            backdrop->setPosition(centre);
            holder->addChild(backdrop);
        }
    }
    if (eng::Armature* piece = pieceArmature(type)) {
        const std::string movement = GameWidget_AniHelper::movementName(type, subType, 0);
        eng::ArmatureAnimation* animation = piece->getAnimation();
        // A sub-type without a movement of its own falls back to the armature's first movement, so
        // the icon still shows the piece.
        if (animation->getAnimationData()->getMovement(movement) != nullptr) {
            animation->play(movement);
        } else {
            animation->playWithIndex(0);
        }
        // The scale sits on the piece and not on the holder, which stays at 1.0 for callers to
        // scale and for the pulse in hitGoal.
        piece->setScale(kPieceScale);
        piece->setPosition(centre);
        holder->addChild(piece, 1);
    }
    return holder;
}

eng::Node* GameWidget_GoalPiece::createPieceIcon(const GameModel_ItemGoal& goal) {
    return createPieceIcon(goal.m_nType, goal.m_nSubType);
}

GameWidget_GoalPiece* GameWidget_GoalPiece::create() {
    auto* node = new GameWidget_GoalPiece();
    return eng::autoreleaseOrNull(node, node->init());
}

bool GameWidget_GoalPiece::init() {
    if (!eng::Node::init()) {
        return false;
    }
    m_pCountLabel = eng::Label::createWithBMFont(kCountFont, " / ", eng::TextHAlignment::LEFT);
    if (m_pCountLabel != nullptr) {
        m_pCountLabel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pCountLabel, 1);
    }
    return true;
}

void GameWidget_GoalPiece::setType(int type, int subType) {
    if (m_pIcon != nullptr) {
        removeChild(m_pIcon, true);
        m_pIcon = nullptr;
    }
    // The label adds its height only while the count is shown, so hideLabelOfCount has to come
    // before setType for the node to shrink to the icon.
    eng::Size size;
    if (!m_bHideCount && m_pCountLabel != nullptr) {
        size = m_pCountLabel->getContentSize();
    }
    m_pIcon = createPieceIcon(type, subType);
    if (m_pIcon != nullptr) {
        const eng::Size icon = m_pIcon->getContentSize();
        // With a label 30 high the node becomes 30 + 78 = 108 high and the icon's middle lies at
        // 108 - 39 = 69, which leaves the lowest 30 to the label.
        size.height += icon.height;
        size.width = std::max(size.width, icon.width);
        setContentSize(size);
        m_pIcon->setPosition(size.width / 2, size.height - icon.height / 2);
        addChild(m_pIcon);
    }
    if (m_pCountLabel != nullptr) {
        m_pCountLabel->setPosition(getContentSize().width / 2, 0);
    }
}

void GameWidget_GoalPiece::setModel(const GameModel_ItemGoal& goal) {
    setType(goal.m_nType, goal.m_nSubType);
    refresh(goal);
}

void GameWidget_GoalPiece::refresh(const GameModel_ItemGoal& goal) { refresh(goal.m_nCollected, goal.m_nTarget); }

void GameWidget_GoalPiece::refresh(int have, int need) {
    // Stored before the hidden-count exit, so hitGoal(-1, -1) keeps counting from the right number
    // even when no label is shown.
    m_nNeed = need;
    m_nHave = have;
    if (m_bHideCount) {
        return;
    }
    // Reaching the target is enough: 4/5 is unmet, 5/5 and 6/5 are met, and so is 0/0.
    const bool met = have >= need;
    if (m_pCountLabel != nullptr) {
        char text[32];
        std::snprintf(text, sizeof(text), "%d/%d", have, need);
        m_pCountLabel->setString(text);
        m_pCountLabel->setColor(met ? eng::Color3B(255, 255, 255) : eng::Color3B(255, 255, 0));
    }
    if (!met) {
        if (m_pTick != nullptr) {
            m_pTick->setVisible(false);
        }
        // Clearing the flag lets the tick pop again if the count falls below the target and later
        // returns to it.
        m_bDone = false;
        return;
    }
    if (m_bDone) {
        return;
    }
    // The goal has just become met: the tick pops, each time it does.
    m_bDone = true;
    if (m_pTick == nullptr) {
        m_pTick = Vesk_UI_Helper::createSprite(kTickFrame, Vesk_UI_Helper::kSpriteFromFrame);
        if (m_pTick != nullptr) {
            const eng::Size node = getContentSize();
            const eng::Size tick = m_pTick->getContentSize();
            const float iconHeight = m_pIcon != nullptr ? m_pIcon->getContentSize().height : 0.0f;
            // The icon fills the top of the node, so this is its lower edge (108 - 78 = 30 in the
            // example above); the tick ends up in the icon's lower right corner.
            const float bottom = m_pIcon != nullptr ? node.height - iconHeight : 0.0f;
            m_pTick->setPosition(node.width - tick.width / 2, bottom + tick.height / 2);
            // Hidden at first, so that a new tick and one hidden by an earlier unmet refresh both
            // pass the visibility test below and pop the same way.
            m_pTick->setVisible(false);
            addChild(m_pTick, kTickZOrder);
        }
    }
    if (m_pTick != nullptr && !m_pTick->isVisible()) {
        m_pTick->stopAllActions();
        m_pTick->setVisible(true);
        m_pTick->setScale(kTickPopScale);
        m_pTick->runAction(eng::ScaleTo::create(kTickPopSeconds, 1.0f));
        Vesk_App::getInstance()->effect_play(kMetSound, false);
    }
}

void GameWidget_GoalPiece::hideLabelOfCount() {
    m_bHideCount = true;
    if (m_pCountLabel != nullptr) {
        m_pCountLabel->setVisible(false);
    }
}

void GameWidget_GoalPiece::hitGoal(int have, int need) {
    // One -1 is enough to discard both arguments; with 3 of 5 stored, hitGoal(-1, 9) refreshes to
    // 4 of 5.
    if (have == -1 || need == -1) {
        refresh(m_nHave + 1, m_nNeed);
    } else {
        refresh(have, need);
    }
    if (m_pIcon != nullptr) {
        // A second piece may arrive during the pulse; stopping it and returning to 1.0 makes each
        // pulse start from the same size.
        m_pIcon->stopAllActions();
        m_pIcon->setScale(1.0f);
        m_pIcon->runAction(eng::Sequence::create(eng::ScaleTo::create(kHitSeconds, kHitScale),
                                                 eng::ScaleTo::create(kHitSeconds, 1.0f), nullptr));
    }
}
