#include "core/Layer.h"

#include "base/Log.h"
#include "core/Director.h"

namespace eng {

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        ENG_LOG_ERROR("Layer::create: init failed");
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
