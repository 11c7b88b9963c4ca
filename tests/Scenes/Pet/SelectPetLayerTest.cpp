// The choose-pet dialog on a running game: every pet of the table as an
// icon (owned ones with their level, the selection dark, unowned ones
// grey), the pages of five, choosing with the figure, skill icon, talent
// panel and the change effect, OK handing the pet back once after the exit
// (also unchanged), Close and the back key without it, the opener gone
// before OK, the trial above the dialog, guide 18 and the two screen
// shapes.

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Guide/GuideScene.h"
#include "PetDialogTest.h"
#include "Scenes/Pet/PetTalentPanel.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Pet/SelectPetNode.h"
#include "core/Director.h"
#include "object/RefPtr.h"
#include "platform/FileUtils.h"
#include "render/Armature.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

// Runs the choose-pet dialog inside a live home view: a test opens it through open(), acts by taps
// or direct calls, lets game time pass with advance() and then reads the dialog and the player
// data back. The callback that open() installs appends to one shared list, so a closing test can
// tell no answer, one answer and a repeated answer apart. Tests that need other pets or levels
// change the pet data first and open the dialog afterwards. Dialogs that are inspected after
// closing are held by a RefPtr, because leaving the tree may otherwise free them.
class SelectPetLayerTest : public orbis::test::PetDialogTest {
protected:
    // The dialog on the home view with a callback that notes (pet, still in
    // the tree).
    SelectPetLayer* open(const std::string& parameter, double settle = 0.5) {
        // The parameter is the id of the pet selected at the start, as text: "1" opens with pet 1
        // dark.
        SelectPetLayer* dialog = SelectPetLayer::createMe(parameter);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) {
            return nullptr;
        }
        home()->addChild(dialog, 10);
        // Set before any time passes, so no answer can be missed. The static cast relies on the
        // dialog passing itself as the sender.
        dialog->m_callback = [this](eng::Ref* sender, int petId) {
            chosen.emplace_back(petId, static_cast<SelectPetLayer*>(sender)->getParent() != nullptr);
        };
        // The default of 0.5 s covers the entrance; the guide test passes 0 to watch that span
        // itself.
        advance(settle);
        return dialog;
    }
    // The sample pet table with its rows changed by `edit`, loaded.
    void usePetTable(const std::function<void(std::vector<std::string>&)>& edit) {
        const std::string text = eng::FileUtils::getInstance()->getStringFromFile("pet.txt");
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits at line feeds. A final line feed yields no extra empty row ("a\nb\n" gives a and
        // b), and a last row without one is still taken.
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        edit(lines);
        std::string out;
        for (const std::string& line : lines) {
            // Each row gets its line feed back, so the last row ends with one even if the source
            // text did not.
            out += line + "\n";
        }
        // The edited rows go to a name of their own, which leaves the sample table as it was for
        // later reads.
        writeFile("pet_test.txt", out);
        PetComponent::getInstance()->loadPetConfig("pet_test.txt");
    }
    // Gives 0 when no guide runs. The overlay alone is not enough: the running flag must be set
    // too, or an id left on an idle overlay would count.
    static int runningGuide() {
        GuideScene* overlay = GuideScene::getInstance();
        return overlay != nullptr && GameData::getInstance()->m_bGuideRunning ? overlay->getCurrentGuideId() : 0;
    }
    // Pet id and whether the dialog still had a parent, one entry per callback, in call order.
    std::vector<std::pair<int, bool>> chosen;
};

TEST_F(SelectPetLayerTest, OkHandsTheChangedPetBackOnceAfterTheExitWhileInTheTree) {
    // The reference keeps the dialog readable after it has left the tree, which the parent check
    // at the end needs.
    eng::RefPtr<SelectPetLayer> dialog(open("1"));
    dialog->choose(2);
    ASSERT_TRUE(tapWidget(dialog.get(), "OkButton"));
    // A second OK, Close and the back key during the exit act on nothing.
    dialog->doQuitEvent();
    dialog->onKeyBack();
    // 0.3 s after the tap the exit still runs; the next wait brings the total to 0.8 s, when it is
    // over.
    advance(0.3);
    EXPECT_TRUE(chosen.empty()) << "only after the exit animation";
    advance(0.5);
    // Comparing the whole list checks the pet, the moment and the count together: a second answer
    // would add a second pair.
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(PetComponent::getInstance()->getCurrentPetId(), 1) << "the dialog changes no player state";
}

TEST_F(SelectPetLayerTest, OkWithTheSelectionUnchangedStillCallsBack) {
    eng::RefPtr<SelectPetLayer> dialog(open("1"));
    ASSERT_TRUE(tapWidget(dialog.get(), "OkButton"));
    advance(0.8);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{1, true}}));
}

// Both ways out write to the same list, so the one emptiness check at the end covers the two
// dialogs.
TEST_F(SelectPetLayerTest, CloseAndTheBackKeyAfterAChangeLeaveWithoutThePet) {
    eng::RefPtr<SelectPetLayer> closed(open("1"));
    closed->choose(2);
    ASSERT_TRUE(tapWidget(closed.get(), "CloseButton"));
    advance(0.8);
    eng::RefPtr<SelectPetLayer> backed(open("1"));
    backed->choose(2);
    backed->onKeyBack();
    advance(0.8);
    EXPECT_EQ(closed->getParent(), nullptr);
    EXPECT_EQ(backed->getParent(), nullptr);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(PetComponent::getInstance()->getCurrentPetId(), 1);
}

TEST_F(SelectPetLayerTest, EveryPetHasAnIconOwnedInColourUnownedGrey) {
    // Set before opening, so that the icon is built with level 3 and differs from the level 1 of
    // the other owned pet.
    PetComponent::getInstance()->getPetData(2)->m_nLevel = 3;
    SelectPetLayer* dialog = open("1");
    struct Case {
        int pet;
        bool owned;
        std::string normal;
        bool bright;
    };
    // Pets 3 and 6 expect the same frame: an unowned pet's picture does not follow its id, while
    // an owned pet's does.
    const std::vector<Case> cases = {
        {1, true, "icon_cwtx1.png", false},  // the current pet: dark
        {2, true, "icon_cwtx2.png", true},
        {3, false, "icon_cwtx4hui.png", true},
        {6, false, "icon_cwtx4hui.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pet);
        SelectPetNode* node = dialog->getPetNode(c.pet);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getContentSize(), eng::Size(120, 100));
        EXPECT_EQ(node->getSelectPetNodeData().type,
                  c.owned ? SelectPetNode::NodeType_Owned : SelectPetNode::NodeType_NotOwned);
        // An unowned pet carries -1 instead of a level.
        EXPECT_EQ(node->getSelectPetNodeData().level, c.owned ? (c.pet == 2 ? 3 : 1) : -1);
        EXPECT_EQ(node->getButton()->getNormalTextureName(), c.normal);
        EXPECT_EQ(node->getButton()->isBright(), c.bright);
        // The owned pets carry the level badge.
        EXPECT_EQ(node->getChildrenCount(), c.owned ? 2u : 1u);
    }
    // Child 0 is the button and child 1 the badge, so this index exists only on an owned pet's
    // node.
    const eng::Vec2 badgeAt = dialog->getPetNode(2)->getChildren().at(1)->getPosition();
    EXPECT_EQ(badgeAt, eng::Vec2(60, -15));

    // Tapping an unowned pet or the selected one changes nothing.
    SelectPetNode* unowned = dialog->getPetNode(3);
    // (60, 50) is the middle of the 120 x 100 node, converted to the world position that a tap
    // needs.
    tapAt(unowned->convertToWorldSpace(eng::Vec2(60, 50)));
    frames(1);
    EXPECT_EQ(dialog->getSelectedPetId(), 1);
    EXPECT_EQ(effectPlays("fx_50"), 0);
    // Choosing the selected pet again must stop early; the change sound is the sign that a change
    // ran.
    dialog->choose(1);
    EXPECT_EQ(effectPlays("fx_50"), 0);
    expectLayoutMatchesLookups(SelectPetLayer::kLayoutFile);
    expectLanguageKeys("pet_select", {"title", "ok_button", "tips"});
    expectFramesExist({"icon_cwtx4hui.png", "icon_djk.png", "btn_cwkz1.png", "btn_cwkz2.png", "icon_petskill01.png"});
}

TEST_F(SelectPetLayerTest, SevenPetsTakeTwoPagesOfFive) {
    usePetTable([](std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line.rfind("6,", 0) == 0) {
                // Turns a copy of the "6,..." row into "7,...", the same pet data under a new id.
                // The loop has to end right after the push, because growing the vector invalidates
                // the iterators it runs on.
                lines.push_back("7" + line.substr(1));
                break;
            }
        }
    });
    SelectPetLayer* dialog = open("1");
    const float w = widget(dialog, "PetNodeLayer")->getContentSize().width;
    // A page holds three icons 175 apart and two below them. Pet 6 starts the next page, at the
    // first icon's place plus one page width.
    const std::vector<eng::Vec2> expected = {{145, 185}, {320, 185},     {495, 185},    {235, 60},
                                             {410, 60},  {w + 145, 185}, {w + 320, 185}};
    for (int pet = 1; pet <= 7; ++pet) {
        SelectPetNode* node = dialog->getPetNode(pet);
        ASSERT_NE(node, nullptr) << pet;
        EXPECT_EQ(node->getPosition(), expected[static_cast<size_t>(pet - 1)]) << pet;
    }
    // Pet 6 sits on the second page here and still gives a rectangle.
    EXPECT_GT(dialog->getGuideRect("select_pet_6").size.width, 0.0f);
}

TEST_F(SelectPetLayerTest, TheGuideRectangles) {
    SelectPetLayer* dialog = open("1");
    EXPECT_GT(dialog->getGuideRect("select_pet_ok").size.width, 0.0f);
    EXPECT_GT(dialog->getGuideRect("select_pet_6").size.width, 0.0f) << "pet 6's icon, owned or not";
    EXPECT_EQ(dialog->getGuideRect("other"), eng::Rect());
    // The first dialog leaves before the table is reloaded, so none is open on the old rows.
    dialog->removeFromParent();

    usePetTable([](std::vector<std::string>& lines) {
        // The rows to keep are collected in a second vector, since erasing inside the loop would
        // invalidate its iterators.
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            if (line.rfind("6,", 0) != 0) {
                kept.push_back(line);
            }
        }
        lines = kept;
    });
    SelectPetLayer* withoutSix = open("1");
    // Without an icon for pet 6 the answer is the empty rectangle, the same as for an unknown
    // name.
    EXPECT_EQ(withoutSix->getGuideRect("select_pet_6"), eng::Rect());
}

TEST_F(SelectPetLayerTest, AChangeShowsThePetAndRemovesItsEffectHalfASecondLater) {
    // Pet 3 must be owned before opening, because an unowned pet cannot be chosen and the test
    // needs two changes in a row.
    PetComponent::getInstance()->addNewPet(3);
    SelectPetLayer* dialog = open("1");
    GameWidget_PetAni* first = dialog->getPetFigure();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPetId(), 1);
    EXPECT_EQ(first->getStyle(), 1);
    EXPECT_EQ(dialog->getChangeEffect(), nullptr);

    dialog->choose(2);
    EXPECT_EQ(effectPlays("fx_50"), 1);
    eng::Armature* effect = dialog->getChangeEffect();
    ASSERT_NE(effect, nullptr);
    // The figure is fetched again after the change; the pointer taken earlier belongs to pet 1's
    // figure and may be gone.
    EXPECT_EQ(dialog->getPetFigure()->getPetId(), 2);
    EXPECT_FALSE(dialog->getPetIcon(2)->isBright());
    EXPECT_TRUE(dialog->getPetIcon(1)->isBright());
    auto* skill = dynamic_cast<eng::ui::ImageView*>(widget(dialog, "SkillIcon"));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getTextureName(), "icon_petskill02.png");
    EXPECT_EQ(dialog->getTalentPanel()->getPetId(), 2);
    EXPECT_EQ(textOf(dialog, "NameLabel"), "Tangerine");

    // A second change 0.3 s later keeps the running effect; it goes 0.5 s
    // after the change that made it.
    advance(0.3);
    // At 0.3 s. The same effect pointer must come back afterwards: the new change neither replaces
    // it nor adds another.
    dialog->choose(3);
    EXPECT_EQ(effectPlays("fx_50"), 2);
    EXPECT_EQ(dialog->getChangeEffect(), effect);
    EXPECT_EQ(dialog->getPetFigure()->getPetId(), 3);
    // Counts the figures in the content layer, so an old one left beneath the new one would show
    // as 2.
    int figures = 0;
    for (eng::Node* child : dialog->getContentLayer()->getChildren()) {
        figures += dynamic_cast<GameWidget_PetAni*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(figures, 1);
    // 0.3 + 0.17 = 0.47 s after the first change, just before the removal; the next step reaches
    // 0.52 s, just after it. Had the second change restarted the time, the effect would last until
    // 0.8 s.
    advance(0.17);
    EXPECT_NE(dialog->getChangeEffect(), nullptr);
    advance(0.05);
    EXPECT_EQ(dialog->getChangeEffect(), nullptr);
    // The second change's own step finds nothing left to remove.
    advance(0.5);
    EXPECT_EQ(dialog->getChangeEffect(), nullptr);
}

TEST_F(SelectPetLayerTest, TheOpenerGoneBeforeOkIsNotCalled) {
    eng::Node* opener = eng::Node::create();
    home()->addChild(opener);
    eng::RefPtr<SelectPetLayer> dialog(open("1"));
    // The other tests set no opener and still get their answer, so the tree check applies only
    // once one is set.
    dialog->setOpener(opener);
    dialog->choose(2);
    // The test holds no reference of its own to the opener and does not touch it after this.
    opener->removeFromParent();
    ASSERT_TRUE(tapWidget(dialog.get(), "OkButton"));
    advance(0.8);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(dialog->getParent(), nullptr);

    // With its opener in the tree the callback runs.
    eng::Node* staying = eng::Node::create();
    home()->addChild(staying);
    // The list is still empty here, so the single pair expected below can only come from this
    // second dialog.
    eng::RefPtr<SelectPetLayer> second(open("1"));
    second->setOpener(staying);
    ASSERT_TRUE(tapWidget(second.get(), "OkButton"));
    advance(0.8);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, bool>>{{1, true}}));
}

TEST_F(SelectPetLayerTest, TheTrialOpensAboveAndLeavesTheSelectionAndTheShadow) {
    SelectPetLayer* dialog = open("1");
    dialog->choose(2);
    // The button's anchor point is converted to world space, so the tap lands on it whatever the
    // layer's place and scale.
    tapAt(dialog->getTrialButton()->convertToWorldSpace(dialog->getTrialButton()->getAnchorPointInPoints()));
    frames(1);
    PetTrialLayer* trial = nullptr;
    for (eng::Node* child : home()->getChildren()) {
        if (auto* found = dynamic_cast<PetTrialLayer*>(child)) {
            trial = found;
        }
    }
    ASSERT_NE(trial, nullptr);
    // Selected pet and opener name joined by an underscore; the trial takes both from this text.
    EXPECT_EQ(trial->getParameter(), "2_petSelect");
    EXPECT_EQ(trial->getLocalZOrder(), dialog->getLocalZOrder() + 1);
    // Lets the trial open fully, then gives its exit a full second, so that its sheet has been
    // dealt with before the figure is made below.
    advance(0.5);
    trial->onKeyBack();
    advance(1.0);
    EXPECT_EQ(dialog->getSelectedPetId(), 2);
    EXPECT_TRUE(dialog->isRunning());
    // A figure made after the trial's sheet went still has its shadow.
    GameWidget_PetAni* figure = GameWidget_PetAni::createPet(2, 1, 1, true);
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->getShadow(), nullptr);
}

TEST_F(SelectPetLayerTest, Guide18StartsAfterTheEntrance) {
    std::vector<CheckPoint> records;
    // Levels 1 to 5 get filled records and level 6 an empty one. The list is in place before the
    // dialog opens, as the guide depends on the player's progress.
    for (int id = 1; id < 6; ++id) {
        records.emplace_back(id, 1000, 1, false, false);
    }
    records.emplace_back(6, 0, 0, false, false);
    LevelComponent::getInstance()->setCheckpointList(records);
    open("1", 0.0);
    // Guide 18 must be absent at 0.4 s and running at 0.5 s, which places its start at the end of
    // the entrance.
    advance(0.4);
    EXPECT_NE(runningGuide(), SelectPetLayer::kGuideId);
    advance(0.1);
    EXPECT_EQ(runningGuide(), SelectPetLayer::kGuideId);
}

TEST_F(SelectPetLayerTest, TheTwoScreenShapes) {
    SelectPetLayer* dialog = open("1");
    PetTalentPanel* panel = dialog->getTalentPanel();
    ASSERT_NE(panel, nullptr);
    // The panel hangs on the dialog and not on the content layer, so it keeps its own scale and
    // place when the content is scaled.
    EXPECT_EQ(panel->getParent(), dialog);
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    const eng::Size portrait = dialog->getContentSize();
    EXPECT_EQ(dialog->getContentLayer()->getPosition(), eng::Vec2(portrait.width / 2, portrait.height / 2 + 150));
    EXPECT_EQ(panel->getContentSize(), eng::Size(650, 330));
    // Across the bottom, centred, no wider than the screen.
    const float across = std::min(1.0f, portrait.width / 650);
    EXPECT_FLOAT_EQ(panel->getScale(), across);
    EXPECT_EQ(panel->getPosition(), eng::Vec2((portrait.width - 650 * across) / 2, 0));

    // The size is set on the node before changeSize is called with the same numbers, so the two
    // agree during the new layout.
    dialog->setContentSize(eng::Size(1136, 639));
    dialog->changeSize(1136, 639, true, 1.0f);
    EXPECT_EQ(dialog->getContentLayer()->getPosition(), eng::Vec2(568, 319.5f));
    // 639 / 760 * 0.9 is about 0.757: the body takes nine tenths of the screen height.
    EXPECT_NEAR(dialog->getContentLayer()->getScale(), 639.0f / 760.0f * 0.9f, 1e-4f);
    EXPECT_EQ(panel->getContentSize(), eng::Size(330, 650));
    EXPECT_EQ(panel->getScale(), 0.75f);
    // Flush with the right edge and centred in height: x = 1136 - 247.5 = 888.5 and y = (639 -
    // 487.5) / 2 = 75.75.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(1136 - 330 * 0.75f, (639 - 650 * 0.75f) / 2));
}

TEST_F(SelectPetLayerTest, Screenshot) {
    // A full second instead of the default lets the opening motion settle before the picture is
    // taken.
    open("1", 1.0);
    screenshot("select_pet_1");
}

}  // namespace
