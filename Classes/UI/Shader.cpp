/*
 * Builds a colour layer together with the touch widget that covers it, and keeps the two the same
 * size. The widget is added after the layer's own set-up, so it takes its size from the next
 * setContentSize().
 */
#include "UI/Shader.h"

#include "base/Log.h"
#include "ui/Widget.h"

Shader* Shader::create(const eng::Color4B& color) {
    auto* shader = new Shader();
    if (!shader->initWithColor(color)) {
        // Not autoreleased yet, so the reference from new is dropped here.
        shader->release();
        return nullptr;
    }
    shader->autorelease();
    return shader;
}

bool Shader::initWithColor(const eng::Color4B& color) {
    ENG_LOG("Shader::initWithColor");
    if (!eng::LayerColor::initWithColor(color)) {
        return false;
    }
    // With the anchor in use and set to the middle, setPosition() places the layer's centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pTouchWidget = eng::ui::Widget::create();
    if (m_pTouchWidget != nullptr) {
        m_pTouchWidget->ignoreAnchorPointForPosition(false);
        m_pTouchWidget->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pTouchWidget->setTouchEnabled(true);
        addChild(m_pTouchWidget);
    }
    return true;
}

void Shader::setContentSize(const eng::Size& size) {
    eng::LayerColor::setContentSize(size);
    const eng::Vector<eng::Node*>& children = getChildren();
    // A size of 640 by 960 puts each child's position at (320, 480), so the centre-anchored touch
    // widget covers the layer exactly.
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Node* child = children.at(i);
        child->setContentSize(size);
        child->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
}
