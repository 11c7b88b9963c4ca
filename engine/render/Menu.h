#pragma once
// A layer of menu items with one swallowing touch listener (scene-graph
// priority). An item is selected when a touch begins inside it, unselected
// when the touch moves out, and activated when the touch ends inside it.
// A menu sits at (0, 0) unless moved.

#include "core/Layer.h"
#include "object/RefPtr.h"
#include "render/MenuItem.h"

namespace eng {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item being touched, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    Menu() = default;
    ~Menu() override;
    bool init() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    // The item under the finger, retained while it is selected (a handler
    // may remove it from the menu meanwhile).
    void setSelectedItem(MenuItem* item);
    bool isShown() const;

    bool m_enabled = true;
    RefPtr<MenuItem> m_selectedItem;
    EventListenerTouchOneByOne* m_listener = nullptr;
};

}  // namespace eng
