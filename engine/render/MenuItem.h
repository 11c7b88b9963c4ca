#pragma once
// A touchable item of a Menu. The menu selects it when a touch begins on
// it, unselects it when the touch leaves, and activates it when the touch
// ends on it; activate() calls the callback of an enabled item.

#include "core/Node.h"

#include <functional>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(const Callback& callback) { m_callback = callback; }

    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;
    ~MenuItem() override = default;
    bool initWithCallback(const Callback& callback);

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace eng
