#pragma once
// The pet house: every pet of the pet table on one shelf, owned pets
// animated at their level, the others frozen. A tap opens the feeding
// dialog (owned; the running guide steps first) or the details dialog, at
// z-order 11. The house redraws a pet on "notify_pet_scene_update_pet_ani"
// and starts guide 24. The back button goes to the map; the back key does
// nothing while a guide runs, closes a dialog that is the house's last
// child, and otherwise goes to the map. Built in code: no layout file.
//
// The shelf is 720 x 720; five pets a page, pages 720 apart to the right
// (nothing scrolls): the back row at x 160 + 200 c, the front row at
// x 240 + 240 c.

#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Armature;
class Label;
class Layer;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class PetNode;
class UpMenuLayer;
struct MyPetNodeData;

class PetScene : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "PetScene";
    static constexpr const char* kBackground = "Images.bundle/ui_pet_bg.jpg";
    static constexpr const char* kDecorationFile = "mapui.bundle/map_ani15.ExportJson";
    static constexpr const char* kUpdateNotice = "notify_pet_scene_update_pet_ani";
    static constexpr int kBarZ = 10;
    static constexpr int kDialogZ = kBarZ + 1;
    static constexpr int kPetsPerPage = 5;
    static constexpr float kPageWidth = 720.0f;
    static constexpr int kGuideId = 24;

    VESK_VIEW_CREATE_ME(PetScene)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    eng::Rect getGuideRect(const std::string& name) override;

    void updatePetAni(const std::string& payload);
    void showDuiHua();

    eng::Layer* getShelf() const { return m_pShelf; }
    // The shelf's pet with that tag (1 for the first pet), or null.
    PetNode* getPetNode(int tag) const;
    int getPetCount() const { return m_nPetCount; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }
    eng::ui::Button* getBackButton() const { return m_pBackButton; }
    eng::Sprite* getBubble() const { return m_pBubble; }
    eng::Label* getBubbleLabel() const { return m_pBubbleLabel; }

protected:
    explicit PetScene(const std::string& parameter);
    ~PetScene() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initPetNode();
    void onPetTapped(const MyPetNodeData& data);
    // The first page of the shelf kept inside the screen below the top bar:
    // scaled down (about its middle) where it does not fit.
    void fitShelf(float width, float height);

    UpMenuLayer* m_pTopBar = nullptr;
    eng::Layer* m_pShelf = nullptr;
    eng::Sprite* m_pBackground = nullptr;
    eng::ui::Button* m_pBackButton = nullptr;
    eng::Armature* m_pDecoration = nullptr;
    eng::Sprite* m_pBubble = nullptr;
    eng::Label* m_pBubbleLabel = nullptr;
    int m_nPetCount = 0;
};
