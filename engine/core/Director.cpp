/*
 * Steps the engine frame by frame and switches scenes between an old and a new one. step feeds
 * input, runs the scheduler, draws and drains the pool; runFrames and advance just repeat it. A
 * replacement scene waits in m_nextScene until drawScene swaps it in, so running code does not
 * lose its scene halfway through an update. Teardown runs from the scenes to the services to the
 * view, and the scene must go first because its exit code may still use the others.
 */
#include "core/Director.h"

#include <cmath>
#include <utility>

#include "base/Check.h"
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

// Holds the reference made by new until destroyInstance releases it.
Director* s_director = nullptr;
Director::TextureCacheFactory s_textureCacheFactory = nullptr;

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
    // Pooled leftovers of the scene go now, while getInstance still answers this director instead
    // of making a new one.
    PoolManager::getInstance()->drain();
    s_director = nullptr;
    director->release();
    // Catches what was put in the pool while the director was being released.
    PoolManager::getInstance()->drain();
}

Director::Director() {
    MainThreadQueue::instance().setMainThread();
    m_scheduler.reset(Scheduler::create());
    m_actionManager.reset(ActionManager::create());
    m_eventDispatcher.reset(EventDispatcher::create());
    m_renderer.reset(Renderer::create());
    m_inputInjector.reset(InputInjector::create());
    ActionManager* actions = m_actionManager.get();
    // The callback captures a plain pointer, which is also the key for unscheduling it. The
    // destructor therefore unschedules it before dropping the action manager.
    m_scheduler->scheduleUpdateCallback([actions](float dt) { actions->update(dt); }, actions,
                                        Scheduler::PRIORITY_SYSTEM, false);
    // Each stack starts with one matrix and popMatrix refuses to remove the last, so back() always
    // has an element to answer.
    m_modelViewStack.emplace_back();
    m_projectionStack.emplace_back();
}

Director::~Director() {
    endScenes();
    m_scheduler->unscheduleUpdate(m_actionManager.get());
    // The services go in this order, then the view.
    m_inputInjector = nullptr;
    m_renderer = nullptr;
    m_eventDispatcher = nullptr;
    m_actionManager = nullptr;
    m_scheduler = nullptr;
    if (m_glView) {
        m_glView->end();
        m_glView = nullptr;
    }
}

void Director::endScenes() {
    // A scene still waiting is dropped first and does not get to enter.
    m_nextScene = nullptr;
    if (m_runningScene) {
        Scene* scene = m_runningScene.get();
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        // Cleanup runs even for a scene that is not running, while the exit calls above need one
        // that is.
        scene->cleanup();
        m_runningScene = nullptr;
    }
}

// ----- view

void Director::setOpenGLView(GLView* view) {
    if (view == m_glView) {
        return;
    }
    m_glView.reset(view);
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
        // A cache the factory installed through setTextureCache wins over the one it returned. If
        // neither exists, the next call tries the factory again.
        if (!m_textureCache) {
            m_textureCache = made;
        }
        if (!m_textureCache) {
            ENG_LOG_ERROR("Director: the texture cache factory made no cache");
        }
    }
    return m_textureCache;
}

// ----- scene

void Director::runWithScene(Scene* scene) {
    if (!ENG_CHECK(scene != nullptr, "runWithScene with a null scene")) {
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    // Set before the enter calls, so code in them already finds this scene through
    // getRunningScene.
    m_runningScene.reset(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!ENG_CHECK(scene != nullptr, "replaceScene with a null scene")) {
        return;
    }
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    // A second replace before the next draw overwrites the first, whose scene then does not enter.
    m_nextScene.reset(scene);
}

void Director::setNextScene() {
    // Moved out first, so that a replaceScene made by the exit or enter calls below is kept for
    // the next draw.
    RefPtr<Scene> next = std::move(m_nextScene);
    // Replacing the running scene with itself does nothing: it neither exits nor enters again.
    if (next == m_runningScene) {
        return;
    }
    if (Scene* old = m_runningScene.get()) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        m_runningScene = nullptr;
    }
    m_runningScene = std::move(next);
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
}

// ----- timing

void Director::setAnimationInterval(double seconds) {
    if (!ENG_CHECK(seconds > 0.0 && std::isfinite(seconds), "bad animation interval %f", seconds)) {
        return;
    }
    m_animationInterval = seconds;
}

// ----- stepping

void Director::step(float dt) {
    if (!m_animating) {
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(dt >= 0.0f)) {
        dt = 0.0f;
    }
    const RefPtr<Director> alive(this);  // a frame may destroy the director's last other hold
    m_deltaTime = dt;
    m_totalTime += static_cast<double>(dt);
    ++m_totalFrames;
    Clock::onFrame(static_cast<double>(dt));

    m_inputInjector->flushQueued();
    m_scheduler->update(dt);
    drawScene();
    PoolManager::getInstance()->drain();
}

void Director::drawScene() {
    // This comes after the scheduler, so a scene requested by input or an update enters and is
    // drawn in the same frame.
    if (m_nextScene) {
        setNextScene();
    }
    // Drops matrices that the last frame pushed without popping. The projection stack keeps its
    // contents between frames.
    m_modelViewStack.assign(1, Mat4());
    if (m_runningScene) {
        m_runningScene->visit(m_renderer.get(), Mat4::IDENTITY, 0);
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
    if (!ENG_CHECK(dt > 0.0f, "advance needs a positive frame time")) {
        return 0;
    }
    int frames = 0;
    double passed = 0.0;
    // Time is counted by dt, so 1 second in frames of 0.3 takes 4 frames and passes 1.2. The small
    // margin avoids an extra frame when the sum lands just under the goal. The loop also ends
    // while the animation is stopped, as passed grows regardless of what step does.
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
    // The new top is a copy of the old one, so later multiplications build on it and popMatrix
    // brings back the earlier state.
    s.push_back(s.back());
}

void Director::popMatrix(MatrixStackType type) {
    auto& s = stack(type);
    if (!ENG_CHECK(s.size() > 1, "popMatrix on an empty stack")) {
        return;
    }
    s.pop_back();
}

void Director::loadIdentityMatrix(MatrixStackType type) { stack(type).back().setIdentity(); }

void Director::loadMatrix(MatrixStackType type, const Mat4& mat) { stack(type).back() = mat; }

void Director::multiplyMatrix(MatrixStackType type, const Mat4& mat) { stack(type).back() *= mat; }

const Mat4& Director::getMatrix(MatrixStackType type) const { return stack(type).back(); }

}  // namespace eng
