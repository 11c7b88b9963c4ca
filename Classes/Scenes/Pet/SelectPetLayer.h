#pragma once
// The choose-pet dialog: the player's pets as a row of icons (the selected
// one dark), OK and Close. It never changes player state: OK hands the
// selected pet id to the opener's m_callback after the remove animation,
// while the dialog is still in the tree; Close and the back key leave
// without it. One closing per dialog.
//
// Openers:
//   SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(currentPetId));
//   parent->addChild(dialog, zOrder);
//   dialog->m_callback = [](eng::Ref* sender, int petId) { GameData::getInstance()->setCurrentPet(petId); };

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class Shader;

class SelectPetLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "SelectPetLayer";
    static constexpr const char* kLayoutFile = "SelectPetLayer.json";

    static SelectPetLayer* createMe(const std::string& parameter);
    static void registerView();

    bool init() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void doQuitEvent() override;
    eng::Rect getGuideRect(const std::string& name) override;

    // Makes the pet selected: nothing for the selected pet or one the
    // player does not own.
    void choose(int petId);
    int getSelectedPetId() const { return m_nSelectedPetId; }
    // The icon of an owned pet (its tag is the pet id), or null.
    eng::ui::Button* getPetIcon(int petId) const;
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    bool isClosing() const { return m_bClosing; }

    std::function<void(eng::Ref* sender, int petId)> m_callback;

protected:
    explicit SelectPetLayer(const std::string& parameter);
    ~SelectPetLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initIcons();
    void close(bool confirmed);

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Layout* m_pIconRow = nullptr;
    eng::ui::Button* m_pOkButton = nullptr;
    int m_nSelectedPetId = 0;
    bool m_bClosing = false;
};
