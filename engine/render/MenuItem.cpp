/*
 * Holds a callback with enabled and selected flags; the menu flips the flags, and activate() runs
 * the callback.
 */
#include "render/MenuItem.h"

#include "render/RenderCreate.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    return autoreleaseOrNull(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_callback = callback;
    return true;
}

void MenuItem::activate() {
    // A disabled item or one without a callback does nothing.
    if (!m_enabled || !m_callback) return;
    // The callback may remove the item; it lives until the call returns.
    const RefPtr<MenuItem> alive(this);
    // Runs a copy, because the callback may call setCallback() and so destroy the function being
    // executed.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

}  // namespace eng
