#pragma once
// The three-slot talent panel beside an owned pet (the feeding and the
// choose-pet dialogs): slot 0 shows the pet's battle-score bonus in
// percent, slots 1 and 2 stand for its first and second talent, dimmed and
// covered by an unlock label while the pet lacks it. A tap on a slot opens
// the talent purchase popup on the root layer's content layer; after a
// purchase the popup calls back, the panel refreshes and a particle burst
// marks the slot just unlocked. The callback runs only while the panel is
// in the tree. The owner adds the panel at z-order 2 and lays it out wide
// (a row, on a tall screen) or tall (a column) from its own changeSize.

#include "core/LayerColor.h"

namespace eng {
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class PetTalentPanel : public eng::LayerColor {
public:
    static constexpr const char* kLayoutFile = "PetTalentLayer.json";
    static constexpr const char* kBurst = "play_ani.bundle/play_comb_fx_1.plist";

    static PetTalentPanel* createPetTalentPanel(int petId);

    // Shows the pet (or refreshes the same one); with `showUnlockEffect`
    // a talent whose cover goes from shown to hidden gets the burst.
    void updatePetId(int petId, bool showUnlockEffect);
    // 650 x 330 with the slots in a row (true) or 330 x 650 in a column.
    void resetPanelSize(bool wide);
    // The panel on a screen of width x height: on a tall screen in its row
    // form across the bottom, centred, at scale 1 or less so that it fits
    // the width; on a wide one in its column form against the right edge,
    // at scale 0.75 or less so that it fits the height, centred in height
    // and lowered by `drop` as far as the screen's bottom lets it.
    static constexpr float kWideScale = 0.75f;
    void placeOnScreen(float width, float height, float drop);
    // Opens the talent purchase popup for slot 0, 1 or 2.
    void buyPetTelent(int slot);

    int getPetId() const { return m_nPetId; }
    eng::ui::Layout* getContentPanel() const { return m_pContentPanel; }
    eng::ui::Button* getSlotButton(int slot) const;
    eng::ui::Layout* getLockOverlay(int talent) const;
    eng::ui::TextBMFont* getBattleScoreLabel() const { return m_pBattleScoreLabel; }
    eng::ui::ImageView* getBottomBg() const { return m_pBottomBg; }
    eng::ui::Text* getTitle() const { return m_pTitle; }

protected:
    PetTalentPanel() = default;
    ~PetTalentPanel() override;
    bool init() override;

private:
    void showTalent(int talent, bool owned, bool showUnlockEffect);

    eng::ui::Layout* m_pContentPanel = nullptr;
    int m_nPetId = 0;
    eng::ui::TextBMFont* m_pBattleScoreLabel = nullptr;
    eng::ui::Button* m_pSlotButtons[3] = {nullptr, nullptr, nullptr};
    eng::ui::Layout* m_pLockOverlays[2] = {nullptr, nullptr};
    eng::ui::ImageView* m_pBottomBg = nullptr;
    eng::ui::Text* m_pTitle = nullptr;
};
