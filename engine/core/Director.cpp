#include "core/Director.h"

#include <cmath>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/ActionManager.h"
#include "core/EventDispatcher.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "object/PoolManager.h"
#include "core/Renderer.h"
#include "core/Scene.h"
#include "core/Scheduler.h"

namespace eng {

namespace {

Director* s_director = nullptr;
Director::TextureCacheFactory s_textureCacheFactory = nullptr;

template <class T>
T* keep(T* object) {
    object->retain();
    return object;
}

}  // namespace

Director* Director::getInstance() {
    if (!s_director) {
        s_director = new Director();
    }
    return s_director;
}

Director* Director::peekInstance() { return s_director; }

void Director::destroyInstance() {
    if (!s_director) {
        return;
    }
    Director* director = s_director;
    // The tree goes while the director is still whole, so that exit and
    // cleanup code may use it.
    director->endScenes();
    PoolManager::getInstance()->drain();
    s_director = nullptr;
    director->release();
    PoolManager::getInstance()->drain();
}

Director::Director() {
    MainThreadQueue::instance().setMainThread();
    m_scheduler = keep(Scheduler::create());
    m_actionManager = keep(ActionManager::create());
    m_eventDispatcher = keep(EventDispatcher::create());
    m_renderer = keep(Renderer::create());
    m_inputInjector = keep(InputInjector::create());
    ActionManager* actions = m_actionManager;
    m_scheduler->scheduleUpdateCallback([actions](float dt) { actions->update(dt); }, actions,
                                        Scheduler::PRIORITY_SYSTEM, false);
    m_modelViewStack.emplace_back();
    m_projectionStack.emplace_back();
}

Director::~Director() {
    endScenes();
    m_scheduler->unscheduleUpdate(m_actionManager);
    m_inputInjector->release();
    m_renderer->release();
    m_eventDispatcher->release();
    m_actionManager->release();
    m_scheduler->release();
    if (m_glView) {
        m_glView->end();
        m_glView->release();
    }
}

void Director::endScenes() {
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_runningScene) {
        Scene* scene = m_runningScene;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        m_runningScene = nullptr;
        scene->release();
    }
}

// ----- view

void Director::setOpenGLView(GLView* view) {
    if (view == m_glView) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (m_glView) {
        m_glView->release();
    }
    m_glView = view;
    m_renderer->setGLView(view);
}

Size Director::getWinSize() const { return m_glView ? m_glView->getDesignResolutionSize() : Size(960.0f, 640.0f); }

Size Director::getVisibleSize() const { return m_glView ? m_glView->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return m_glView ? m_glView->getVisibleOrigin() : Vec2::ZERO; }

// ----- services

void Director::setTextureCacheFactory(TextureCacheFactory factory) { s_textureCacheFactory = factory; }

TextureCache* Director::getTextureCache() const {
    // The factory may ask for the cache again while it makes it: that call
    // answers what is set so far.
    if (!m_textureCache && s_textureCacheFactory && !m_makingTextureCache) {
        m_makingTextureCache = true;
        TextureCache* made = s_textureCacheFactory();
        m_makingTextureCache = false;
        if (!m_textureCache) {
            m_textureCache = made;
        }
        if (!m_textureCache) {
            ENG_LOG("Director: the texture cache factory made no cache");
        }
    }
    return m_textureCache;
}

// ----- scene

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_LOG("assert: runWithScene with a null scene");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOG("assert: replaceScene with a null scene");
        return;
    }
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    if (m_nextScene) {
        m_nextScene->release();
    }
    m_nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    if (next == m_runningScene) {
        next->release();
        return;
    }
    if (Scene* old = m_runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        m_runningScene = nullptr;
        old->release();
    }
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// ----- timing

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        ENG_LOG("assert: bad animation interval %f", seconds);
        return;
    }
    m_animationInterval = seconds;
}

// ----- stepping

void Director::step(float dt) {
    if (!m_animating) {
        return;
    }
    if (!(dt >= 0.0f)) {
        dt = 0.0f;
    }
    retain();
    m_deltaTime = dt;
    m_totalTime += static_cast<double>(dt);
    ++m_totalFrames;
    Clock::onFrame(static_cast<double>(dt));

    m_inputInjector->flushQueued();
    m_scheduler->update(dt);
    drawScene();
    PoolManager::getInstance()->drain();
    release();
}

void Director::drawScene() {
    if (m_nextScene) {
        setNextScene();
    }
    m_modelViewStack.assign(1, Mat4());
    if (m_runningScene) {
        m_runningScene->visit(m_renderer, Mat4::IDENTITY, 0);
    }
    m_renderer->render();
}

void Director::runFrames(int frames, float dt) {
    if (dt < 0.0f) {
        dt = static_cast<float>(m_animationInterval);
    }
    for (int i = 0; i < frames; ++i) {
        step(dt);
    }
}

int Director::advance(double seconds, float dt) {
    if (!(dt > 0.0f)) {
        ENG_LOG("assert: advance needs a positive frame time");
        return 0;
    }
    int frames = 0;
    double passed = 0.0;
    while (passed + 1e-9 < seconds) {
        step(dt);
        passed += static_cast<double>(dt);
        ++frames;
    }
    return frames;
}

// ----- matrix stack

std::vector<Mat4>& Director::stack(MatrixStackType type) {
    return type == MatrixStackType::MODELVIEW ? m_modelViewStack : m_projectionStack;
}

const std::vector<Mat4>& Director::stack(MatrixStackType type) const {
    return type == MatrixStackType::MODELVIEW ? m_modelViewStack : m_projectionStack;
}

void Director::pushMatrix(MatrixStackType type) {
    auto& s = stack(type);
    s.push_back(s.back());
}

void Director::popMatrix(MatrixStackType type) {
    auto& s = stack(type);
    if (s.size() <= 1) {
        ENG_LOG("assert: popMatrix on an empty stack");
        return;
    }
    s.pop_back();
}

void Director::loadIdentityMatrix(MatrixStackType type) { stack(type).back().setIdentity(); }

void Director::loadMatrix(MatrixStackType type, const Mat4& mat) { stack(type).back() = mat; }

void Director::multiplyMatrix(MatrixStackType type, const Mat4& mat) { stack(type).back() *= mat; }

const Mat4& Director::getMatrix(MatrixStackType type) const { return stack(type).back(); }

}  // namespace eng
