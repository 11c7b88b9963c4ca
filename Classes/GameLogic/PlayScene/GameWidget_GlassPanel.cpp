/*
 * Assembles a decorated panel from sprite frames and can fade two animated bands in and out over
 * it. The laces, bars and body sit in an inner layout of fixed design size, while the side strips
 * and the bands are direct children of the panel and are placed again by updateAniPos() whenever
 * its size changes. createGlassPanel() builds the fixed parts once; the bands are made the first
 * time showHeroModeAni() shows them. Parts that come in pairs are used only when both could be
 * created.
 */
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"

#include "core/FadeIn.h"
#include "core/FadeOut.h"
#include "core/Hide.h"
#include "core/Sequence.h"
#include "core/Show.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Sprite.h"
#include "ui/LayoutParameter.h"

namespace {

// Both bands, or neither.
template <class F>
void eachBand(eng::Armature* top, eng::Armature* bottom, F&& f) {
    if (top != nullptr && bottom != nullptr) {
        f(top);
        f(bottom);
    }
}

}  // namespace

// Plain create() gives an empty layout; the decoration comes from configPanel(), which runs here
// after a successful init. A failed creation returns null.
GameWidget_GlassPanel* GameWidget_GlassPanel::createGlassPanel() {
    GameWidget_GlassPanel* panel = create();
    if (panel != nullptr) {
        panel->setEnabled(false);
        panel->configPanel();
    }
    return panel;
}

GameWidget_GlassPanel::~GameWidget_GlassPanel() = default;

bool GameWidget_GlassPanel::init() { return eng::ui::Layout::init(); }

// Adds its parts without removing earlier ones, so a second call on the same panel would double
// them.
void GameWidget_GlassPanel::configPanel() {
    const eng::Size design(kDesignWidth, kDesignHeight);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // This already reaches updateAniPos() through the override, before the strips exist; the null
    // checks there let it pass.
    setContentSize(design);
    setClippingEnabled(true);
    setLayoutType(eng::ui::LayoutType::RELATIVE);

    m_pInner = eng::ui::Layout::create();
    m_pInner->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pInner->setContentSize(design);
    m_pInner->setPosition(eng::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    // The panel uses relative layout, so this parameter keeps the inner layout centred when the
    // panel is resized. Its own size stays at the design size, and clipping cuts what sticks out.
    auto* centred = eng::ui::RelativeLayoutParameter::create();
    centred->setAlign(eng::ui::RelativeAlign::CENTER_IN_PARENT);
    m_pInner->setLayoutParameter(centred);
    addChild(m_pInner);

    const float midX = kDesignWidth / 2;
    m_pTopLace = eng::Sprite::createWithSpriteFrameName(kLaceFrame);
    if (m_pTopLace != nullptr) {
        // Both edges use the same frame; half a turn makes it face the other way at the top.
        m_pTopLace->setRotation(-180.0f);
        // Positions refer to the sprite's centre, so half its height below the top edge makes it
        // end flush with that edge. The bottom lace mirrors this.
        m_pTopLace->setPosition(eng::Vec2(midX, kDesignHeight - m_pTopLace->getContentSize().height / 2));
        m_pInner->addChild(m_pTopLace, 1);
    }
    m_pBottomLace = eng::Sprite::createWithSpriteFrameName(kLaceFrame);
    if (m_pBottomLace != nullptr) {
        m_pBottomLace->setPosition(eng::Vec2(midX, m_pBottomLace->getContentSize().height / 2));
        m_pInner->addChild(m_pBottomLace, 1);
    }

    eng::Sprite* topBar = eng::Sprite::createWithSpriteFrameName(kBarFrame);
    eng::Sprite* bottomBar = eng::Sprite::createWithSpriteFrameName(kBarFrame);
    if (topBar != nullptr && bottomBar != nullptr) {
        topBar->setPosition(eng::Vec2(midX, kTopBarY));
        bottomBar->setPosition(eng::Vec2(midX, kBottomBarY));
        for (eng::Sprite* bar : {topBar, bottomBar}) {
            // Stretches the width alone: a frame half as wide as the design gets a scale of 2 and
            // keeps its height.
            bar->setScaleX(kDesignWidth / bar->getContentSize().width);
            m_pInner->addChild(bar, 1);
        }
    }

    if (eng::Sprite* body = eng::Sprite::createWithSpriteFrameName(kBodyFrame)) {
        body->setPosition(eng::Vec2(m_pInner->getContentSize().width / 2, m_pInner->getContentSize().height / 2));
        body->setScaleX(kDesignWidth / body->getContentSize().width);
        body->setScaleY(kBodyHeight / body->getContentSize().height);
        // Z-order 0 puts the body behind the laces and bars, which are at 1.
        m_pInner->addChild(body, 0);
    }

    eng::Sprite* left = eng::Sprite::createWithSpriteFrameName(kStripFrame);
    eng::Sprite* right = eng::Sprite::createWithSpriteFrameName(kStripFrame);
    if (left != nullptr && right != nullptr) {
        m_pLeftStrip = left;
        m_pRightStrip = right;
        // The strips go on the panel itself, not on the inner layout, so that they can follow its
        // real side edges.
        addChild(m_pLeftStrip, 1);
        addChild(m_pRightStrip, 1);
    }
    // The strips missed the call made by setContentSize() above, so they are placed now.
    updateAniPos();
}

void GameWidget_GlassPanel::hideTopLace(bool hide) {
    if (m_pTopLace != nullptr) {
        m_pTopLace->setVisible(!hide);
    }
}

void GameWidget_GlassPanel::hideBottomLace(bool hide) {
    if (m_pBottomLace != nullptr) {
        m_pBottomLace->setVisible(!hide);
    }
}

void GameWidget_GlassPanel::setContentSize(const eng::Size& size) {
    // The base must store the size first, because updateAniPos() reads it back through
    // getContentSize().
    eng::ui::Layout::setContentSize(size);
    updateAniPos();
}

void GameWidget_GlassPanel::updateAniPos() {
    const eng::Size size = getContentSize();
    if (m_pTopBand != nullptr && m_pBottomBand != nullptr) {
        m_pTopBand->setScaleX(size.width / kBandWidth);
        m_pTopBand->setPosition(eng::Vec2(size.width / 2, kTopBarY));
        // The negative scale mirrors the lower band left to right. On a panel twice kBandWidth
        // wide the bands get 2 and -2. Their heights on the panel are fixed and do not follow its
        // size.
        m_pBottomBand->setScaleX(-size.width / kBandWidth);
        m_pBottomBand->setPosition(eng::Vec2(size.width / 2, kBottomBarY));
    }
    if (m_pLeftStrip != nullptr && m_pRightStrip != nullptr) {
        // One factor serves both strips, since they are made from the same frame.
        const float scaleY = kStripHeight / m_pLeftStrip->getContentSize().height;
        m_pLeftStrip->setPosition(eng::Vec2(0.0f, size.height / 2));
        m_pRightStrip->setPosition(eng::Vec2(size.width, size.height / 2));
        m_pLeftStrip->setScaleY(scaleY);
        m_pRightStrip->setScaleY(scaleY);
    }
}

void GameWidget_GlassPanel::showHeroModeAni(bool show, float seconds) {
    if (!show) {
        eachBand(m_pTopBand, m_pBottomBand, [seconds](eng::Armature* band) {
            // Hide follows the fade, so a faded band is no longer drawn. The bands stay attached
            // and are reused by the next show; if none were ever made, hiding does nothing.
            band->runAction(eng::Sequence::create(eng::FadeOut::create(seconds), eng::Hide::create(), nullptr));
        });
        return;
    }
    if (m_pTopBand == nullptr || m_pBottomBand == nullptr) {
        m_pTopBand = eng::Armature::create(kBandArmature);
        m_pBottomBand = eng::Armature::create(kBandArmature);
        for (eng::Armature* band : {m_pTopBand, m_pBottomBand}) {
            if (band != nullptr) {
                addChild(band, 2);
            }
        }
    }
    // Bands created just now have no scale or position yet, and this sets both before they appear.
    updateAniPos();
    eachBand(m_pTopBand, m_pBottomBand, [seconds](eng::Armature* band) {
        band->getAnimation()->playWithIndex(0);
        // Starting from zero keeps the band from flashing at full opacity when Show makes it
        // visible, before the fade begins.
        band->setOpacity(0);
        band->runAction(eng::Sequence::create(eng::Show::create(), eng::FadeIn::create(seconds), nullptr));
    });
}
