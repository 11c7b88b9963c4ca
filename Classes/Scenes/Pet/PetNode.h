#pragma once
// One pet figure as the pet screens and the map show it, built from a
// MyPetNodeData record. For now the node keeps its record and its look
// (frozen while the pet is not owned); the animated figure, the ice block,
// the level-up light and the thaw come with the pet house.

#include <functional>

#include "Scenes/Pet/MyPetNodeData.h"
#include "core/Node.h"

namespace eng {
class Ref;
}  // namespace eng

class PetNode : public eng::Node {
public:
    static PetNode* create(const MyPetNodeData& data);

    // Stores the record and brings the figure up to date (a pet that has
    // become owned thaws).
    void updatePetAni(const MyPetNodeData& data);
    const MyPetNodeData& getPetNodeData() const { return m_data; }
    // Stores the record without changing the display.
    void setPetNodeData(const MyPetNodeData& data) { m_data = data; }
    // Whether the figure is shown frozen.
    bool isFrozen() const { return m_bFrozen; }

    // Run with the node and its record when the figure is tapped; empty
    // unless the owner sets it.
    std::function<void(eng::Ref* sender, const MyPetNodeData& data)> m_callback;

protected:
    PetNode() = default;
    ~PetNode() override;
    bool initWithData(const MyPetNodeData& data);

private:
    MyPetNodeData m_data;
    bool m_bFrozen = false;
};
