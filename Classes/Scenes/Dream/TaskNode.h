#pragma once
// One row of the daily-tasks list: the task's text, "progress/target", the
// award's coin and amount, and by the task's state the change button
// (running), the claim button (finished) or the done mark (collected).

#include <functional>
#include <string>

#include "object/Vec2.h"
#include "ui/extension/TableViewCell.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class TaskNode : public eng::extension::TableViewCell {
public:
    static constexpr const char* kLayoutFile = "TaskNode.json";
    // The kinds the row reports: a change or a claim.
    static constexpr int kKindChanged = 0;
    static constexpr int kKindClaimed = 1;

    static TaskNode* create();
    // The coin frame of an award kind: gold for TASK_REWARD_GOLD, else
    // silver.
    static const char* awardIcon(const std::string& awardKind);

    void updateNodeState(int index, int taskId, const std::string& tips, int progress, int target,
                         const std::string& awardKind, int awardAmount, int state);
    int getTaskID() const { return m_nTaskId; }
    int getIndex() const { return m_nIndex; }

    // Set by the list for every row it hands out: (row, index, kind, the
    // claim button's world position, or (0, 0) for a change).
    std::function<void(eng::Ref* sender, int index, int kind, const eng::Vec2& point)> m_stateCallback;

protected:
    TaskNode() = default;
    ~TaskNode() override;
    bool init() override;

private:
    void claim();
    void change();

    eng::ui::Text* m_pTips = nullptr;
    eng::ui::Text* m_pNum = nullptr;
    eng::ui::Text* m_pAwardNum = nullptr;
    eng::ui::ImageView* m_pAwardIcon = nullptr;
    eng::ui::Text* m_pAwardLabel = nullptr;
    eng::ui::Text* m_pChangeLabel = nullptr;
    eng::ui::TextBMFont* m_pChangePrice = nullptr;
    eng::ui::ImageView* m_pDoneMark = nullptr;
    eng::ui::Button* m_pChangeButton = nullptr;
    eng::ui::Button* m_pAwardButton = nullptr;
    int m_nIndex = 0;
    int m_nTaskId = 0;
};
