#pragma once
// The view registry (view name to factory) and the list of live views,
// in the order they entered the screen, each held by the list.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "object/Ref.h"

class Abs_Vesk_UI_View;

using Vesk_ViewCreateFunc = std::function<Abs_Vesk_UI_View*(const std::string& parameter)>;

class Vesk_Mgr_DynamicView : public eng::Ref {
public:
    // Enters (name, factory), replacing an earlier entry of the name.
    // Returns an autoreleased registry object that carries no state.
    static Vesk_Mgr_DynamicView* create(const std::string& name, Vesk_ViewCreateFunc factory);
    // Null for an unknown name or a view that fails to initialise.
    static Abs_Vesk_UI_View* createView(const std::string& name, const std::string& parameter);
    static bool isRegistered(const std::string& name);

    static void newView(Abs_Vesk_UI_View* view);
    static void deleteView(Abs_Vesk_UI_View* view);
    // Releases the views only the list still holds.
    static void autoDeleteView();
    static void autoChangeSize(float width, float height, bool landscape, float scale);
    static bool hasViewWithViewObject(Abs_Vesk_UI_View* view);
    // The newest live view of that type; null for "".
    static Abs_Vesk_UI_View* getViewWithViewType(const std::string& name);
    // Drops the registry and the list with its holds; views that something
    // else still holds stay alive.
    static void release();

    static size_t liveViewCount();

    // Enters T under its view-type name T::kViewName, with T::createMe as
    // its factory. Every screen registers this way.
    template <class T>
    static void registerType() {
        create(T::kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* { return T::createMe(parameter); });
    }

    // The body of every view's createMe: constructs T with the parameter,
    // initialises it (a failed init deletes it: null), autoreleases it and
    // sets its type name and parameter.
    template <class T>
    static T* createMeFor(const std::string& typeName, const std::string& parameter) {
        T* view = new T(parameter);
        if (!view->init()) {
            view->release();
            return nullptr;
        }
        view->autorelease();
        view->setViewType(typeName);
        view->setParameter(parameter);
        return view;
    }

    static std::map<std::string, Vesk_ViewCreateFunc>* m_map_ViewCreateFunc;
    static std::vector<Abs_Vesk_UI_View*>* m_vViewList;
};
