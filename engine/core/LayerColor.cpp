/*
 * Gives a layer a fill colour and a size, and queues one rectangle record when it is drawn. The
 * colour is stored as the node's own colour and opacity, so the ordinary node setters change the
 * fill too. The create and init forms all end in the three-argument initWithColor.
 */
#include "core/LayerColor.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/DrawRecord.h"
#include "core/Renderer.h"

namespace eng {

namespace {

// Shared end of the create forms: the caller has already run the init and passes its result, and a
// failed layer is deleted here before it is ever autoreleased.
LayerColor* makeLayerColor(LayerColor* layer, bool ok) {
    if (!ok) {
        ENG_LOG_ERROR("LayerColor::create: init failed");
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return makeLayerColor(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return makeLayerColor(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return makeLayerColor(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init, which comes
    // back here without end.
    if (!Layer::init()) {
        return false;
    }
    setColor(color.rgb());
    setOpacity(color.a);
    // Comes after Layer::init, which would otherwise overwrite this size with the window's.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    renderer->addRecordCommand(getGlobalZOrder()).setForNode(DrawRecord::kColorRect, *this, transform);
}

}  // namespace eng
