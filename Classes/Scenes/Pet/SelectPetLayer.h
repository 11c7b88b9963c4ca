#pragma once
// The choose-pet dialog: every pet of the pet table as an icon (owned pets
// in colour with their level, the selection dark; unowned ones grey), a
// large figure of the selected pet with its name and skill icon, the
// talent panel of the selected pet, a trial button (the skill trial above
// the dialog), OK and Close. It never changes player state: OK hands the
// selected pet id to the opener's m_callback once, after the remove
// animation while the dialog is still in the tree, also for an unchanged
// choice; Close and the back key leave without it. One closing per dialog.
//
// Openers:
//   SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(currentPetId));
//   parent->addChild(dialog, zOrder);
//   dialog->setOpener(this);   // optional: the callback then runs only while the opener is in the tree
//   dialog->m_callback = [](eng::Ref* sender, int petId) { GameData::getInstance()->setCurrentPet(petId); };

#include <functional>
#include <string>
#include <vector>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "object/RefPtr.h"

namespace eng {
class Armature;
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;
class PetTalentPanel;
class SelectPetNode;
class Shader;

class SelectPetLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "SelectPetLayer";
    static constexpr const char* kLayoutFile = "SelectPetLayer.json";
    static constexpr const char* kChangeEffect = "pet_fx_ex_1";
    // Seconds from a change to the removal of the effect it started.
    static constexpr float kEffectSeconds = 0.5f;
    static constexpr int kGuideId = 18;

    VESK_VIEW_CREATE_ME(SelectPetLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;
    eng::Rect getGuideRect(const std::string& name) override;

    // The screen that opened the dialog: m_callback then runs only while
    // it is in the running tree. Without one the callback runs as set.
    void setOpener(eng::Node* opener);
    // The choose handler: makes an owned pet selected (nothing for the
    // selected pet, an unowned one or after the dialog closed).
    void choose(int petId);
    int getSelectedPetId() const { return m_nSelectedPetId; }
    // The icon of a pet of the table (its tag is the pet id), or null.
    SelectPetNode* getPetNode(int petId) const;
    // That icon's button, or null.
    eng::ui::Button* getPetIcon(int petId) const;
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    GameWidget_PetAni* getPetFigure() const { return m_pPetAni; }
    eng::Armature* getChangeEffect() const { return m_pChangeEffect; }
    PetTalentPanel* getTalentPanel() const { return m_pTalentPanel; }
    eng::ui::Button* getTrialButton() const { return m_pTrialButton; }
    bool isClosing() const { return m_closing.isClosed(); }

    std::function<void(eng::Ref* sender, int petId)> m_callback;

protected:
    explicit SelectPetLayer(const std::string& parameter);
    ~SelectPetLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initNode();
    void showPetAni(int petId, int level);
    void removeChangeEffect();
    void openTrial();
    void close(bool confirmed);
    int levelOf(int petId) const;

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Layout* m_pIconRow = nullptr;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Armature* m_pChangeEffect = nullptr;
    eng::ui::Button* m_pOkButton = nullptr;
    eng::ui::Button* m_pTrialButton = nullptr;
    PetTalentPanel* m_pTalentPanel = nullptr;
    eng::ui::ImageView* m_pSkillIcon = nullptr;
    eng::ui::Text* m_pNameLabel = nullptr;
    int m_nSelectedPetId = 0;
    std::vector<int> m_vPetIds;
    eng::RefPtr<eng::Node> m_pOpener;
    bool m_bOpenerSet = false;
    bool m_bEntered = false;
    ClosingGuard m_closing;
};
