/*
 * Maps between a frame in pixels and the design area the game works in. Frame size, requested
 * design size and policy are the inputs; updateDesignResolution derives the effective design size,
 * the two scales and the viewport from them. The point conversions rely on those results, so a
 * change to an input has to go through the setters. Until a policy is set, the design size follows
 * the frame at scale 1.
 */
#include "core/GLView.h"

#include <algorithm>

#include "base/Log.h"

namespace eng {

GLView* GLView::create(const std::string& viewName) { return createWithFrameSize(viewName, 960.0f, 640.0f); }

GLView* GLView::createWithFrameSize(const std::string& viewName, float width, float height) {
    auto* view = new GLView();
    if (!view->initWithFrameSize(viewName, width, height)) {
        ENG_LOG_ERROR("GLView::create: bad frame size %.0fx%.0f", static_cast<double>(width),
                      static_cast<double>(height));
        // The view is not in the autorelease pool yet, so it is deleted directly.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLView::initWithFrameSize(const std::string& viewName, float width, float height) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
    // the scales later divide by these values.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return false;
    }
    m_viewName = viewName;
    m_frameSize = Size(width, height);
    m_requestedDesignSize = m_frameSize;
    m_designSize = m_frameSize;
    m_viewPort = Rect(Vec2::ZERO, m_frameSize);
    return true;
}

void GLView::setFrameSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        ENG_LOG_ERROR("GLView::setFrameSize: bad size %.0fx%.0f", static_cast<double>(width),
                      static_cast<double>(height));
        return;
    }
    m_frameSize = Size(width, height);
    if (m_policy != ResolutionPolicy::UNKNOWN) {
        updateDesignResolution();
    } else {
        m_requestedDesignSize = m_frameSize;
        m_designSize = m_frameSize;
        m_viewPort = Rect(Vec2::ZERO, m_frameSize);
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.0f) || !(height > 0.0f) || policy == ResolutionPolicy::UNKNOWN) {
        ENG_LOG_ERROR("GLView::setDesignResolutionSize: bad size %.0fx%.0f or policy", static_cast<double>(width),
                      static_cast<double>(height));
        return;
    }
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Restarts from the requested size, so the result never depends on an earlier fixed-width or
    // fixed-height adjustment.
    m_designSize = m_requestedDesignSize;
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
    case ResolutionPolicy::NO_BORDER:
        // The larger scale covers the frame. A 480x480 design in a 960x640 frame gets scale 2 and
        // a 960x960 viewport at (0, -160), so its top and bottom are cut off.
        sx = sy = std::max(sx, sy);
        break;
    case ResolutionPolicy::SHOW_ALL:
        sx = sy = std::min(sx, sy);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        sy = sx;
        // The same 480x480 request in a 960x640 frame gives scale 2 and a design height of 640 / 2
        // = 320.
        m_designSize.height = m_frameSize.height / sx;
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        sx = sy;
        m_designSize.width = m_frameSize.width / sy;
        break;
    case ResolutionPolicy::EXACT_FIT:
    case ResolutionPolicy::UNKNOWN:
        break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    const float w = m_designSize.width * sx;
    const float h = m_designSize.height * sy;
    m_viewPort = Rect((m_frameSize.width - w) / 2.0f, (m_frameSize.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    }
    return m_designSize;
}

// Under NO_BORDER the cut is split evenly between both sides: a 480x480 design with 480x320
// visible has its origin at (0, 80). The other policies leave the whole design area inside the
// frame, so it is zero.
Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2((m_designSize.width - visible.width) / 2.0f, (m_designSize.height - visible.height) / 2.0f);
    }
    return Vec2::ZERO;
}

Vec2 GLView::frameToDesign(const Vec2& p) const {
    return Vec2((p.x - m_viewPort.origin.x) / m_scaleX, (m_frameSize.height - p.y - m_viewPort.origin.y) / m_scaleY);
}

Vec2 GLView::designToFrame(const Vec2& p) const {
    return Vec2(p.x * m_scaleX + m_viewPort.origin.x, m_frameSize.height - (p.y * m_scaleY + m_viewPort.origin.y));
}

// The y flip turns the design rectangle's top edge into the smaller frame y, hence the pairing of
// min x with max y. At scale 1 in a 640-high frame, (10, 20, 30, 40) becomes (10, 580, 30, 40).
Rect GLView::designToFrame(const Rect& r) const {
    const Vec2 topLeft = designToFrame(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 bottomRight = designToFrame(Vec2(r.getMaxX(), r.getMinY()));
    return Rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

}  // namespace eng
