#pragma once
// Base of every screen and panel: a layer with a view-type name and the
// parameter it was created with. A view is listed as live while it is on
// the screen and loses its notification listeners when it leaves.
//
// Every view class that can be created by name names itself in kViewName
// and declares its factory, static MyView* createMe(const std::string&
// parameter), with VESK_VIEW_CREATE_ME; the start-up registers it under
// that name with Vesk_Mgr_DynamicView::registerType:
//
//   class PauseLayer : public Abs_Vesk_UI_View {
//   public:
//       static constexpr const char* kViewName = "PauseLayer";
//       VESK_VIEW_CREATE_ME(PauseLayer)
//       explicit PauseLayer(const std::string& parameter);
//       bool init() override;
//   };
//
//   Vesk_Mgr_DynamicView::registerType<PauseLayer>();

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/Rect.h"
#include "object/Size.h"
#include "object/Vec2.h"
#include "core/Layer.h"

// The createMe of a view class: Vesk_Mgr_DynamicView::createMeFor with the
// class's kViewName (null when the view fails to initialise).
#define VESK_VIEW_CREATE_ME(Class)                                                      \
    static Class* createMe(const std::string& parameter) {                              \
        return ::Vesk_Mgr_DynamicView::createMeFor<Class>(Class::kViewName, parameter); \
    }

class Abs_Vesk_UI_View : public eng::Layer {
public:
    Abs_Vesk_UI_View();
    ~Abs_Vesk_UI_View() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The visible area changed; the default takes it as the content size.
    virtual void changeSize(float width, float height, bool landscape, float scale);
    // The back key reached this view; the default quits.
    virtual void onKeyBack();
    virtual void doQuitEvent();
    // A screen's back key reached this view on top of the screen; the
    // default quits (a view whose quit does nothing and which closes on
    // its own back key answers that instead).
    virtual void closeOverScreen();
    // The rectangle of a named element, for the tutorial overlay.
    virtual eng::Rect getGuideRect(const std::string& name);
    virtual bool doGuideButtonAction();
    virtual void doCommand(const std::string& command, const std::vector<std::string>& arguments);

    const std::string& getViewType() const { return m_sViewType; }
    const std::string& getParameter() const { return m_sParameter; }
    void setViewType(const std::string& type) { m_sViewType = type; }
    void setParameter(const std::string& parameter) { m_sParameter = parameter; }
    // Expires when the view is destroyed, so that a holder of a plain
    // reference (the tutorial overlay keeps one to the screen it guides)
    // can tell that the view is gone before it uses the reference.
    std::weak_ptr<const void> getLifeToken() const { return m_pLifeToken; }

    // Written by screen adaptation.
    static eng::Vec2 m_ptVScenePoint;
    static eng::Size m_csVisibleArea;
    static float m_fAutoScale;

protected:
    // The back key's rule of a screen that opens views over itself: the
    // view on top of its children (its last child, when that is a view) is
    // closed (closeOverScreen) and true comes back; false when no view is
    // on top, and the screen takes its own step:
    //   if (!closeTopChildView()) { openSettings(); }
    bool closeTopChildView();

    std::string m_sViewType;
    std::string m_sParameter;

private:
    std::shared_ptr<const char> m_pLifeToken = std::make_shared<const char>('\0');
};
