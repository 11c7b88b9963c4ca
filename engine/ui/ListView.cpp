/*
 * Keeps an ordered list of items beside the inner container's children and stacks them along one
 * axis. Changes to the items, margin, gravity or direction update the state first and then request
 * a layout. The layout pass measures the items, sizes the container, places each item and puts the
 * scroll distance back. The item list and the container's children must change together, so items
 * should be added and removed through the item methods.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

ListView::ListView() = default;

ListView* ListView::create() {
    return finishCreate(new ListView(), [](ListView* l) { return l->init(); });
}

bool ListView::init() {
    // The base goes first because it creates the inner container, which setDirection repositions.
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<ssize_t>(m_items.size())); }

// A null item is ignored. An index out of range appends: with 3 items, both -1 and 7 become 3.
void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    if (item->getParent()) {
        ENG_LOG_WARN("ListView: an item that already has a parent is not added");
        return;
    }
    if (index < 0 || index > static_cast<ssize_t>(m_items.size())) index = static_cast<ssize_t>(m_items.size());
    m_items.insert(static_cast<size_t>(index), item);
    addChild(item);
    requestDoLayout();
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    // Holds a reference so that the item survives leaving the list and can still be passed to
    // removeChild.
    const RefPtr<Widget> alive(item);
    m_items.erase(static_cast<size_t>(index));
    removeChild(item, true);
    requestDoLayout();
}

// On an empty list this asks for index -1, which getItem answers with null, so nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(m_items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    m_items.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(m_items.size())) return nullptr;
    return m_items.at(static_cast<size_t>(index));
}

ssize_t ListView::getIndex(Widget* item) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i) == item) return static_cast<ssize_t>(i);
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    m_gravity = gravity;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    // A list stacks along one axis, so every value other than HORIZONTAL, BOTH included, becomes
    // VERTICAL.
    if (direction != Direction::HORIZONTAL) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    requestDoLayout();
}

void ListView::refreshView() { forceDoLayout(); }

void ListView::doLayout() {
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    // Both distances are read before the container is resized, because the distance from the top
    // is derived from its height.
    const float fromTop = scrolledFromTop();
    const float fromLeft = scrolledFromLeft();
    const Size view = getContentSize();

    float total = 0.0f;
    for (Widget* item : m_items) {
        const Size box = boxSizeOf(item);
        total += vertical ? box.height : box.width;
    }
    // There is one margin fewer than there are items. The check also keeps the unsigned
    // subtraction from wrapping on an empty list.
    if (m_items.size() > 1) total += m_itemsMargin * static_cast<float>(m_items.size() - 1);
    const Size inner =
        vertical ? Size(view.width, std::max(total, view.height)) : Size(std::max(total, view.width), view.height);
    getInnerContainer()->setContentSize(inner);

    // The y axis points up, so a vertical list starts at the container's height and works down.
    // Three items 50 high with margin 10 in a view 100 high give a height of 170 and lower edges
    // at 120, 60 and 0.
    float cursor = vertical ? inner.height : 0.0f;
    for (Widget* item : m_items) {
        const Size box = boxSizeOf(item);
        if (vertical) {
            cursor -= box.height;
            // Centred unless gravity names a side of this axis, so TOP or BOTTOM on a vertical
            // list also centres.
            float left = (inner.width - box.width) / 2;
            if (m_gravity == Gravity::LEFT) left = 0.0f;
            if (m_gravity == Gravity::RIGHT) left = inner.width - box.width;
            placeByCorner(item, left, cursor);
            cursor -= m_itemsMargin;
        } else {
            float bottom = (inner.height - box.height) / 2;
            if (m_gravity == Gravity::BOTTOM) bottom = 0.0f;
            if (m_gravity == Gravity::TOP) bottom = inner.height - box.height;
            placeByCorner(item, cursor, bottom);
            cursor += box.width + m_itemsMargin;
        }
    }
    restoreScroll(fromTop, fromLeft);
}

}  // namespace ui
}  // namespace eng
