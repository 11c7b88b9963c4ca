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

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "object/Vec2.h"
#include "ui/extension/TableView.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng
class Shader;
class TaskData;

class TaskLayer : public Abs_Vesk_UI_View,
                  public eng::extension::TableViewDataSource,
                  public eng::extension::TableViewDelegate {
public:
    static constexpr const char* kViewName = "TaskLayer";
    static constexpr const char* kLayoutFile = "TaskLayer.json";
    static constexpr int kCoinZOrder = 1000;
    // The task whose text takes the level stored with it.
    static constexpr int kLevelTaskId = 30;

    VESK_VIEW_CREATE_ME(TaskLayer)

    bool init() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // The world points to which gold and silver reward icons fly.
    void setAwardGoodsIconWorldPoint(const eng::Vec2& gold, const eng::Vec2& silver) {
        m_goldPoint = gold;
        m_silverPoint = silver;
    }
    const eng::Vec2& getGoldWorldPoint() const { return m_goldPoint; }
    const eng::Vec2& getSilverWorldPoint() const { return m_silverPoint; }

    // All tasks, the header task and the rows rebuilt from the task
    // component.
    void getListData();
    // Creates and places the table of tasks.
    void initAchievementList();
    eng::extension::TableView* getTable() const { return m_pTable; }
    int getRowCount() const { return m_nRowCount; }
    const TaskData* getHeaderTask() const { return m_pHeaderTask; }

    // ---- the table's data source and delegate
    eng::Size cellSizeForTable(eng::extension::TableView* table) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    void tableCellTouched(eng::extension::TableView* table, eng::extension::TableViewCell* cell) override;

    // Run with the list after a claim or a change; empty unless the opener
    // sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit TaskLayer(const std::string& parameter);
    ~TaskLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onRowChanged(int index, int kind, const eng::Vec2& point);
    void claimHeader();
    void showHeaderProgress();

    Shader* m_pDim = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::extension::TableView* m_pTable = nullptr;
    eng::ui::Button* m_pHeaderButton = nullptr;
    eng::ui::Text* m_pHeaderProgress = nullptr;
    eng::ui::ImageView* m_pHeaderDone = nullptr;
    eng::Vec2 m_goldPoint;
    eng::Vec2 m_silverPoint;
    int m_nRowCount = 0;
    std::vector<TaskData*> m_vAllTasks;
    TaskData* m_pHeaderTask = nullptr;
    std::vector<TaskData*> m_vRows;
    ClosingGuard m_closing;
};
