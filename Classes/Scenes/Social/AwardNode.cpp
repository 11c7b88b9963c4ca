/*
 * Builds one sector of a wheel around its own origin: a radial wedge, and an icon with its amount
 * placed along the sector's middle angle. All of it happens once, in create, from angles in
 * degrees that grow clockwise from three o'clock. After that turntableEndCallBack only animates
 * the icon, and only for the sector whose index it is given.
 */
#include "Scenes/Social/AwardNode.h"

#include <cmath>
#include <string>

#include "UI/GameHelper.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPulseSeconds = 0.3f;

}  // namespace

AwardNode* AwardNode::create(int index, int count, float endAngle, float startAngle, float wheelRotation) {
    auto* node = new AwardNode();
    if (node->init() && node->initSector(index, count, endAngle, startAngle, wheelRotation)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

AwardNode::~AwardNode() {
    m_pAwardIcon = nullptr;
    m_pSectorTimer = nullptr;
}

// A missing picture does not fail the sector: its member stays null, and turntableEndCallBack
// checks the icon before using it.
bool AwardNode::initSector(int index, int count, float endAngle, float startAngle, float wheelRotation) {
    m_nIndex = index;
    const float middle = (endAngle - startAngle) / 2.0f + startAngle;
    const float radians = middle * kPi / 180.0f;
    // The sine is negated because rotation runs clockwise while y points up. A sector from 90 to
    // 180 has its middle at 135 and its point near (-120, -120), at the lower left.
    const eng::Vec2 point(kRadius * std::cos(radians), -kRadius * std::sin(radians));

    const bool marked = index == kMarkedSector;
    if (eng::Sprite* wedge = eng::Sprite::createWithSpriteFrameName(marked ? "panel_djs4.png" : "panel_djs2.png")) {
        m_pSectorTimer = eng::ProgressTimer::create(wedge);
    }
    if (m_pSectorTimer != nullptr) {
        m_pSectorTimer->setType(eng::ProgressTimer::Type::RADIAL);
        m_pSectorTimer->ignoreAnchorPointForPosition(false);
        m_pSectorTimer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pSectorTimer->setPosition(eng::Vec2::ZERO);
        // The radial fill starts at twelve o'clock: a quarter turn puts its
        // start at angle 0.
        m_pSectorTimer->setRotation(90.0f);
        // A sector ending at 180 is filled to 50 percent, whatever its start angle.
        m_pSectorTimer->setPercentage(endAngle / 360.0f * 100.0f);
        m_pSectorTimer->setScale(marked ? 1.0f : 1.6f);
        addChild(m_pSectorTimer, 0);
    }

    eng::Node* content = eng::Node::create();
    // The counter-rotation is fixed here, so turning the wheel after its sectors are built would
    // tilt the icons and amounts.
    content->setRotation(-wheelRotation);
    content->setPosition(0.7f * point.x, 0.65f * point.y);
    content->setScale(0.85f);
    addChild(content, 1);
    m_pAwardIcon = eng::Sprite::createWithSpriteFrameName("icon_hbdg2.png");
    if (m_pAwardIcon != nullptr) {
        m_pAwardIcon->setPosition(0.0f, 22.0f);
        content->addChild(m_pAwardIcon);
    }
    if (eng::Label* amount = eng::Label::createWithSystemFont("\xc3\x97" + std::to_string(count), "", 30)) {
        amount->setPosition(0.0f, -22.0f);
        GameHelper::updateTextLabelWithType(amount, TEXT_TYEP_BOLD);
        content->addChild(amount);
    }
    return true;
}

void AwardNode::onEnter() { eng::Node::onEnter(); }

void AwardNode::onExit() { eng::Node::onExit(); }

void AwardNode::turntableEndCallBack(int index) {
    if (index != m_nIndex || m_pAwardIcon == nullptr) {
        return;
    }
    m_pAwardIcon->runAction(eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, 1.2f),
                                                  eng::ScaleTo::create(kPulseSeconds, 1.0f), nullptr));
}
