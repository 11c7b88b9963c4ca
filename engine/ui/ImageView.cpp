/*
 * Shows one picture through a TextureRenderer that is not a child node, so draw has to visit it
 * explicitly. Loading, flipping and resizing all end in layoutRenderer, which passes the widget's
 * current state to the picture.
 */
#include "ui/ImageView.h"

#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

ImageView::ImageView() = default;

ImageView* ImageView::create() {
    return finishCreate(new ImageView(), [](ImageView* v) { return v->init(); });
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return finishCreate(new ImageView(), [&](ImageView* v) {
        if (!v->init()) return false;
        v->loadTexture(name, type);
        return true;
    });
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    m_renderer.load(name, type);
    // The size is updated first because the layout reads it. The explicit layout call makes sure
    // the new picture is fitted even when the size stays the same.
    updateContentSizeWithRenderer();
    layoutRenderer();
}

void ImageView::setFlippedX(bool flipped) {
    Widget::setFlippedX(flipped);
    layoutRenderer();
}

void ImageView::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    layoutRenderer();
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderer();
}

void ImageView::layoutRenderer() {
    // The second argument asks for stretching, which applies only when the size does not follow
    // the picture.
    m_renderer.layout(getContentSize(), !isIgnoreContentAdaptWithSize(), isFlippedX(), isFlippedY());
}

void ImageView::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    visitRenderer(m_renderer.getNode(), renderer, transform, flags);
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
