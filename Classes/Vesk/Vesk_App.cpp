// Construction, start-up, screen changes and destruction of Vesk_App.

#include "Vesk/Vesk_App.h"

#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/I_Vesk_GameLogic.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Request.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "render/AudioEngine.h"
#include "platform/UserDefault.h"

float g_fMaxDesignedDimension = 1280.0f;

namespace {

// The logic tick: every 0.2 s, first after 0.1 s.
constexpr float kTickInterval = 0.2f;
constexpr float kTickFirstDelay = 0.1f;

// Takes the member pointer by reference, so the member itself is already null while the vector
// releases its objects.
template <class T>
void s_releaseQueue(eng::Vector<T*>*& queue) {
    eng::Vector<T*>* old = queue;
    queue = nullptr;  // whatever a released object's destructor calls sees no queue
    delete old;
}

}  // namespace

Vesk_App::Vesk_App()
    : m_vMsgQueue(new eng::Vector<Vesk_Message*>()),
      m_vNotifyListeners(new eng::Vector<Vesk_NotificationMessage_Response*>()),
      m_vNotifyQueue(new eng::Vector<Vesk_NotificationMessage_Request*>()) {
    // Every stream from the clock: the board's, the screens' and the game
    // state's (each apart, so that no user moves another's sequence).
    Vesk_Helper::rndSeed(0);
    Vesk_RandomStream::screens().seed(0);
    Vesk_RandomStream::gameState().seed(0);
    Vesk_Rand48Stream::gameState().seed(Vesk_Helper::time_now());
}

// The order matters. The tick goes first, so that run cannot be called once the queues are gone.
// The logic is deleted before the model is released, so its destructor can still reach the model
// through getModel, while getLogic already gives null.
Vesk_App::~Vesk_App() {
    sound_stop();
    effect_stop(0);
    m_tick.reset();
    s_releaseQueue(m_vNotifyQueue);
    s_releaseQueue(m_vNotifyListeners);
    s_releaseQueue(m_vMsgQueue);

    I_Vesk_GameLogic* logic = m_pLogic;
    m_pLogic = nullptr;
    delete logic;
    m_pModel = nullptr;
    Vesk_Mgr_DynamicView::release();
    eng::AudioEngine::end();
}

// Stored switches replace the defaults; a player who has never changed them starts with music and
// effects on.
bool Vesk_App::onInit() {
    auto* settings = eng::UserDefault::getInstance();
    m_bSoundOn = settings->getBoolForKey("sound", m_bSoundOn);
    m_bEffectOn = settings->getBoolForKey("effect", true);
    return true;
}

bool Vesk_App::setModel(Abs_Vesk_GameModel* model) {
    // Setting the current model again must change nothing, since adopting it a second time would
    // count one reference twice.
    if (model != m_pModel) {
        m_pModel = eng::RefPtr<Abs_Vesk_GameModel>::adopt(model);
    }
    return true;
}

// Read only while startWithLogic builds the scene, so it has to be set before that. Clearing the
// name clears the parameter too.
void Vesk_App::setFirstViewOverride(const std::string& name, const std::string& parameter) {
    m_sFirstViewOverride = name;
    m_sFirstViewOverrideParameter = name.empty() ? std::string() : parameter;
}

bool Vesk_App::startWithLogic(I_Vesk_GameLogic* logic) {
    if (logic != m_pLogic) {
        I_Vesk_GameLogic* old = m_pLogic;
        // The new logic is in place before the old one is deleted, so a destructor that asks for
        // getLogic never meets the object being destroyed.
        m_pLogic = logic;
        delete old;
    }
    // Without a model only the logic is installed and true comes back; calling again with the same
    // logic after setModel then builds the scene. Once the root layer exists, a call only swaps
    // the logic.
    if (m_pGameLayer != nullptr || m_pModel == nullptr || m_pLogic == nullptr) {
        return true;
    }

    auto* director = eng::Director::getInstance();
    auto* view = director->getOpenGLView();
    director->setDisplayStats(m_pModel->m_bDebug);
    // A configured rate of 0 falls back to 60, which gives an interval of 1/60 s instead of a
    // division by zero.
    const uint16_t fps = m_pModel->m_nFps != 0 ? m_pModel->m_nFps : Abs_Vesk_GameModel::kDefaultFps;
    director->setAnimationInterval(1.0 / static_cast<double>(fps));
    if (view != nullptr) {
        // With NO_BORDER the larger of the two axis scales applies, so the frame's longer side
        // spans the whole 1280 units. A 1920 x 1080 frame gets scale 1.5 and shows 1280 x 720
        // units.
        view->setDesignResolutionSize(g_fMaxDesignedDimension, g_fMaxDesignedDimension,
                                      eng::ResolutionPolicy::NO_BORDER);
    }

    Vesk_GameLayer* layer = Vesk_GameLayer::create();
    if (layer == nullptr) {
        return false;
    }
    m_pGameLayer = layer;
    eng::Scene* scene = m_pModel->m_bPhysicsWorld ? eng::Scene::createWithPhysics() : eng::Scene::create();
    if (scene == nullptr) {
        // Cleared again so that a later call does not take the start as done and can retry it.
        m_pGameLayer = nullptr;
        return false;
    }
    if (m_pModel->m_bPhysicsWorld) {
        m_pPhysicsWorld = scene->getPhysicsWorld();
    }
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    layer->setPosition(0.0f, 0.0f);
    scene->addChild(layer);
    scene->setAnchorPoint(eng::Vec2(0.0f, 0.0f));

    const eng::Size frame = view != nullptr ? view->getFrameSize() : eng::Size();
    // Done before the first view is added, because a view's init takes its content size from
    // m_csVisibleArea. The scene is passed explicitly since it is not running yet, and null would
    // mean the running one.
    onChangeScreenSize(static_cast<int>(frame.width), static_cast<int>(frame.height), frame.width > frame.height,
                       scene);

    // A logic may have no first view ("": the content stays empty).
    const bool overridden = !m_sFirstViewOverride.empty();
    const std::string firstView = overridden ? m_sFirstViewOverride : m_pLogic->getFristViewName();
    if (!firstView.empty()) {
        // An unregistered name is only logged; the root layer is still asked to open it.
        if (!Vesk_Mgr_DynamicView::isRegistered(firstView)) {
            ENG_LOG("first view [%s] is not registered", firstView.c_str());
        }
        layer->addContentView(firstView,
                              overridden ? m_sFirstViewOverrideParameter : m_pLogic->getFristViewParameters(), 0.0f);
    }

    sound_setVolume(m_pModel->m_fSoundVolume);
    effect_setVolume(m_pModel->m_fEffectVolume);

    director->runWithScene(scene);
    m_bRunning = true;
    eng::Scheduler* scheduler = director->getScheduler();
    scheduler->schedule(ENG_SCHEDULE_SELECTOR(Vesk_App::run), this, kTickInterval, eng::Scheduler::REPEAT_FOREVER,
                        kTickFirstDelay, false);
    m_tick = scheduler->scopedKey(ENG_SCHEDULE_SELECTOR(Vesk_App::run), this);
    return true;
}

// Before the root layer exists the request is dropped, not kept for later.
void Vesk_App::jumpView(const std::string& name, const std::string& parameter, float delay) {
    if (m_pGameLayer != nullptr) {
        m_pGameLayer->addView(name, parameter, delay);
    }
}

void Vesk_App::onPause() {
    sound_pause();
    effect_pause();
    if (m_pLogic != nullptr) {
        m_pLogic->onPause();
    }
}

void Vesk_App::onResume() {
    effect_resume();
    sound_resume();
    if (m_pLogic != nullptr) {
        m_pLogic->onResume();
    }
}

void Vesk_App::doExit() { eng::Director::getInstance()->end(); }
