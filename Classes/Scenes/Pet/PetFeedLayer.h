#pragma once
// The feeding dialog: an owned pet's figure, name and level, the price of
// its next level in both macaron kinds, Feed (with a red dot while both
// balances cover the price), the skill icon, Trial and the talent panel.
// At the top level the price and Feed give way to a note. Feed with enough
// macarons feeds at once; otherwise the gold popup opens in mode 1 beside
// the dialog. Either way a feeding plays the level-up sequence: "fx_51",
// two effects on the figure (a second feeding restarts them in place), the
// figure at its new level, new texts, and "notify_pet_scene_update_pet_ani"
// for the pet house. Guide 25 starts once the dialog is in. Close and the
// back key leave; one closing per dialog.
//
// The parameter is the pet id; a pet the player does not own fails the
// initialisation.

#include <string>
#include <vector>

#include "GameData/Macaron.h"
#include "UI/PopupView.h"

class PetTalentPanel;

namespace eng {
class Armature;
enum class MovementEventType;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;

class PetFeedLayer : public PopupView {
public:
    static constexpr const char* kViewName = "PetFeedLayer";
    static constexpr const char* kLayoutFile = "PetFeedLayer.json";
    static constexpr const char* kFxFile = "play_ani.bundle/pet_fx_ex_1.ExportJson";
    // The talent panel of the pet, opened by name beside the content.
    static constexpr const char* kTrialView = "PetTrialLayer";
    static constexpr int kGuideId = 25;

    VESK_VIEW_CREATE_ME(PetFeedLayer)

    bool init() override;
    void onKeyBack() override;
    void doQuitEvent() override;
    eng::Rect getGuideRect(const std::string& name) override;

    void updatePetInfo();
    void updateTalentLayer();
    void upgradeCallBack();
    void feedAniCallback_1(eng::Armature* armature, eng::MovementEventType type, const std::string& movement);
    void feedAniCallback_2(eng::Armature* armature, eng::MovementEventType type, const std::string& movement);

    int getPetId() const { return m_nPetId; }
    int getLevel() const { return m_nLevel; }
    GameWidget_PetAni* getPetAni() const { return m_pPetAni; }
    eng::Armature* getFirstFx() const { return m_pFirstFx; }
    eng::Armature* getSecondFx() const { return m_pSecondFx; }
    PetTalentPanel* getTalentPanel() const { return m_pTalentPanel; }

protected:
    explicit PetFeedLayer(const std::string& parameter);
    ~PetFeedLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;
    float playEntrance() override;
    // The talent panel beside the panel.
    void fitContent(float width, float height) override;
    void onClosing() override;

private:
    friend class Vesk_Mgr_DynamicView;

    const Macaron* nextCost() const;
    void showCost();
    void updateRedDot();
    void onFeed();
    void onTrial();
    void close();
    eng::Armature* playFx(eng::Armature* fx, const eng::Vec2& at, const char* movement,
                          void (PetFeedLayer::*handler)(eng::Armature*, eng::MovementEventType, const std::string&));
    void endFx(eng::Armature*& fx, eng::Armature* armature, eng::MovementEventType type);

    eng::ui::Button* m_pFeedButton = nullptr;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Armature* m_pFirstFx = nullptr;
    eng::Armature* m_pSecondFx = nullptr;
    eng::ui::Text* m_pCost1 = nullptr;
    eng::ui::Text* m_pCost2 = nullptr;
    eng::ui::ImageView* m_pRedDot = nullptr;
    eng::ui::Text* m_pNameLabel = nullptr;
    eng::ui::Text* m_pLevelLabel = nullptr;
    eng::ui::Layout* m_pControlLayer = nullptr;
    eng::ui::Layout* m_pInfoLayer = nullptr;
    eng::ui::Text* m_pInfoLabel = nullptr;
    int m_nRequestedId = 0;
    int m_nPetId = 0;
    int m_nLevel = 0;
    PetTalentPanel* m_pTalentPanel = nullptr;
    std::vector<const Macaron*> m_vFeedCost;
};
