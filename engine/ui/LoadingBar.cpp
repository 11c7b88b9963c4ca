/*
 * Shows a picture cut to a percentage of the bar's width. The picture keeps its full layout size
 * and a clip rectangle hides the rest, so changing the percentage or direction only stores a value
 * that the next draw reads. Loading a picture or resizing the bar updates the layout instead.
 */
#include "ui/LoadingBar.h"

#include <algorithm>

#include "ui/ClipCommands.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

LoadingBar::LoadingBar() = default;

LoadingBar* LoadingBar::create() {
    return finishCreate(new LoadingBar(), [](LoadingBar* b) { return b->init(); });
}

LoadingBar* LoadingBar::create(const std::string& name, float percent, TextureResType type) {
    return finishCreate(new LoadingBar(), [&](LoadingBar* b) {
        if (!b->init()) return false;
        b->loadTexture(name, type);
        b->setPercent(percent);
        return true;
    });
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    m_renderer.load(name, type);
    updateContentSizeWithRenderer();
}

void LoadingBar::setPercent(float percent) { m_percent = std::clamp(percent, 0.0f, 100.0f); }

// The width is the bar's share for the percentage. A bar 200 wide at 25 percent gives width 50,
// starting at x 0 for LEFT and at 150 for RIGHT.
Rect LoadingBar::getFilledRect() const {
    const Size& size = getContentSize();
    const float width = size.width * m_percent / 100.0f;
    const float x = m_direction == Direction::LEFT ? 0.0f : size.width - width;
    return Rect(x, 0.0f, width, size.height);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    m_renderer.layout(getContentSize(), !isIgnoreContentAdaptWithSize(), false, false);
}

void LoadingBar::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // At zero percent the picture and its clip commands are skipped, while the base draw below
    // still runs.
    if (m_renderer.isLoaded() && m_percent > 0.0f && renderer) {
        m_renderer.layout(getContentSize(), !isIgnoreContentAdaptWithSize(), false, false);
        // The picture must be visited between begin and end for the clip to apply to it. The
        // filled part is in the bar's own space, so it goes through the draw transform first.
        ClipCommands::begin(renderer, transform.transformRect(getFilledRect()), getGlobalZOrder());
        visitRenderer(m_renderer.getNode(), renderer, transform, flags);
        ClipCommands::end(renderer, getGlobalZOrder());
    }
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
