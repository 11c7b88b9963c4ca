#pragma once
// A scroll view that stacks its items one after another, top to bottom
// (VERTICAL) or left to right (HORIZONTAL), with a margin between items and
// a gravity across the stacking axis. The inner container grows with the
// items; the distance scrolled is kept when the items are laid out again,
// so the list shows the same place after being hidden and shown.

#include "object/Vector.h"
#include "ui/ScrollView.h"

namespace eng {
namespace ui {

class ListView : public ScrollView {
public:
    using Gravity = ListViewGravity;

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const Vector<Widget*>& getItems() const { return m_items; }
    // -1 when the widget is not an item.
    ssize_t getIndex(Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return m_gravity; }
    void setDirection(Direction direction) override;
    // Removes the items too.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Lays the items out now.
    void refreshView();

protected:
    ListView();
    void doLayout() override;

private:
    Vector<Widget*> m_items;
    float m_itemsMargin = 0.0f;
    Gravity m_gravity = Gravity::CENTER_HORIZONTAL;
};

}  // namespace ui
}  // namespace eng
