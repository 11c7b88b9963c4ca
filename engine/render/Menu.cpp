/*
 * Routes one touch at a time to the menu's direct children that are menu items. The listener made
 * in onEnter() drives it: the start of a touch picks an item, moves change the pick, and the end
 * clears it and may activate it. m_selectedItem holds the pick between these calls and also marks
 * the menu as busy.
 */
#include "render/Menu.h"

#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "render/MenuItem.h"
#include "render/RenderCreate.h"

namespace eng {

Menu* Menu::create() {
    auto* menu = new Menu();
    return autoreleaseOrNull(menu, menu->init());
}

Menu::~Menu() { setSelectedItem(nullptr); }

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    setCascadeOpacityEnabled(true);
    return true;
}

// One hidden ancestor is enough to hide the menu, so the whole parent chain is checked.
bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Hidden, disabled and non-item children are passed over, so a touch can reach an item beneath
// them. The point is converted to the item's own space, where its box starts at (0, 0) whatever
// its position or scale.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 point = touch->getLocation();
    const auto& children = getChildren();
    // Topmost first.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(point);
        if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Re-entering without a cleanup keeps the existing listener; a second one would handle each
    // touch twice.
    if (m_listener) return;
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch, Event*) {
        // Returning false leaves the touch to other listeners. A second finger is refused while an
        // item is selected.
        if (!m_enabled || !isShown() || m_selectedItem) return false;
        MenuItem* item = itemForTouch(touch);
        if (!item) return false;
        setSelectedItem(item);
        item->selected();
        return true;
    };
    // Sliding from one item to another moves the selection; sliding onto empty space leaves none,
    // and the touch can still pick up an item later.
    m_listener->onTouchMoved = [this](Touch* touch, Event*) {
        MenuItem* now = itemForTouch(touch);
        if (now == m_selectedItem) return;
        if (m_selectedItem) m_selectedItem->unselected();
        setSelectedItem(now);
        if (now) now->selected();
    };
    m_listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The local reference keeps the item alive once the selection is cleared. Clearing comes
        // before activate(), so the callback finds no item selected.
        const RefPtr<MenuItem> item = m_selectedItem;
        if (!item) return;
        setSelectedItem(nullptr);
        item->unselected();
        // A touch released outside the item (with no move reported on the
        // way out), or on an item taken out of the menu, activates nothing.
        if (itemForTouch(touch) == item) item->activate();
    };
    m_listener->onTouchCancelled = [this](Touch*, Event*) {
        if (m_selectedItem) m_selectedItem->unselected();
        setSelectedItem(nullptr);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void Menu::setSelectedItem(MenuItem* item) { m_selectedItem.reset(item); }

void Menu::cleanup() {
    // The dispatcher drops the node's listeners with its cleanup.
    m_listener = nullptr;
    Layer::cleanup();
}

// Leaving the scene mid-touch unselects the item, so it does not come back highlighted.
void Menu::onExit() {
    if (m_selectedItem) m_selectedItem->unselected();
    setSelectedItem(nullptr);
    Layer::onExit();
}

}  // namespace eng
