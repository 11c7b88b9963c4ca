/*
 * Plays a timed picture show and then puts the hidden-level result in its own place. buildParts
 * creates the pictures and particles without positions, fitContent places and scales them for the
 * screen, and playEntrance takes the figure's fitted place as its landing point, so the fit has to
 * come first. Independently of these, the first onEnter starts one delayed action that ends in
 * openResult. The parameter goes from the constructor to the result unread.
 */
#include "Scenes/Map/HideDirectlyByAniLayer.h"

#include <algorithm>

#include "Scenes/Map/HideGameFinishLayer.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Director.h"
#include "core/MoveTo.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"

namespace {

// The hand-over covers the map in black.
constexpr int kDimAlpha = 255;

// The figure's scale, and the room it leaves above itself on a low screen.
constexpr float kFigureScale = 1.5f;
constexpr float kFigureMargin = 4.0f;

}  // namespace

HideDirectlyByAniLayer::HideDirectlyByAniLayer(const std::string& parameter)
    : PopupView(Rule().dim(kDimAlpha)), m_sParam(parameter) {}

void HideDirectlyByAniLayer::buildParts() {
    Vesk_App::getInstance()->effect_play(kSound, false);
    m_pBackground = eng::Sprite::create(kBackground);
    // The z-orders count up from the background: coins at +1, figure at +2, coins again at +3,
    // shade at +4, so one shower falls behind the figure and one in front of it. A part that fails
    // to load is skipped, and without the background the count starts at 0.
    int z = 0;
    if (m_pBackground != nullptr) {
        m_pBackground->ignoreAnchorPointForPosition(false);
        m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        addChild(m_pBackground);
        z = m_pBackground->getLocalZOrder();
    }
    m_pCoins1 = eng::ParticleSystemQuad::create(kCoins);
    if (m_pCoins1 != nullptr) {
        addChild(m_pCoins1, z + 1);
    }
    m_pFigure = eng::Sprite::createWithSpriteFrameName(kFigureFrame);
    if (m_pFigure != nullptr) {
        m_pFigure->ignoreAnchorPointForPosition(false);
        m_pFigure->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        addChild(m_pFigure, z + 2);
    }
    m_pCoins2 = eng::ParticleSystemQuad::create(kCoins);
    if (m_pCoins2 != nullptr) {
        addChild(m_pCoins2, z + 3);
    }
    m_pShade = eng::Sprite::createWithSpriteFrameName("panel_zzht2.png");
    if (m_pShade != nullptr) {
        m_pShade->ignoreAnchorPointForPosition(false);
        m_pShade->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        addChild(m_pShade, z + 4);
    }
}

float HideDirectlyByAniLayer::playEntrance() {
    if (m_pFigure != nullptr) {
        // It rises at the scale the layout gave it (1.5 where it fits) and
        // bounces in height by a fifteenth of it.
        const eng::Vec2 landing = m_pFigure->getPosition();
        // At the full scale of 1.5 the height goes to 1.6, then 1.4, then back to 1.5; at a fitted
        // 1.2 it goes to 1.28, 1.12 and 1.2. The width keeps its scale, and the anchor at the
        // bottom edge keeps the figure standing on the same spot.
        const float scale = m_pFigure->getScaleX();
        m_pFigure->setPositionY(-m_pFigure->getContentSize().height);
        m_pFigure->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, landing),
                                                   eng::ScaleTo::create(0.1f, scale, scale * 1.6f / kFigureScale),
                                                   eng::ScaleTo::create(0.1f, scale, scale * 1.4f / kFigureScale),
                                                   eng::ScaleTo::create(0.1f, scale, scale), nullptr));
    }
    return 0.0f;
}

void HideDirectlyByAniLayer::openResult() {
    if (eng::Node* parent = getParent()) {
        if (HideGameFinishLayer* result = HideGameFinishLayer::createMe(m_sParam)) {
            parent->addChild(result, getLocalZOrder());
        }
    }
    // Comes last because the removal may destroy this view; the parent, the z-order and the
    // parameter have all been used by then.
    removeFromParent();
}

HideDirectlyByAniLayer::~HideDirectlyByAniLayer() { PopupFrame::dropContent(m_pFigure); }

void HideDirectlyByAniLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    // The hand-over starts when the view first shows (its opener adds it in
    // the frame it is built): a pending action would keep a view made by
    // name and dropped unshown alive.
    if (!m_bTimelineStarted) {
        // Set for good, so that a view taken off the stage and shown again does not queue a second
        // result.
        m_bTimelineStarted = true;
        runAction(eng::Sequence::create(eng::DelayTime::create(kSeconds),
                                        eng::CallFuncN::create([this](eng::Node*) { openResult(); }), nullptr));
    }
    Vesk_App::getInstance()->sound_pause();
}

void HideDirectlyByAniLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    eng::Director::getInstance()->getTextureCache()->removeTextureForKey(kBackground);
}

void HideDirectlyByAniLayer::doQuitEvent() {}

void HideDirectlyByAniLayer::fitContent(float width, float height) {
    if (m_pBackground != nullptr) {
        m_pBackground->setPosition(width / 2.0f, height);
        // Only the height is stretched: an 800 high picture on a 1000 high screen gets 1.25, while
        // the width stays as drawn. A picture without height keeps scale 1 instead of dividing by
        // zero.
        const float h = m_pBackground->getContentSize().height;
        m_pBackground->setScaleX(1.0f);
        m_pBackground->setScaleY(h > 0.0f ? height / h : 1.0f);
    }
    if (m_pShade != nullptr) {
        const float h = m_pShade->getContentSize().height;
        // Turned by a quarter, the shade's own height runs along the screen's width, hence width /
        // h: a 200 high strip on a 640 wide screen is scaled by 3.2.
        m_pShade->setRotation(90.0f);
        m_pShade->setScaleX(0.5f);
        m_pShade->setScaleY(h > 0.0f ? width / h : 1.0f);
        m_pShade->setPosition(width / 2.0f, height);
    }
    if (m_pFigure != nullptr) {
        // A size change during the entrance cuts it short; otherwise the running move would carry
        // the figure on to the landing point of the old size.
        m_pFigure->stopAllActions();
        m_pFigure->setPosition(width / 2.0f, 0.0f);
        // 1.5, or as much as the screen's height holds.
        const float figureHeight = m_pFigure->getContentSize().height;
        // For a 400 high figure, a 604 high screen still allows (604 - 4) / 400 = 1.5, while a 504
        // high one gives 1.25.
        m_pFigure->setScale(figureHeight > 0.0f ? std::min(kFigureScale, (height - kFigureMargin) / figureHeight)
                                                : kFigureScale);
    }
    for (eng::ParticleSystemQuad* coins : {m_pCoins1, m_pCoins2}) {
        if (coins != nullptr) {
            coins->setPosition(width / 2.0f, height + 100.0f);
        }
    }
}
