/*
 * Runs a prize wheel from draw to payout. The constructor turns the sector sizes of the player's
 * rank into end angles, initTurntable builds the wheel from them, and startRotation asks GameData
 * for the drawn index before anything moves, so the spin only plays out a result already fixed.
 * onSpinEnd then clears the spinning flag and tells the sectors the result, and onGet claims the
 * stored index. The sector list and the end-angle list run in parallel and must stay the same
 * length.
 */
#include "Scenes/Social/AwardLayer.h"

#include <cmath>

#include "GameData/GameData.h"
#include "GameData/LadderConfigData.h"
#include "GameData/TurntableData.h"
#include "Scenes/Social/AwardNode.h"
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
#include "Vesk/Vesk_RandomStream.h"
#include "core/CallFuncN.h"
#include "core/EaseSineIn.h"
#include "core/EaseSineOut.h"
#include "core/RotateBy.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kSection = "jjc_turntable";
constexpr int kTopBarMode = 3;
constexpr float kWheelRaise = 92.0f;
constexpr float kRetryScale = 0.7f;
constexpr float kRetrySeconds = 0.2f;
constexpr double kWideHeightShare = 0.9;

}  // namespace

// The sector pointers are borrowed from the ladder config, which must outlive the view. Without a
// config, or with its turntable off, both lists stay empty and startRotation refuses to spin.
AwardLayer::AwardLayer(const std::string& parameter)
    : PopupView(Rule(kLayoutFile)
                    .dim(PopupFrame::kDimOpacity, -1)
                    .wideShare(kWideHeightShare, ShareSum::kFloatRatioDouble)
                    .needsTree()),
      m_bFromResult(Vesk_Helper::string_atoi(parameter, 0) != 0) {
    GameData* game = GameData::getInstance();
    m_nPlayerRank = game->getRank();
    const LadderConfigData* config = game->getLadderConfig(m_nPlayerRank);
    float end = 0.0f;
    if (config != nullptr && config->m_bTurntable) {
        for (const auto& sector : config->m_vTurntable) {
            if (sector == nullptr) {
                continue;
            }
            m_vSectors.push_back(sector.get());
            // Sizes are percentages of the circle, summed so that each entry is the angle where
            // its sector ends: 25, 25 and 50 give 90, 180 and 360 degrees. The cast comes before
            // the division, which in integers would drop the fraction.
            end += static_cast<float>(sector->m_nSize) / 100.0f * 360.0f;
            m_vSectorEndAngles.push_back(end);
        }
    }
}

AwardLayer::~AwardLayer() {
    m_vSectors.clear();
    m_vSectorEndAngles.clear();
    m_pPointer = nullptr;
    m_pWheel = nullptr;
    m_pTopBar = nullptr;
}

void AwardLayer::buildParts() {
    if (m_bFromResult) {
        m_pTopBar = UpMenuLayer::create(kTopBarMode);
        if (m_pTopBar != nullptr) {
            addChild(m_pTopBar, 1);
        }
    }
}

bool AwardLayer::buildContent(const ViewLayout& layout) {
    const auto text = [](const char* key) { return GameHelper::getLanguageString(kSection, key, ""); };
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"), text("title"), TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::setText(layout.find<eng::ui::Text>("Retry"), text("retry_button"), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("Get"), text("get_button"), TEXT_TYEP_WHITE_SHADOW);
    m_pPriceText = layout.find<eng::ui::Text>("Value");
    if (m_pPriceText != nullptr) {
        GameHelper::updateTextLabelWithType(m_pPriceText, TEXT_TYEP_WHITE_SHADOW);
    }
    showPrice();
    m_pRetryButton = layout.find<eng::ui::Button>("RetryButton");
    m_pGetButton = layout.find<eng::ui::Button>("GetButton");
    TapHandler::attach(m_pRetryButton, [this] { onRetry(); });
    TapHandler::attach(m_pGetButton, [this] { onGet(); });
    m_pWheel = layout.find<eng::ui::Layout>("ContentLayer/TurntableLayer");
    initTurntable();
    return true;
}

float AwardLayer::playEntrance() {
    const float enter = PopupView::playEntrance();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.0f, 0.0f, nullptr);
    }
    // A free spin goes straight to startRotation and so skips the gold check that onRetry makes.
    if (GameData::getInstance()->getTurntableNum() > 0) {
        startRotation();
    }
    return enter;
}

void AwardLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void AwardLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void AwardLayer::showPrice() {
    if (m_pPriceText != nullptr) {
        m_pPriceText->setString(std::to_string(GameData::getInstance()->getBuyTurntableMoney()));
    }
}

// Pointer, dividers and sectors are all children of the wheel, so their angles share one frame:
// the random rotation changes the look, not the sector the pointer stops in. If the wheel or the
// content layer is missing, the pointer stays null and startRotation returns before it draws.
void AwardLayer::initTurntable() {
    if (m_pWheel == nullptr || m_pContentLayer == nullptr) {
        return;
    }
    const eng::Size& content = m_pContentLayer->getContentSize();
    m_pWheel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pWheel->ignoreAnchorPointForPosition(false);
    m_pWheel->setPosition(content.width / 2.0f, content.height / 2.0f + kWheelRaise);
    const float rotation = Vesk_RandomStream::screens().nextFloat(0.0f, 360.0f);
    m_pWheel->setRotation(rotation);
    const eng::Size& wheel = m_pWheel->getContentSize();
    const eng::Vec2 centre(wheel.width / 2.0f, wheel.height / 2.0f);

    const auto place = [this, &centre](const char* frame, int zOrder, const eng::Vec2& anchor, float angle) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
        if (sprite != nullptr) {
            sprite->setAnchorPoint(anchor);
            sprite->setPosition(centre);
            sprite->setRotation(angle);
            m_pWheel->addChild(sprite, zOrder);
        }
        return sprite;
    };
    place("icon_djs5.png", kHubZ, eng::Vec2(0.5f, 0.5f), 0.0f);
    m_pPointer = place("icon_djszhizhen.png", kPointerZ, eng::Vec2(0.1f, 0.5f), kPointerStart);
    place(kRingFrame, kRingZ, eng::Vec2(0.5f, 0.5f), 0.0f);
    float start = 0.0f;
    for (size_t i = 0; i < m_vSectors.size(); ++i) {
        const int index = static_cast<int>(i);
        const float end = m_vSectorEndAngles[i];
        place("panel_djsfenpz.png", kDividerZ, eng::Vec2(0.0f, 0.5f), end);
        if (AwardNode* sector = AwardNode::create(index, m_vSectors[i]->m_nMacaron2, end, start, rotation)) {
            sector->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            sector->setPosition(centre);
            // Each wedge is filled from angle 0 to its own end, so earlier sectors must lie on
            // top: with ends 90 and 180, sector 1 fills 0 to 180 and sector 0 covers its first
            // half. The tag is the index by which onSpinEnd finds the sector again.
            m_pWheel->addChild(sector, kSectorZ - index, index);
        }
        start = end;
    }
}

float AwardLayer::byDataGetPointerAngle(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_vSectorEndAngles.size()) {
        return 0.0f;
    }
    const float start = index == 0 ? 0.0f : m_vSectorEndAngles[static_cast<size_t>(index) - 1];
    const float end = m_vSectorEndAngles[static_cast<size_t>(index)];
    float angle = Vesk_RandomStream::screens().nextFloat(start, end);
    // In a sector from 90 to 180 a random 93 becomes 100 and a 178 becomes 170. The end check
    // comes second and so wins in a narrow sector: from 90 to 105, a 92 becomes 100 and then 95.
    if (angle <= start + kEdgeMargin) {
        angle = start + kEdgeMargin;
    }
    if (angle >= end - kEdgeMargin) {
        angle = end - kEdgeMargin;
    }
    return angle;
}

void AwardLayer::startRotation() {
    // A wheel without sectors has nothing to draw: no spin is spent.
    if (m_bSpinning || m_vSectors.empty() || m_pPointer == nullptr || isClosing()) {
        return;
    }
    // The draw comes after the guards, so a refused start spends nothing. On a negative index the
    // earlier result stays in place.
    const int drawn = GameData::getInstance()->startTurntable();
    if (drawn < 0) {
        return;
    }
    m_nResultIndex = drawn;
    showPrice();
    if (m_pRetryButton != nullptr) {
        m_pRetryButton->runAction(eng::ScaleTo::create(kRetrySeconds, 0.0f));
    }
    m_bSpinning = true;
    m_fTargetAngle = byDataGetPointerAngle(m_nResultIndex);
    float current = m_pPointer->getRotation();
    // An earlier spin leaves the pointer several turns on: 2980 is brought back to 100 degrees,
    // the same direction. The rest angle of -90 is below the limit and is kept.
    if (current > 90.0f) {
        // The angle within the last full turn.
        const float turns = current / 360.0f;
        current = (turns - std::floor(turns)) * 360.0f;
        m_pPointer->setRotation(current);
    }
    // The halves add up to 2880 degrees plus the way from the current angle to the target. From
    // -90 with target 100 the pointer reaches 1350, then turns 1630 more to 2980, which is 8 x 360
    // + 100.
    m_pPointer->runAction(eng::Sequence::create(
        eng::EaseSineIn::create(eng::RotateBy::create(kHalfSpinSeconds, kHalfSpinDegrees)),
        eng::EaseSineOut::create(eng::RotateBy::create(kHalfSpinSeconds, m_fTargetAngle - current + kHalfSpinDegrees)),
        eng::CallFuncN::create([this](eng::Node*) { onSpinEnd(); }), nullptr));
}

void AwardLayer::onSpinEnd() {
    if (m_pRetryButton != nullptr) {
        m_pRetryButton->runAction(eng::ScaleTo::create(kRetrySeconds, kRetryScale));
    }
    // Until this is cleared onGet refuses, so the prize cannot be claimed while the pointer still
    // turns.
    m_bSpinning = false;
    if (m_pWheel == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_vSectors.size(); ++i) {
        if (auto* sector = dynamic_cast<AwardNode*>(m_pWheel->getChildByTag(static_cast<int>(i)))) {
            sector->turntableEndCallBack(m_nResultIndex);
        }
    }
}

void AwardLayer::onRetry() {
    if (isClosing()) {
        return;
    }
    GameData* game = GameData::getInstance();
    if (game->getMoney() < game->getBuyTurntableMoney()) {
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder() + 1);
        return;
    }
    startRotation();
}

void AwardLayer::onGet() {
    if (m_bSpinning || isClosing()) {
        return;
    }
    // Before any draw there is nothing to pay, and Get is the only way
    // out: it closes as after a claim.
    if (m_nResultIndex >= 0 && !GameData::getInstance()->getTurntableReward(m_nResultIndex)) {
        return;
    }
    // A refused claim has already returned, leaving the wheel open, so closing starts only after a
    // paid prize or when nothing was drawn.
    if (!m_bFromResult) {
        closeAnimated();
        return;
    }
    claimClosing();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveOutAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.0f, nullptr);
    }
    Vesk_App::getInstance()->jumpView("MapScene", "isGoRankingListScene_1", 0.0f);
    // Kept last: leaving the parent may destroy the view, so no member may be touched after it.
    removeFromParent();
}

void AwardLayer::fitContent(float width, float height) { fitBelowTopBar(m_pTopBar, width, height, false); }
