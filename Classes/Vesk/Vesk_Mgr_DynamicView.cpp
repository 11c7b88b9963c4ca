/*
 * Keeps two pieces of static state, a map from view name to factory and a list of live views, each
 * allocated on first use and freed by release(). createView() runs a registered factory but does
 * not itself enter the result in the list; newView() does that and takes one reference, which
 * deleteView(), autoDeleteView() or release() gives back. Releasing or resizing a view can run
 * code that changes the list, so those loops test the list again at each step, work on a copy, or
 * detach the list first.
 */
#include "Vesk/Vesk_Mgr_DynamicView.h"

#include "Vesk/Abs_Vesk_UI_View.h"

std::map<std::string, Vesk_ViewCreateFunc>* Vesk_Mgr_DynamicView::m_map_ViewCreateFunc = nullptr;
std::vector<Abs_Vesk_UI_View*>* Vesk_Mgr_DynamicView::m_vViewList = nullptr;

Vesk_Mgr_DynamicView* Vesk_Mgr_DynamicView::create(const std::string& name, Vesk_ViewCreateFunc factory) {
    if (m_map_ViewCreateFunc == nullptr) {
        m_map_ViewCreateFunc = new std::map<std::string, Vesk_ViewCreateFunc>();
    }
    (*m_map_ViewCreateFunc)[name] = std::move(factory);
    auto* registry = new Vesk_Mgr_DynamicView();
    registry->autorelease();
    return registry;
}

Abs_Vesk_UI_View* Vesk_Mgr_DynamicView::createView(const std::string& name, const std::string& parameter) {
    if (m_map_ViewCreateFunc == nullptr) {
        return nullptr;
    }
    const auto found = m_map_ViewCreateFunc->find(name);
    // The second test catches an entry registered with an empty std::function, whose call would
    // throw std::bad_function_call.
    if (found == m_map_ViewCreateFunc->end() || !found->second) {
        return nullptr;
    }
    // A copy: the factory may register views itself.
    const Vesk_ViewCreateFunc factory = found->second;
    return factory(parameter);
}

bool Vesk_Mgr_DynamicView::isRegistered(const std::string& name) {
    return m_map_ViewCreateFunc != nullptr && m_map_ViewCreateFunc->count(name) != 0;
}

void Vesk_Mgr_DynamicView::newView(Abs_Vesk_UI_View* view) {
    if (m_vViewList == nullptr) {
        m_vViewList = new std::vector<Abs_Vesk_UI_View*>();
    }
    // There is no duplicate test: a view entered twice takes two slots and two references, and
    // deleteView() gives both back.
    if (view != nullptr) {
        view->retain();
        m_vViewList->push_back(view);
    }
}

void Vesk_Mgr_DynamicView::deleteView(Abs_Vesk_UI_View* view) {
    if (m_vViewList == nullptr) {
        return;
    }
    for (size_t i = m_vViewList->size(); i > 0; --i) {
        // The release below may run a destructor that shrinks or drops the list, so the bounds are
        // tested again before slot i - 1 is read. If the list falls to one entry after step 4,
        // steps 3 and 2 are skipped and step 1 still runs.
        if (m_vViewList == nullptr || i > m_vViewList->size()) {
            continue;
        }
        if ((*m_vViewList)[i - 1] == view) {
            m_vViewList->erase(m_vViewList->begin() + static_cast<std::ptrdiff_t>(i - 1));
            view->release();
        }
    }
}

void Vesk_Mgr_DynamicView::autoDeleteView() {
    if (m_vViewList == nullptr) {
        return;
    }
    for (size_t i = m_vViewList->size(); i > 0; --i) {
        if (m_vViewList == nullptr || i > m_vViewList->size()) {
            continue;
        }
        // A count of 1 is the list's own reference from newView(), so below 2 nothing else holds
        // the view.
        Abs_Vesk_UI_View* view = (*m_vViewList)[i - 1];
        if (view == nullptr) {
            m_vViewList->erase(m_vViewList->begin() + static_cast<std::ptrdiff_t>(i - 1));
        } else if (view->getReferenceCount() < 2) {
            // Out of the list before the release, whose destructor may look.
            m_vViewList->erase(m_vViewList->begin() + static_cast<std::ptrdiff_t>(i - 1));
            view->release();
        }
    }
}

void Vesk_Mgr_DynamicView::autoChangeSize(float width, float height, bool landscape, float scale) {
    if (m_vViewList == nullptr) {
        return;
    }
    // A copy that holds every view: a handler may change the list.
    std::vector<Abs_Vesk_UI_View*> views = *m_vViewList;
    // The extra reference keeps each view valid for the whole pass, even if a changeSize() handler
    // takes it off the list; the last loop gives it back. Views entered during the pass are not in
    // the copy and are not resized by it.
    for (Abs_Vesk_UI_View* view : views) {
        if (view != nullptr) {
            view->retain();
        }
    }
    for (size_t i = views.size(); i > 0; --i) {
        if (views[i - 1] != nullptr) {
            views[i - 1]->changeSize(width, height, landscape, scale);
        }
    }
    for (Abs_Vesk_UI_View* view : views) {
        if (view != nullptr) {
            view->release();
        }
    }
}

bool Vesk_Mgr_DynamicView::hasViewWithViewObject(Abs_Vesk_UI_View* view) {
    if (m_vViewList == nullptr || view == nullptr) {
        return false;
    }
    for (Abs_Vesk_UI_View* live : *m_vViewList) {
        if (live == view) {
            return true;
        }
    }
    return false;
}

Abs_Vesk_UI_View* Vesk_Mgr_DynamicView::getViewWithViewType(const std::string& name) {
    if (m_vViewList == nullptr || name.empty()) {
        return nullptr;
    }
    // newView() appends, so searching from the back finds the newest of several views of one type.
    for (size_t i = m_vViewList->size(); i > 0; --i) {
        Abs_Vesk_UI_View* view = (*m_vViewList)[i - 1];
        if (view != nullptr && view->getViewType() == name) {
            return view;
        }
    }
    return nullptr;
}

void Vesk_Mgr_DynamicView::release() {
    delete m_map_ViewCreateFunc;
    m_map_ViewCreateFunc = nullptr;
    if (m_vViewList == nullptr) {
        return;
    }
    // The static pointer is cleared before a view is released, so a destructor that calls back
    // into this class finds no list instead of one being torn down.
    std::vector<Abs_Vesk_UI_View*>* list = m_vViewList;
    m_vViewList = nullptr;
    // The list's own hold goes with it: a view only the list held is
    // destroyed, one that its parent still holds stays alive.
    for (size_t i = list->size(); i > 0; --i) {
        if ((*list)[i - 1] != nullptr) {
            (*list)[i - 1]->release();
        }
    }
    delete list;
}

size_t Vesk_Mgr_DynamicView::liveViewCount() { return m_vViewList == nullptr ? 0 : m_vViewList->size(); }
