// The choose-pet dialog the level entries open: the player's pets with the
// selected one dark, choosing, OK handing the pet back once after the exit
// while the dialog is still in the tree, Close and the back key without it.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "MapScreenTest.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "object/RefPtr.h"
#include "ui/Button.h"

namespace {

// Set-up adds pets 2 and 3 only, so pet 1, which most tests open with, must already be owned by
// then. The callbacks of all dialogs opened in one test write to the same list.
class SelectPetLayerTest : public orbis::test::MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        finishScreenGuides();
        PetComponent::getInstance()->addNewPet(2);
        PetComponent::getInstance()->addNewPet(3);
    }
    // The dialog with a callback that notes (pet, still in the tree).
    SelectPetLayer* open(const std::string& parameter) {
        SelectPetLayer* dialog = SelectPetLayer::createMe(parameter);
        EXPECT_NE(dialog, nullptr);
        home()->addChild(dialog, 10);
        // The parent is read when the callback runs, so the flag tells whether the dialog was
        // still attached at the moment it handed the pet over.
        dialog->m_callback = [this](eng::Ref* sender, int petId) {
            auto* self = static_cast<SelectPetLayer*>(sender);
            chosen.push_back({petId, self->getParent() != nullptr});
        };
        advance(0.5);
        return dialog;
    }
    std::vector<std::pair<int, bool>> chosen;
};

TEST_F(SelectPetLayerTest, OkHandsTheSelectedPetBackOnceWhileStillInTheTree) {
    // The reference keeps the dialog alive after it leaves the tree, so its parent can still be
    // read at the end.
    eng::RefPtr<SelectPetLayer> dialog(open("1"));
    ASSERT_NE(dialog->getPetIcon(1), nullptr);
    EXPECT_FALSE(dialog->getPetIcon(1)->isBright()) << "the selected pet is dark";
    EXPECT_TRUE(dialog->getPetIcon(2)->isBright());
    ASSERT_TRUE(tapWidget(dialog.get(), "OkButton"));
    // Close and a direct quit arrive while the exit started by OK is still running. They must
    // neither cancel the pending callback nor add a second one.
    ASSERT_TRUE(tapWidget(dialog.get(), "CloseButton"));
    dialog->doQuitEvent();
    // The callback is due between 0.3 and 0.6 seconds after OK, so this first wait ends before it
    // and the next one after it.
    advance(0.3);
    EXPECT_TRUE(chosen.empty()) << "after the exit animation";
    advance(0.3);
    EXPECT_THAT(chosen, testing::ElementsAre(std::make_pair(1, true)));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 1) << "the dialog changes no player state";
}

TEST_F(SelectPetLayerTest, ChoosingMovesTheSelection) {
    eng::RefPtr<SelectPetLayer> dialog(open("1"));
    // Choosing 3 twice keeps it selected rather than toggling it off, 99 has no pet and leaves 3
    // in place, and 2 then takes over.
    const struct {
        int pet;
        int selected;
    } steps[] = {{3, 3}, {3, 3}, {99, 3}, {2, 2}};
    for (const auto& step : steps) {
        dialog->choose(step.pet);
        EXPECT_EQ(dialog->getSelectedPetId(), step.selected) << "pet " << step.pet;
    }
    EXPECT_TRUE(dialog->getPetIcon(3)->isBright());
    EXPECT_FALSE(dialog->getPetIcon(2)->isBright());
    ASSERT_TRUE(tapWidget(dialog.get(), "OkButton"));
    advance(0.6);
    EXPECT_THAT(chosen, testing::ElementsAre(std::make_pair(2, true)));
}

TEST_F(SelectPetLayerTest, CloseAndTheBackKeyLeaveWithoutThePet) {
    eng::RefPtr<SelectPetLayer> closed(open("1"));
    // A pet other than the opening one is chosen first, so leaving by Close must drop a changed
    // selection too.
    closed->choose(2);
    ASSERT_TRUE(tapWidget(closed.get(), "CloseButton"));
    // Opening the second dialog advances 0.5 seconds, during which the first one is already
    // leaving. The wait below therefore covers both exits.
    eng::RefPtr<SelectPetLayer> backed(open("1"));
    backed->onKeyBack();
    advance(0.6);
    EXPECT_EQ(closed->getParent(), nullptr);
    EXPECT_EQ(backed->getParent(), nullptr);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SelectPetLayerTest, TheGuideRectangles) {
    SelectPetLayer* dialog = open("1");
    EXPECT_GT(dialog->getGuideRect("select_pet_ok").size.width, 0.0f);
    // A pet without an icon and an unknown name both give the empty rectangle, not a failure.
    EXPECT_EQ(dialog->getGuideRect("select_pet_6"), eng::Rect()) << "pet 6 is not owned";
    EXPECT_EQ(dialog->getGuideRect("other"), eng::Rect());
    expectLayoutMatchesLookups("SelectPetLayer.json");
    expectLanguageKeys("pet_select", {"title", "ok_button"});
}

TEST_F(SelectPetLayerTest, Screenshot) {
    open("2");
    screenshot("SelectPetLayer");
}

}  // namespace
