#pragma once
// The view the game draws into: its frame size in pixels, the design
// resolution and its policy, the visible part of the design area, and the
// scissor state. This base is the headless view; a windowed backend
// subclasses it.

#include <string>

#include "object/Rect.h"
#include "object/Ref.h"
#include "object/Size.h"
#include "object/Vec2.h"

namespace eng {

enum class ResolutionPolicy {
    // Stretches the design area to the frame (scales differ).
    EXACT_FIT,
    // Fills the frame keeping the aspect; the overflow is cut off.
    NO_BORDER,
    // Shows the whole design area keeping the aspect; bars fill the rest.
    SHOW_ALL,
    // Keeps the design height; the design width follows the frame.
    FIXED_HEIGHT,
    // Keeps the design width; the design height follows the frame.
    FIXED_WIDTH,
    UNKNOWN,
};

class GLView : public Ref {
public:
    // A headless view with a 960x640 frame.
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, float width, float height);

    const std::string& getViewName() const { return m_viewName; }

    const Size& getFrameSize() const { return m_frameSize; }
    virtual void setFrameSize(float width, float height);

    // The fixed-width and fixed-height policies adjust the other dimension
    // of the design size to the frame's aspect.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // The part of the design area the frame shows, and its lower-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lands in the frame (pixels, y up).
    const Rect& getViewPortRect() const { return m_viewPort; }

    // Frame pixels (origin top-left, y down, as screens report touches) to
    // design points (origin bottom-left, y up), and back.
    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;
    // A design rectangle in frame pixels: its origin is the top-left corner
    // (y down), as a screenshot shows it.
    Rect designToFrame(const Rect& designRect) const;

    // Scissor in design points.
    bool isScissorEnabled() const { return m_scissorEnabled; }
    void setScissorEnabled(bool enabled) { m_scissorEnabled = enabled; }
    void enableScissor() { m_scissorEnabled = true; }
    void disableScissor() { m_scissorEnabled = false; }
    void setScissorInPoints(float x, float y, float w, float h) { m_scissorRect.setRect(x, y, w, h); }
    Rect getScissorRect() const { return m_scissorRect; }

    // Backend hooks; the headless view has no window.
    virtual bool isOpenGLReady() const { return true; }
    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual bool windowShouldClose() const { return false; }
    virtual void end() {}
    virtual bool isHeadless() const { return true; }

protected:
    GLView() = default;
    bool initWithFrameSize(const std::string& viewName, float width, float height);

private:
    void updateDesignResolution();

    std::string m_viewName;
    Size m_frameSize;
    Size m_requestedDesignSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Rect m_viewPort;
    bool m_scissorEnabled = false;
    Rect m_scissorRect;
};

}  // namespace eng
