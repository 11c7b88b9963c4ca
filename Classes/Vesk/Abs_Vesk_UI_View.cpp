/*
 * Registers a view as live while it is on the screen and gives the base behaviour that screens and
 * panels override. Entering lists the view with Vesk_Mgr_DynamicView; leaving removes it there and
 * drops its listeners from the application's bus. A back key ends in doQuitEvent, directly or
 * through closeOverScreen when a parent closes its top child.
 */
#include "Vesk/Abs_Vesk_UI_View.h"

#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"

eng::Vec2 Abs_Vesk_UI_View::m_ptVScenePoint(0.0f, 0.0f);
eng::Size Abs_Vesk_UI_View::m_csVisibleArea(0.0f, 0.0f);
float Abs_Vesk_UI_View::m_fAutoScale = 1.0f;

Abs_Vesk_UI_View::Abs_Vesk_UI_View() = default;

Abs_Vesk_UI_View::~Abs_Vesk_UI_View() = default;

bool Abs_Vesk_UI_View::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setContentSize(m_csVisibleArea);
    scheduleUpdate();
    return true;
}

void Abs_Vesk_UI_View::onEnter() {
    Vesk_Mgr_DynamicView::newView(this);
    eng::Layer::onEnter();
}

void Abs_Vesk_UI_View::onExit() {
    Vesk_Mgr_DynamicView::deleteView(this);
    eng::Layer::onExit();
    // A view may leave when no application object exists, so the bus is only asked when there is
    // one.
    if (Vesk_App::hasInstance()) {
        Vesk_App::getInstance()->removeNotifyListener(this);
    }
}

void Abs_Vesk_UI_View::changeSize(float width, float height, bool /*landscape*/, float /*scale*/) {
    setContentSize(eng::Size(width, height));
}

void Abs_Vesk_UI_View::onKeyBack() { doQuitEvent(); }

void Abs_Vesk_UI_View::doQuitEvent() {}

void Abs_Vesk_UI_View::closeOverScreen() { doQuitEvent(); }

bool Abs_Vesk_UI_View::closeTopChildView() {
    const auto& children = getChildren();
    // Only the last child counts: when it is not a view, the result is false even if a view lies
    // beneath it.
    auto* top = children.empty() ? nullptr : dynamic_cast<Abs_Vesk_UI_View*>(children.back());
    if (top == nullptr) {
        return false;
    }
    top->closeOverScreen();
    return true;
}

eng::Rect Abs_Vesk_UI_View::getGuideRect(const std::string& /*name*/) { return eng::Rect(0.0f, 0.0f, 0.0f, 0.0f); }

bool Abs_Vesk_UI_View::doGuideButtonAction() { return true; }

void Abs_Vesk_UI_View::doCommand(const std::string& /*command*/, const std::vector<std::string>& /*arguments*/) {}
