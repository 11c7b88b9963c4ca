#include "Scenes/Title/FunctionOffTipsBox.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

FunctionOffTipsBox* FunctionOffTipsBox::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<FunctionOffTipsBox>(kViewName, parameter);
}

void FunctionOffTipsBox::registerView() {
    Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* {
        return FunctionOffTipsBox::createMe(parameter);
    });
}

FunctionOffTipsBox::FunctionOffTipsBox(const std::string& /*parameter*/) {}

void FunctionOffTipsBox::doQuitEvent() { removeFromParent(); }
