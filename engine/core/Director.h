#pragma once
// The director runs the frame loop over the one running scene and owns the
// engine services (scheduler, action manager, event dispatcher, renderer).
//
// One frame (step), in this order:
//   1. input: the touch and key events queued since the last frame;
//   2. the scheduler: (a) the action manager steps every action, (b) the
//      per-frame updates, (c) the custom timers, (d) the main-thread
//      hand-over queue;
//   3. visit and draw the running scene, then the after-draw callbacks;
//   4. drain the autorelease pool.
// While the animation is stopped no frame runs at all.

#include <cstdint>
#include <vector>

#include "object/Mat4.h"
#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Size.h"
#include "object/Vec2.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class InputInjector;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MatrixStackType { MODELVIEW, PROJECTION };

class Director : public Ref {
public:
    // The director of the process, created on first use; the creating
    // thread becomes the main thread.
    static Director* getInstance();
    // Ends the scene, drops every service and the pool's objects (tests and
    // shutdown). The next getInstance starts afresh.
    static void destroyInstance();
    // The director if one exists, without creating it.
    static Director* peekInstance();

    // ----- view
    // Null until one is set. The view is retained.
    GLView* getOpenGLView() const { return m_glView.get(); }
    void setOpenGLView(GLView* view);
    // The design size (the frame size without a design resolution; 960x640
    // without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // ----- scene
    // Runs the first scene at once (it enters now); a second call replaces
    // the running scene at the start of the next draw.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene.get(); }

    // ----- timing
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    // The delta time of the frame running now (or of the last one).
    float getDeltaTime() const { return m_deltaTime; }
    double getTotalTime() const { return m_totalTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Asks the main loop to end after the current frame.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }

    // ----- deterministic stepping
    // Exactly one frame of dt seconds (nothing while stopped).
    void step(float dt);
    // One frame of the animation interval.
    void step() { step(static_cast<float>(m_animationInterval)); }
    // n frames of dt; dt < 0 uses the animation interval.
    void runFrames(int frames, float dt = -1.0f);
    // Frames of dt until at least `seconds` have passed; returns the count.
    int advance(double seconds, float dt = 1.0f / 60.0f);

    // ----- services
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    Renderer* getRenderer() const { return m_renderer.get(); }
    InputInjector* getInputInjector() const { return m_inputInjector.get(); }
    // The render library's texture cache; not owned. Null until one is set,
    // unless a factory is installed: then the first call makes it.
    TextureCache* getTextureCache() const;
    void setTextureCache(TextureCache* cache) { m_textureCache = cache; }
    // Makes (or finds) the texture cache on first use, for every director of
    // the process; the render library installs it. Null removes it.
    using TextureCacheFactory = TextureCache* (*)();
    static void setTextureCacheFactory(TextureCacheFactory factory);

    // ----- matrix stack (custom drawing)
    void pushMatrix(MatrixStackType type);
    void popMatrix(MatrixStackType type);
    void loadIdentityMatrix(MatrixStackType type);
    void loadMatrix(MatrixStackType type, const Mat4& mat);
    void multiplyMatrix(MatrixStackType type, const Mat4& mat);
    const Mat4& getMatrix(MatrixStackType type) const;

private:
    Director();
    ~Director() override;

    void drawScene();
    void endScenes();
    void setNextScene();
    std::vector<Mat4>& stack(MatrixStackType type);
    const std::vector<Mat4>& stack(MatrixStackType type) const;

    RefPtr<GLView> m_glView;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;

    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0.0f;
    double m_totalTime = 0.0;
    uint64_t m_totalFrames = 0;
    bool m_animating = true;
    bool m_endRequested = false;
    bool m_displayStats = false;

    RefPtr<Scheduler> m_scheduler;
    RefPtr<ActionManager> m_actionManager;
    RefPtr<EventDispatcher> m_eventDispatcher;
    RefPtr<Renderer> m_renderer;
    RefPtr<InputInjector> m_inputInjector;
    // Filled on first use by the factory, which may itself call
    // setTextureCache.
    mutable TextureCache* m_textureCache = nullptr;
    mutable bool m_makingTextureCache = false;

    std::vector<Mat4> m_modelViewStack;
    std::vector<Mat4> m_projectionStack;
};

}  // namespace eng
