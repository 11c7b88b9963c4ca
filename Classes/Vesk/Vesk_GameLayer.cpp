/*
 * Shows the game's views in three child layers: the content views, the dialogs and the system
 * dialogs. Requests for a content view by name are mostly queued with a delay and carried out in
 * update() once the delay has run down; dialogs are added at once. Installing a new content view
 * closes the dialogs but not the system dialog. The back key goes to the first layer that has
 * children: a system dialog swallows it, a dialog is removed by it, and a content view decides for
 * itself.
 */
#include "Vesk/Vesk_GameLayer.h"

#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/I_Vesk_Popup.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"

namespace {

// Casts sideways to the interface; null for a node that does not implement it.
I_Vesk_Popup* s_asPopup(eng::Node* node) { return dynamic_cast<I_Vesk_Popup*>(node); }

// A copy of a node's children that holds each of them while it is walked.
eng::Vector<eng::Node*> s_children(eng::Node* node) { return node->getChildren(); }

// Counts every entry's delay down by dt and takes the entries that fall due
// out of the queue, newest first. They leave the queue before any view is
// created, so a change queued while a view is being built waits for a later
// frame.
std::vector<Vesk_UI_ViewInfo> s_takeDue(std::vector<Vesk_UI_ViewInfo>& queue, float dt) {
    std::vector<Vesk_UI_ViewInfo> due;
    // Goes from the back, so that erasing an entry moves none still to be visited. With dt 0.1,
    // entries with delays 0.5 and 0 leave the first waiting with 0.4 and make the second due.
    for (size_t i = queue.size(); i > 0; --i) {
        Vesk_UI_ViewInfo& entry = queue[i - 1];
        entry.m_fDelay -= dt;
        if (entry.m_fDelay <= 0.0f) {
            due.push_back(entry);
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    return due;
}

}  // namespace

Vesk_GameLayer* Vesk_GameLayer::create() {
    auto* layer = new Vesk_GameLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Vesk_GameLayer::Vesk_GameLayer() {
    m_pContentLayer = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0));
    if (m_pContentLayer != nullptr) {
        m_pContentLayer->ignoreAnchorPointForPosition(false);
        m_pContentLayer->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pContentLayer->setPosition(0.0f, 0.0f);
        addChild(m_pContentLayer, 0);
    }
    // Starts hidden, as does the system layer: adding a popup shows the layer and removing the
    // last one hides it.
    m_pDialogLayer = eng::LayerColor::create(eng::Color4B(192, 192, 192, 0));
    if (m_pDialogLayer != nullptr) {
        m_pDialogLayer->setVisible(false);
        addChild(m_pDialogLayer, 0);
    }
    m_pSystemDialogLayer = eng::LayerColor::create(eng::Color4B(192, 192, 192, 0));
    if (m_pSystemDialogLayer != nullptr) {
        m_pSystemDialogLayer->setVisible(false);
        addChild(m_pSystemDialogLayer, kSystemDialogZOrder);
    }
}

Vesk_GameLayer::~Vesk_GameLayer() = default;

bool Vesk_GameLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    auto* keyboard = eng::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](eng::EventKeyboard::KeyCode code, eng::Event* event) {
        onKeyReleased(static_cast<int>(code), event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    // Without this update() would not run and queued views would stay in their queues.
    scheduleUpdate();
    return true;
}

void Vesk_GameLayer::update(float dt) {
    Vesk_Mgr_DynamicView::autoDeleteView();

    // This branch runs in each frame that a replacement waits, not only when it is installed: with
    // a delay of 2 seconds, views stacked during those 2 seconds are dropped.
    if (!m_vReplaceQueue.empty()) {
        // A replacement is pending: stacked views are dropped and the system
        // dialog's timer stands still for this frame. The newest due entry
        // is installed first, so the oldest one stays on the screen.
        m_vStackQueue.clear();
        for (const Vesk_UI_ViewInfo& due : s_takeDue(m_vReplaceQueue, dt)) {
            // When no view could be created, addView returns early and the current screen stays in
            // place.
            addView(Vesk_Mgr_DynamicView::createView(due.m_sName, due.m_sParameter));
        }
        return;
    }

    for (const Vesk_UI_ViewInfo& due : s_takeDue(m_vStackQueue, dt)) {
        Abs_Vesk_UI_View* view = Vesk_Mgr_DynamicView::createView(due.m_sName, due.m_sParameter);
        if (view != nullptr && m_pContentLayer != nullptr) {
            m_pContentLayer->addChild(view);
        }
    }

    // A timer of 0 or less means no time limit: the dialog stays until removeSystemDialog is
    // called.
    if (m_fSystemDialogTimer > 0.0f) {
        m_fSystemDialogTimer -= dt;
        if (m_fSystemDialogTimer <= 0.0f) {
            removeSystemDialog();
        }
    }
}

// Same as setContentView: the change is queued. The overload that takes a view installs it at
// once.
void Vesk_GameLayer::addView(const std::string& name, const std::string& parameter, float delay) {
    setContentView(name, parameter, delay);
}

void Vesk_GameLayer::setContentView(const std::string& name, const std::string& parameter, float delay) {
    m_vReplaceQueue.push_back(Vesk_UI_ViewInfo{name, parameter, delay});
}

void Vesk_GameLayer::addContentView(const std::string& name, const std::string& parameter, float delay) {
    // With nothing on the screen the view is created and installed now and `delay` is not used.
    // Otherwise it is stacked when its delay has run out, unless a replacement drops it first.
    if (m_pContentLayer != nullptr && m_pContentLayer->getChildren().empty()) {
        addView(Vesk_Mgr_DynamicView::createView(name, parameter));
        return;
    }
    m_vStackQueue.push_back(Vesk_UI_ViewInfo{name, parameter, delay});
}

void Vesk_GameLayer::addView(Abs_Vesk_UI_View* view) {
    if (view == nullptr || m_pContentLayer == nullptr) {
        return;
    }
    // Done before the children are removed, while the old views still exist; the app would
    // otherwise keep them as listeners.
    if (Vesk_App::hasInstance()) {
        for (eng::Node* child : s_children(m_pContentLayer)) {
            Vesk_App::getInstance()->removeNotifyListener(child);
        }
    }
    m_pContentLayer->removeAllChildren();
    m_pContentLayer->addChild(view);
    removeAllDialog();
}

void Vesk_GameLayer::placePopup(eng::LayerColor* layer, eng::Node* popup, bool center) {
    layer->addChild(popup);
    layer->setVisible(true);
    if (center) {
        const eng::Size& area = layer->getContentSize();
        const eng::Size& size = popup->getContentSize();
        popup->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        popup->setPosition((area.width - size.width) / 2.0f, (area.height - size.height) / 2.0f);
    }
    // Popups that implement the interface are given the visible area when added; other nodes keep
    // their size.
    if (I_Vesk_Popup* resizable = s_asPopup(popup)) {
        resizable->changeSize(Abs_Vesk_UI_View::m_csVisibleArea.width, Abs_Vesk_UI_View::m_csVisibleArea.height);
    }
}

void Vesk_GameLayer::addDialog(eng::Node* popup, bool center) {
    if (m_pDialogLayer != nullptr && popup != nullptr) {
        placePopup(m_pDialogLayer, popup, center);
    }
}

// The view is created and returned right away even with a delay; only its showing waits. A first
// dialog hides the whole layer until then, while a second one hides just itself, so that the
// dialog already open stays visible. Null when no view could be created.
Abs_Vesk_UI_View* Vesk_GameLayer::addDialogWithViewClass(const std::string& name, const std::string& parameter,
                                                         float delay) {
    Abs_Vesk_UI_View* view = Vesk_Mgr_DynamicView::createView(name, parameter);
    if (view != nullptr && m_pDialogLayer != nullptr) {
        m_pDialogLayer->addChild(view);
        if (delay > 0.0f) {
            // Hidden now, shown after the delay.
            eng::Node* shown = m_pDialogLayer->getChildren().size() < 2 ? static_cast<eng::Node*>(m_pDialogLayer)
                                                                        : static_cast<eng::Node*>(view);
            shown->setVisible(false);
            shown->scheduleOnce([shown](float) { shown->setVisible(true); }, delay, "vesk_show_dialog");
        } else {
            m_pDialogLayer->setVisible(true);
        }
    }
    return view;
}

void Vesk_GameLayer::removeDialog(eng::Node* popup) {
    if (m_pDialogLayer == nullptr || popup == nullptr) {
        return;
    }
    m_pDialogLayer->removeChild(popup, true);
    if (m_pDialogLayer->getChildren().empty()) {
        m_pDialogLayer->setVisible(false);
    }
}

void Vesk_GameLayer::removeAllDialog() {
    if (m_pDialogLayer != nullptr) {
        m_pDialogLayer->removeAllChildren();
        m_pDialogLayer->setVisible(false);
    }
}

void Vesk_GameLayer::addSystemDialog(eng::Node* popup, float seconds, bool center) {
    if (m_pSystemDialogLayer != nullptr && popup != nullptr) {
        placePopup(m_pSystemDialogLayer, popup, center);
    }
    // One timer serves the whole layer: the latest call sets it for every system dialog there, and
    // a value of 0 cancels an earlier limit.
    m_fSystemDialogTimer = seconds;
}

void Vesk_GameLayer::removeSystemDialog() {
    if (m_pSystemDialogLayer != nullptr) {
        m_pSystemDialogLayer->removeAllChildren();
        m_pSystemDialogLayer->setVisible(false);
    }
}

// Tells only the popups in the two dialog layers; content views are not resized here.
void Vesk_GameLayer::changeSize(int width, int height) {
    for (eng::LayerColor* layer : {m_pDialogLayer, m_pSystemDialogLayer}) {
        if (layer == nullptr) {
            continue;
        }
        for (eng::Node* child : s_children(layer)) {
            if (I_Vesk_Popup* popup = s_asPopup(child)) {
                popup->changeSize(static_cast<float>(width), static_cast<float>(height));
            }
        }
    }
}

void Vesk_GameLayer::onKeyReleased(int keyCode, eng::Event* /*event*/) {
    ENG_LOG("on key released: %d", keyCode);
    if (keyCode != kKeyBack) {
        return;
    }
    if (m_pSystemDialogLayer != nullptr && !m_pSystemDialogLayer->getChildren().empty()) {
        return;
    }

    if (m_pDialogLayer != nullptr && !m_pDialogLayer->getChildren().empty()) {
        eng::Node* top = m_pDialogLayer->getChildren().back();
        // The cast only decides the log line; whatever node is on top is removed.
        if (s_asPopup(top) != nullptr) {
            ENG_LOG("on key back: dlg");
        }
        removeDialog(top);
        return;
    }

    if (m_pContentLayer == nullptr || m_pContentLayer->getChildren().empty()) {
        return;
    }
    const size_t count = m_pContentLayer->getChildren().size();
    eng::Node* top = m_pContentLayer->getChildren().back();
    auto* view = dynamic_cast<Abs_Vesk_UI_View*>(top);
    if (view != nullptr) {
        // The view may replace itself or close; keep it alive for the call.
        const eng::RefPtr<Abs_Vesk_UI_View> alive(view);
        if (count == 1) {
            ENG_LOG("on key back: this view");
        } else {
            ENG_LOG("on key back: other view: %s", view->getViewType().c_str());
        }
        view->onKeyBack();
    } else if (count > 1) {
        // A plain node is removed only when something lies under it, so this step cannot empty the
        // screen.
        m_pContentLayer->removeChild(top, true);
    }
}

void Vesk_GameLayer::switchOrientation(int /*orientation*/) {}
