#include "Scenes/Dream/TaskLayer.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

TaskLayer* TaskLayer::createMe(const std::string& parameter) {
    return Vesk_Mgr_DynamicView::createMeFor<TaskLayer>(kViewName, parameter);
}

void TaskLayer::registerView() {
    Vesk_Mgr_DynamicView::create(
        kViewName, [](const std::string& parameter) -> Abs_Vesk_UI_View* { return TaskLayer::createMe(parameter); });
}

TaskLayer::TaskLayer(const std::string& /*parameter*/) {}

void TaskLayer::doQuitEvent() { removeFromParent(); }
