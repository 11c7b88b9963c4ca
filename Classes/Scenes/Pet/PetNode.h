#pragma once
// One pet figure as the pet screens and the map show it, built from a
// MyPetNodeData record: an owned pet stands animated at its level, a pet
// not owned stands in a block of ice (the ice shimmers while both macaron
// balances cover the pet's macaron price), and an owned pet whose next
// feeding the player can afford glows with the level-up light. The light is
// added only when the figure is built and goes at the first update where
// the feeding is no longer affordable. A frozen pet that becomes owned
// thaws: "fx_48" after 1.0 s, "fx_49" and the animated pet after 4.4 s, the
// ice gone after 7.4 s.
//
// The armature files kIceFile and kLightFile are registered by the pet
// house; a figure built elsewhere registers those still missing.

#include <functional>

#include "Scenes/Pet/MyPetNodeData.h"
#include "core/Node.h"

namespace eng {
class Armature;
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;

class PetNode : public eng::Node {
public:
    static constexpr const char* kIceFile = "play_ani.bundle/pet_bingdong.ExportJson";
    static constexpr const char* kLightFile = "play_ani.bundle/ani_petlight.ExportJson";
    static constexpr float kThawFirstSound = 1.0f;
    static constexpr float kThawSecondSound = 3.4f;
    static constexpr float kThawIceGone = 3.0f;

    static PetNode* create(const MyPetNodeData& data);

    void onEnter() override;

    // Stores the record and brings the figure up to date (a pet that has
    // become owned thaws).
    void updatePetAni(const MyPetNodeData& data);
    const MyPetNodeData& getPetNodeData() const { return m_data; }
    // Stores the record without changing the display.
    void setPetNodeData(const MyPetNodeData& data);
    // Whether the figure stands in its ice block (also while it thaws).
    bool isFrozen() const { return m_pIce != nullptr; }

    GameWidget_PetAni* getPetAni() const { return m_pPetAni; }
    eng::Armature* getIce() const { return m_pIce; }
    eng::Armature* getLight() const { return m_pLight; }
    eng::ui::Button* getHitButton() const { return m_pHitButton; }

    // Run with the node and its record when the figure is tapped; empty
    // unless the owner sets it.
    std::function<void(eng::Ref* sender, const MyPetNodeData& data)> m_callback;

protected:
    PetNode() = default;
    ~PetNode() override;
    bool initWithData(const MyPetNodeData& data);

private:
    void showAnimated();
    void thaw();
    void dropLightUnlessAffordable();

    MyPetNodeData m_data;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Armature* m_pIce = nullptr;
    eng::Armature* m_pLight = nullptr;
    eng::ui::Button* m_pHitButton = nullptr;
    bool m_bThawing = false;
};
