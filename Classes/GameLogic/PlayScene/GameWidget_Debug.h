#pragma once
// The developer's tuning panel: one row per timing value of the board (a
// label and a number field). A number typed into a field and confirmed is
// written straight into the value, which the board reads the next time it
// needs it; nothing is saved. No screen or button creates the panel.

#include <string>
#include <vector>

#include "core/CreateFunc.h"
#include "core/Node.h"
#include "ui/EditBox.h"
#include "ui/Widget.h"

namespace eng::ui {
class ScrollView;
}  // namespace eng::ui

class GameWidget_Debug : public eng::Node, public eng::ui::EditBoxDelegate {
public:
    static constexpr float kRowHeight = 144.0f;
    static constexpr const char* kBackFrame = "booster_no.png";
    static constexpr const char* kFieldFrame = "checkbox_bg.png";

    ENG_CREATE_FUNC(GameWidget_Debug);

    ~GameWidget_Debug() override;
    bool init() override;

    // Builds the panel for a size: the back button, the scroll view and
    // the rows, from scratch.
    void relayout(const eng::Size& size);
    // Adds one row bound to `value`; its field has the row's number (from
    // 1) as tag.
    void putCfg(eng::Node* container, const std::string& label, float* value, float rowHeight);
    // Removes the panel when the touch ends.
    void cbBtn_back(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // For a text field whose input detaches; the panel makes none.
    void textFieldEvent(eng::Ref* sender, int event);

    void editBoxEditingDidBegin(eng::ui::EditBox* box) override;
    void editBoxEditingDidEnd(eng::ui::EditBox* box) override;
    void editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) override;
    // Writes the box's number (0 when it is not one) into the value of the
    // row its tag names; a tag outside 1 to the row count changes nothing.
    void editBoxReturn(eng::ui::EditBox* box) override;

    size_t getRowCount() const { return m_vValues.size(); }
    float* getValue(size_t row) const { return m_vValues[row - 1]; }
    eng::ui::ScrollView* getScrollView() const { return m_pScrollView; }

protected:
    GameWidget_Debug() = default;

private:
    // Applies the text of a field or box with this tag.
    void apply(int tag, const std::string& text);

    std::vector<float*> m_vValues;
    eng::ui::ScrollView* m_pScrollView = nullptr;
};
