#pragma once
// The daily-tasks list the map's tasks button opens: the all-tasks task
// (task 1) in the fixed header, every other task of the day one row. A
// row's claim pays its award and flies a silver coin to the top bar's
// silver counter; a change swaps the task for another for 1 gold; the
// header's claim flies a gold coin. Close and the back key play the
// popup's exit.

#include <functional>
#include <string>
#include <vector>

#include "Scenes/Dream/ListPopup.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng
class TaskData;

class TaskLayer : public ListPopup {
public:
    static constexpr const char* kViewName = "TaskLayer";
    static constexpr const char* kLayoutFile = "TaskLayer.json";
    // The task whose text takes the level stored with it.
    static constexpr int kLevelTaskId = 30;

    VESK_VIEW_CREATE_ME(TaskLayer)

    // All tasks, the header task and the rows rebuilt from the task
    // component.
    void getListData();
    // Creates and places the table of tasks.
    void initAchievementList();
    const TaskData* getHeaderTask() const { return m_pHeaderTask; }

protected:
    explicit TaskLayer(const std::string& parameter);
    ~TaskLayer() override;

    bool buildContent(const ViewLayout& layout) override;
    eng::extension::TableViewCell* newRow() override;
    void fillRow(eng::extension::TableViewCell* row, int index) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onRowChanged(int index, int kind, const eng::Vec2& point);
    void claimHeader();
    void showHeaderProgress();

    eng::ui::Button* m_pHeaderButton = nullptr;
    eng::ui::Text* m_pHeaderProgress = nullptr;
    eng::ui::ImageView* m_pHeaderDone = nullptr;
    std::vector<TaskData*> m_vAllTasks;
    TaskData* m_pHeaderTask = nullptr;
    std::vector<TaskData*> m_vRows;
};
