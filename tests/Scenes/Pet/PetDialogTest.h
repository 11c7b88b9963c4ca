#pragma once
// The shared pet dialogs' tests: the screen-test fixture with the player owning
// pets 1 and 2 (pet 1 current, neither with a talent), and finders for the
// views the dialogs put on the root layer's content layer.

#include <string>
#include <vector>

#include "GameData/PetComponent.h"
#include "GameData/PetData.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "render/ParticleSystemQuad.h"
#include "support/ScreenTest.h"

namespace orbis::test {

class PetDialogTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override {
        ScreenTest::SetUp();
        PetComponent* pets = PetComponent::getInstance();
        pets->addNewPet(1);
        pets->addNewPet(2);
        pets->setCurrentPet(1);
        for (int id : {1, 2}) {
            PetData* pet = pets->getPetData(id);
            ASSERT_NE(pet, nullptr);
            pet->m_bTalent1 = false;
            pet->m_bTalent2 = false;
        }
    }

    // The views on the root layer's content layer with that view name.
    std::vector<Abs_Vesk_UI_View*> rootViews(const std::string& name) const {
        std::vector<Abs_Vesk_UI_View*> found;
        for (eng::Node* child : gameLayer()->getContentLayer()->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            if (view != nullptr && view->getViewType() == name) {
                found.push_back(view);
            }
        }
        return found;
    }

    static int burstsOn(eng::Node* node) {
        int count = 0;
        for (eng::Node* child : node->getChildren()) {
            count += dynamic_cast<eng::ParticleSystemQuad*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
};

}  // namespace orbis::test
