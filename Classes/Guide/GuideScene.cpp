// The overlay's life cycle: creation, the layers, entering and leaving the
// scene (the touch listener and the three notification handlers), and the
// size change.

#include "Guide/GuideScene.h"

#include "GameData/GameData.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Layer.h"
#include "core/LayerColor.h"
#include "render/ClippingNode.h"

namespace {

// Stencil pixels with an alpha at or below this do not count as hole, so the nearly transparent
// parts of a hole picture stay dimmed.
constexpr float kStencilAlphaThreshold = 0.05f;
constexpr float kRebuildDelay = 0.05f;

}  // namespace

GuideScene* GuideScene::s_pInstance = nullptr;

GuideScene* GuideScene::getInstance() { return s_pInstance; }

GuideScene* GuideScene::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<GuideScene>(kViewType, parameter);
}

GuideScene::GuideScene(const std::string& /*parameter*/) {}

// Clears the shared pointer only while it still names this object, so an overlay that has taken
// its place stays reachable.
GuideScene::~GuideScene() {
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

bool GuideScene::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    s_pInstance = this;
    m_nGuideId = 1;
    m_nStepIndex = 1;
    m_bTouchEnable = false;
    m_bHoleTouch = true;
    // A working copy of the finished guides that isHaveId searches. It must follow the saved
    // state, so overWriteData loads it again when the saved progress is replaced.
    m_vGuideIndex = GameData::getInstance()->getGuideIndex();

    // Bottom to top: the dimming, shown everywhere but where a hole sprite
    // of the stencil is, then the layer of frames, panels and images.
    m_pShade = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255));
    // The stencil is not added as a child here, so the overlay holds its own reference to it. The
    // other three are plain pointers that live as long as the node tree holds them.
    m_pStencil.reset(eng::Layer::create());
    m_pClip = eng::ClippingNode::create(m_pStencil.get());
    m_pTop = eng::Layer::create();
    if (m_pShade == nullptr || m_pStencil == nullptr || m_pClip == nullptr || m_pTop == nullptr) {
        return false;
    }
    m_pClip->setInverted(true);
    m_pClip->setAlphaThreshold(kStencilAlphaThreshold);
    addChild(m_pClip);
    m_pClip->addChild(m_pShade);
    addChild(m_pTop);
    updatePos();

    initXml();
    return true;
}

void GuideScene::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // With swallowing on, the result of onTouchBegan is the whole filter: true keeps the touch
    // from the screen below, false lets it through.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_pTouchListener = listener;

    Vesk_App* app = Vesk_App::getInstance();
    using Handler = void (GuideScene::*)(const std::string&);
    // changeStepGuide is also the name of a static method without arguments. The inner cast picks
    // the overload that takes the text payload, the outer one turns it into the general handler
    // type. The other two handlers are not overloaded and need only the outer cast.
    app->addNotifyListener("notify_guide_step_change", this,
                           static_cast<Vesk_NotifyHandler>(static_cast<Handler>(&GuideScene::changeStepGuide)));
    app->addNotifyListener("notify_guide_hide", this, static_cast<Vesk_NotifyHandler>(&GuideScene::hideGuide));
    app->addNotifyListener("notify_get_overwrite_checkpoint", this,
                           static_cast<Vesk_NotifyHandler>(&GuideScene::overWriteData));
}

void GuideScene::onExit() {
    if (m_pTouchListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener = nullptr;
    }
    // The base removes the notification handlers.
    Abs_Vesk_UI_View::onExit();
}

void GuideScene::update(float /*dt*/) {}

void GuideScene::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    updatePos();
    // Also true during the wait for a rebuild. A second size change then only updates the layers,
    // and the pending rebuild reads the newest size when it runs.
    if (!isVisible()) {
        return;
    }
    // Taking the step off leaves the guide id, the step number and the running flag alone; the
    // rebuild finds the step again from these.
    removeGuide();
    scheduleOnce([this](float) { showStepOrEnd(); }, kRebuildDelay, "guide_rebuild");
}

// Showing, advancing, hiding and ending a guide call this first. Otherwise a late rebuild could
// bring back a hidden step or build the current one a second time.
void GuideScene::cancelRebuild() { unschedule("guide_rebuild"); }
