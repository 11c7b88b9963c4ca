#pragma once
// One pet's icon in the choose-pet dialog, 120 x 100: an owned pet in
// colour with its level badge (dark while it is the selection), an unowned
// pet as the grey placeholder. A tap on an owned pet's icon calls
// m_callback with the icon and the pet id.

#include <functional>

#include "core/Node.h"

namespace eng {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class SelectPetNode : public eng::Node {
public:
    enum NodeType { NodeType_Owned = 0, NodeType_NotOwned = 1 };
    struct MyData {
        int petId = 0;
        int level = -1;  // 1 to 4 for an owned pet, -1 for an unowned one
        NodeType type = NodeType_NotOwned;
    };

    static constexpr float kWidth = 120.0f;
    static constexpr float kHeight = 100.0f;

    static SelectPetNode* create(int petId, int level, NodeType type);

    virtual MyData getSelectPetNodeData() const { return m_data; }
    virtual void setSelectPetNodeData(MyData data) { m_data = data; }
    using eng::Node::init;
    virtual bool init(int petId, int level, NodeType type);

    // Bright when not selected, dark (the "_0" picture) when selected.
    void updateSelectPetNodeState(bool selected);
    eng::ui::Button* getButton() const { return m_pButton; }

    std::function<void(eng::Ref* sender, int petId)> m_callback;

protected:
    SelectPetNode() = default;
    ~SelectPetNode() override;

private:
    MyData m_data;
    eng::ui::Button* m_pButton = nullptr;
};
