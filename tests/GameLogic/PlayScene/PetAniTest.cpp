/*
 * Checks the pet figure: which armature a pet and level select, which parts each style has, and
 * how energy, animations, the skill and taps behave. A figure is created or updated with a pet id
 * and level, which set its look and energy capacity; energy fills the bar until the full notice
 * goes out, and using the skill spends it and starts a chain of animations that ends in the stand.
 * Much of this runs on time, so the tests advance the clock to just before and just after each
 * expected moment. The board model in force decides about the plinth, so tests that look at it
 * make their board before the figure.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "HudWidgetFixture.h"
#include "core/Scene.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/LoadingBar.h"

namespace {

// Pet 2 of the sample table: skill power 110, 130, 150, 170 at levels 1-4.
constexpr int kPet = 2;

class PetAniTest : public HudWidgetTest {
protected:
    // A figure of pet 2 in the scene at (400, 300).
    GameWidget_PetAni* makePet(int level, int style = 3, bool playNow = true) {
        // The result may be null, and then nothing is added to the scene; tests that go on to use
        // the figure check it first.
        GameWidget_PetAni* pet = GameWidget_PetAni::createPet(kPet, level, style, playNow);
        if (pet != nullptr) {
            pet->setPosition(400, 300);
            scene()->addChild(pet);
        }
        return pet;
    }
    static std::string movement(const GameWidget_PetAni* pet) {
        // A figure can exist without an armature, so an empty string stands for no movement.
        return pet->getArmature() ? pet->getArmature()->getAnimation()->getCurrentMovementID() : std::string();
    }
    static bool playing(const GameWidget_PetAni* pet) {
        return pet->getArmature() && pet->getArmature()->getAnimation()->isPlaying();
    }
    static int plays(const GameWidget_PetAni* pet) {
        int count = 0;
        // Counts the starts in the animation's call log, which reveals a restart that the movement
        // name alone would hide.
        for (const auto& call : pet->getArmature()->getAnimation()->getCallLog()) count += call.op == "play" ? 1 : 0;
        return count;
    }
    static bool registered(const std::string& file) {
        // The key is the full bundle path; with the bare name the lookup would not match the file
        // as it is named here.
        return eng::ArmatureDataManager::getInstance()->isFileRegistered("play_ani.bundle/" + file + ".ExportJson");
    }
};

TEST_F(PetAniTest, LooksGoByPairsOfLevels) {
    // The pairs agree with (level + 1) / 2 in whole numbers: levels 3 and 4 both give 2, and level
    // 0 gives 0.
    const int looks[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}};
    for (const auto& row : looks) {
        EXPECT_EQ(GameWidget_PetAni::getAniIdByLevel(row[0]), row[1]) << "level " << row[0];
    }
}

TEST_F(PetAniTest, TheArmatureIsMadeAgainOnlyWhenTheLookChanges) {
    GameWidget_PetAni* pet = makePet(1);
    ASSERT_NE(pet, nullptr);
    eng::Armature* first = pet->getArmature();
    ASSERT_NE(first, nullptr);
    // The name is built from the pet id and the look, not the level, each with two digits.
    EXPECT_EQ(first->getArmatureName(), "play_pet_02_01");
    EXPECT_EQ(pet->getPetSpMax(), 110);
    pet->addPetSp(50);

    // Level 2 shares look 1: only the level and the capacity change.
    pet->updatePetAni(kPet, 2, true);
    EXPECT_EQ(pet->getArmature(), first);
    EXPECT_EQ(pet->getPetLevel(), 2);
    EXPECT_EQ(pet->getPetSpMax(), 130);
    // The energy survives because the armature was kept; the change of look further down sets it
    // to 0.
    EXPECT_FLOAT_EQ(pet->getPetSp(), 50);

    // Level 3 is look 2: a new armature, its files instead of the old
    // look's, the energy back to 0; the full-charge effect stays registered.
    pet->updatePetAni(kPet, 3, true);
    ASSERT_NE(pet->getArmature(), nullptr);
    EXPECT_NE(pet->getArmature(), first);
    EXPECT_EQ(pet->getArmature()->getArmatureName(), "play_pet_02_02");
    EXPECT_EQ(pet->getArmature()->getParent(), pet);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(pet->getPetSpMax(), 150);
    EXPECT_FLOAT_EQ(pet->getPetSp(), 0);
    // Movement names are pet, look and animation. Asking to play at once starts animation 4, the
    // stand, on the new armature too.
    EXPECT_EQ(movement(pet), "02_02_04");
    EXPECT_FALSE(registered("play_pet_02_01"));
    EXPECT_TRUE(registered("play_pet_02_02"));
    EXPECT_TRUE(registered("pet_fx_2"));
    EXPECT_TRUE(registered("pet_fx_ex_1"));

    // Another pet at the same look unloads pet 2's skill effect as well.
    pet->updatePetAni(3, 3, true);
    // The pet id is part of the name, so another pet needs a new armature although the look is
    // still 2.
    EXPECT_EQ(pet->getArmature()->getArmatureName(), "play_pet_03_02");
    EXPECT_FALSE(registered("pet_fx_2"));
    EXPECT_TRUE(registered("pet_fx_3"));
}

TEST_F(PetAniTest, ANegativePetIdGivesNoFigure) {
    EXPECT_EQ(GameWidget_PetAni::createPet(-1, 1, 3, true), nullptr);
    // Pet 0 at level 0 is accepted, unlike a negative id, but gives a figure with no armature.
    // Callers have to check getArmature as well as the figure itself.
    GameWidget_PetAni* none = GameWidget_PetAni::createPet(0, 0, 1, true);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getArmature(), nullptr);
    EXPECT_FALSE(none->isPetVisible());
}

// Sizes and places of the style table, with and without a board model.
TEST_F(PetAniTest, EachStyleHasItsSizeAndParts) {
    struct Row {
        int style;
        bool board;
        float width, height, petY;
        bool shadow;
        float shadowY;
        bool plinth, bar;
    };
    // The board matters to the plinth alone, and only in styles 2 and 3. The energy bar belongs to
    // style 3 with or without a board, and style 0 has neither shadow, plinth nor bar.
    const Row rows[] = {
        {0, false, 160, 170, 0, false, 0, false, false}, {1, false, 160, 170, 0, true, 5, false, false},
        {1, true, 160, 170, 0, true, 5, false, false},   {2, false, 230, 240, 50, true, 55, false, false},
        {2, true, 230, 240, 50, true, 55, true, false},  {3, false, 230, 240, 50, true, 55, false, true},
        {3, true, 230, 240, 50, true, 55, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "style " << row.style << (row.board ? " on a board" : ""));
        if (row.board) {
            ASSERT_NE(makeBoard(Board::Level12), nullptr);
        } else {
            // A board made for an earlier row would otherwise still be there and give this row a
            // plinth.
            dropBoard();
        }
        // The figure is not added to the scene: its size and parts must be in place as soon as it
        // is created.
        GameWidget_PetAni* pet = GameWidget_PetAni::createPet(kPet, 1, row.style, true);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->getContentSize(), eng::Size(row.width, row.height));
        EXPECT_EQ(pet->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        const float middle = row.width / 2;
        ASSERT_NE(pet->getArmature(), nullptr);
        EXPECT_EQ(pet->getArmature()->getPosition(), eng::Vec2(middle, row.petY));
        EXPECT_EQ(pet->getArmature()->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(pet->getArmature()->getScale(), 0.75f);
        // Stops the test on a mismatch, so the block below can use the shadow without a null
        // check. The plinth and the bar are handled the same way.
        ASSERT_EQ(pet->getShadow() != nullptr, row.shadow);
        if (row.shadow) {
            EXPECT_EQ(pet->getShadow()->getFrameName(), "zd_dizuo_touying.png");
            EXPECT_EQ(pet->getShadow()->getPosition(), eng::Vec2(middle, row.shadowY));
            EXPECT_EQ(pet->getShadow()->getOpacity(), 128);
            EXPECT_FLOAT_EQ(pet->getShadow()->getScale(), 0.75f);
        }
        ASSERT_EQ(pet->getPlinth() != nullptr, row.plinth);
        if (row.plinth) {
            EXPECT_EQ(pet->getPlinth()->getFrameName(), "pet_dizuo_" + std::to_string(kSceneOfLevel12) + ".png");
            EXPECT_EQ(pet->getPlinth()->getPosition(), eng::Vec2(middle, 0));
            EXPECT_EQ(pet->getPlinth()->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
            EXPECT_FLOAT_EQ(pet->getPlinth()->getScale(), 1.0f);
            // Drawn under the shadow: same z-order, added first.
            EXPECT_LT(pet->getPlinth()->getOrderOfArrival(), pet->getShadow()->getOrderOfArrival());
        }
        ASSERT_EQ(pet->getBarBackground() != nullptr, row.bar);
        ASSERT_EQ(pet->getEnergyBar() != nullptr, row.bar);
        if (row.bar) {
            EXPECT_EQ(pet->getBarBackground()->getFrameName(), "pet_bar_bg.png");
            EXPECT_EQ(pet->getBarBackground()->getPosition(), eng::Vec2(middle, 20));
            EXPECT_EQ(pet->getBarBackground()->getLocalZOrder(), 2);
            const eng::Size bg = pet->getBarBackground()->getContentSize();
            // The bar is a child of its background, so its position is given in the background's
            // own coordinates and puts it in the middle.
            EXPECT_EQ(pet->getEnergyBar()->getParent(), pet->getBarBackground());
            EXPECT_EQ(pet->getEnergyBar()->getPosition(), eng::Vec2(bg.width / 2, bg.height / 2));
            EXPECT_EQ(pet->getEnergyBar()->getTextureName(), "pet_bar_2.png");
            EXPECT_FLOAT_EQ(pet->getEnergyBar()->getPercent(), 0);
            ASSERT_NE(pet->getBarIcon(), nullptr);
            EXPECT_EQ(pet->getBarIcon()->getPosition(), eng::Vec2(-12, bg.height / 2 + 2));
            EXPECT_FLOAT_EQ(pet->getBarIcon()->getScale(), 0.5f);
        }
    }
}

TEST_F(PetAniTest, ScalingTouchesTheArmatureAndTheShadowOnly) {
    ASSERT_NE(makeBoard(Board::Level12), nullptr);
    GameWidget_PetAni* pet = makePet(1);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->getPlinth(), nullptr);
    // The plinth and the bar keep scale 1 since they belong to the figure's frame, not to the pet
    // standing in it.
    pet->updatePetScale(0.5f);
    EXPECT_FLOAT_EQ(pet->getArmature()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(pet->getShadow()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(pet->getPlinth()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(pet->getBarBackground()->getScale(), 1.0f);
}

TEST_F(PetAniTest, ThePlinthShowsTheBoardsSceneAndIsNeverReplaced) {
    const struct {
        Board board;
        std::string frame;
    } rows[] = {
        {Board::Level12, "pet_dizuo_2.png"}, {Board::Dream, "pet_dizuo_1.png"}, {Board::Arena, "pet_dizuo_1.png"}};
    // The plinth is picked while the figure is created, so the board has to be made first. Dream
    // and arena boards both use frame 1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        ASSERT_NE(makeBoard(row.board), nullptr);
        GameWidget_PetAni* pet = GameWidget_PetAni::createPet(kPet, 1, 2, true);
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(pet->getPlinth(), nullptr);
        EXPECT_EQ(pet->getPlinth()->getFrameName(), row.frame);
    }
    // Level 12 first, then a dream board: the plinth of scene 2 stays.
    ASSERT_NE(makeBoard(Board::Level12), nullptr);
    GameWidget_PetAni* pet = GameWidget_PetAni::createPet(kPet, 1, 3, true);
    eng::Sprite* plinth = pet->getPlinth();
    ASSERT_NE(makeBoard(Board::Dream), nullptr);
    // Going from level 1 to 3 changes the look and rebuilds the armature, yet the plinth must
    // remain the same sprite with the frame of the first board.
    pet->updatePetAni(kPet, 3, true);
    EXPECT_EQ(pet->getPlinth(), plinth);
    EXPECT_EQ(plinth->getFrameName(), "pet_dizuo_2.png");
}

TEST_F(PetAniTest, HidingTakesThePlinthAlongOnDreamBoardsOnly) {
    for (const Board board : {Board::Level12, Board::Dream}) {
        const bool dream = board == Board::Dream;
        SCOPED_TRACE(dream ? "dream" : "level 12");
        ASSERT_NE(makeBoard(board), nullptr);
        GameWidget_PetAni* pet = makePet(1);
        ASSERT_NE(pet->getPlinth(), nullptr);
        // The first argument hides or shows, the second asks for the appear effect. The effect is
        // passed here as well, to show that it is ignored while hiding.
        pet->hidePetAndProgressBar(true, true);
        EXPECT_FALSE(pet->getArmature()->isVisible());
        EXPECT_FALSE(pet->getBarBackground()->isVisible());
        EXPECT_FALSE(pet->getShadow()->isVisible());
        EXPECT_FALSE(pet->getBarIcon()->isVisible());
        // On the level board the empty plinth stays in view; on a dream board it goes and comes
        // back with the pet.
        EXPECT_EQ(pet->getPlinth()->isVisible(), !dream);
        EXPECT_FALSE(pet->isPetVisible());
        EXPECT_EQ(pet->getArmature()->getChildrenCount(), 0u) << "no appear effect while hiding";

        pet->hidePetAndProgressBar(false, true);
        EXPECT_TRUE(pet->isPetVisible());
        EXPECT_TRUE(pet->getPlinth()->isVisible());
        // The appear effect stands over the pet for 0.5 s.
        ASSERT_EQ(pet->getArmature()->getChildrenCount(), 1u);
        auto* appear = dynamic_cast<eng::Armature*>(pet->getArmature()->getChildren().at(0));
        ASSERT_NE(appear, nullptr);
        EXPECT_EQ(appear->getArmatureName(), "pet_fx_ex_1");
        EXPECT_EQ(appear->getAnimation()->getCurrentMovementID(), "1_0_1");
        EXPECT_EQ(appear->getPosition(), eng::Vec2(0, 100));
        EXPECT_EQ(appear->getLocalZOrder(), 100);
        // The effect is a child of the armature, so the child count tells when it is gone: still
        // there at 0.45 s, removed by 0.55 s.
        advance(0.45);
        EXPECT_EQ(pet->getArmature()->getChildrenCount(), 1u);
        advance(0.1);
        EXPECT_EQ(pet->getArmature()->getChildrenCount(), 0u);
        pet->removeFromParent();
    }
    // A style-1 figure has no bar: hiding leaves it as it is.
    GameWidget_PetAni* small = GameWidget_PetAni::createPet(kPet, 1, 1, true);
    // Without a bar the call changes nothing, so it can't be used to hide a small figure.
    small->hidePetAndProgressBar(true, false);
    EXPECT_TRUE(small->isPetVisible());
}

TEST_F(PetAniTest, AnimationZeroShowsMovementOneAndOnlyTheStandLoops) {
    GameWidget_PetAni* pet = makePet(1, 3, false);
    ASSERT_NE(pet, nullptr);
    // -1 means that no animation has been asked for yet.
    EXPECT_EQ(pet->getCurrentAni(), -1);
    EXPECT_FALSE(playing(pet));
    const struct {
        int ani;
        const char* movement;
        bool loops;
    } rows[] = {{4, "02_01_04", true},
                {0, "02_01_01", false},
                {1, "02_01_01", false},
                {2, "02_01_02", false},
                {3, "02_01_03", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ani);
        pet->playAni(row.ani);
        // Animations 0 and 1 share movement 01 but stay distinct as current animation, because
        // their follow-ups differ: 0 goes on to 3 and 1 goes on to 2.
        EXPECT_EQ(pet->getCurrentAni(), row.ani);
        EXPECT_EQ(movement(pet), row.movement);
        ASSERT_NE(pet->getArmature()->getAnimation()->getCurrentMovement(), nullptr);
        EXPECT_EQ(pet->getArmature()->getAnimation()->getCurrentMovement()->loop, row.loops);
    }
    // Asked again, the current animation is not restarted.
    pet->playAni(4);
    // Taken after the stand is already current, so a rise in the count could only come from the
    // second request.
    const int before = plays(pet);
    pet->playAni(4);
    EXPECT_EQ(plays(pet), before);
}

TEST_F(PetAniTest, AMissingMovementPlaysNothingButIsStillCurrent) {
    GameWidget_PetAni* pet = makePet(1);
    const int before = plays(pet);
    pet->playAni(7);
    // The current animation records what was asked for, not what is on screen: it says 7 while the
    // armature still shows the stand.
    EXPECT_EQ(pet->getCurrentAni(), 7);
    EXPECT_EQ(plays(pet), before);
    EXPECT_EQ(movement(pet), "02_01_04");
}

TEST_F(PetAniTest, TheSkillRunsAtTheFirstMouthEventThenThreeAndTheStand) {
    GameWidget_PetAni* pet = makePet(1);
    ASSERT_NE(pet, nullptr);
    std::vector<eng::Vec2> mouths;
    pet->m_fnMouthPoint = [&mouths](const eng::Vec2& point) { mouths.push_back(point); };
    int skills = 0;
    int currentAtSkill = -1;
    // The skill is refused while the energy is below the capacity; the return value is how the
    // caller learns of it.
    EXPECT_FALSE(pet->usePetSkill([&] { ++skills; }));  // no energy yet
    pet->addPetSp(99999);
    ASSERT_TRUE(pet->usePetSkill([&] {
        ++skills;
        currentAtSkill = pet->getCurrentAni();
    }));
    EXPECT_EQ(pet->getCurrentAni(), 0);
    EXPECT_EQ(movement(pet), "02_01_01");
    // The energy is spent as soon as the skill is accepted, about half a second before its effect
    // runs.
    EXPECT_FLOAT_EQ(pet->getPetSp(), 0);

    // "mouth0" at frame 8 of 24 fps reports the mouth: above the middle of
    // the figure, by the pet's 0.75 scale (the mouth bone stands 30 over a
    // body at 75 that grows to 1.15 by frame 12).
    advance(0.45);
    EXPECT_EQ(skills, 0);
    ASSERT_EQ(mouths.size(), 1u);
    EXPECT_NEAR(mouths[0].x, 400, 0.01);
    const float feet = 300 + 50;
    // The body is still growing when the point is taken, so a range is checked: 350 + 105 * 0.75 =
    // 428.75 up to 350 + 109.5 * 0.75 = 432.125, with 0.01 to spare.
    EXPECT_GE(mouths[0].y, feet + (75 + 30) * 0.75f - 0.01f);
    EXPECT_LE(mouths[0].y, feet + (75 + 30 * 1.15f) * 0.75f + 0.01f);
    EXPECT_EQ(pet->getPetMouthPoint(), mouths[0]);

    // "mouth" at frame 12: the skill, once, while the skill move is current;
    // animation 3 is current at once and shows 0.5 s later.
    advance(0.1);
    EXPECT_EQ(skills, 1);
    // The callback sees 0 because it runs before the follow-up is stored; 3 is current by the time
    // it has returned.
    EXPECT_EQ(currentAtSkill, 0);
    EXPECT_EQ(pet->getCurrentAni(), 3);
    // Now 0.95 s after the start. The follow-up was stored at 0.5 s and is due at 1.0 s, so the
    // skill movement must still be showing.
    advance(0.4);
    EXPECT_EQ(movement(pet), "02_01_01");
    advance(0.1);
    EXPECT_EQ(movement(pet), "02_01_03");
    // Movement 03 has a "mouth" of its own: no skill is pending any more.
    advance(0.9);
    EXPECT_EQ(skills, 1);
    // Reaches 2.05 s. Movement 03 began at about 1.0 s and has completed by now, which brings back
    // the stand.
    advance(0.1);
    EXPECT_EQ(pet->getCurrentAni(), 4);
    EXPECT_EQ(movement(pet), "02_01_04");
    EXPECT_TRUE(playing(pet));
}

// The follow-up of each animation, and what a later call cancels.
TEST_F(PetAniTest, PlayNextAniStoresTheFollowUpAtOnceAndPlaysItAfterTheDelay) {
    GameWidget_PetAni* pet = makePet(1);
    // Only 1 and 0 have a follow-up here, 2 and 3 in turn. For 4, 2 and 3 the call leaves the
    // current animation and the movement as they are.
    const struct {
        int from;
        int current;  // right after playNextAni(0.6)
        const char* shown;
    } rows[] = {{4, 4, "02_01_04"}, {1, 2, "02_01_02"}, {0, 3, "02_01_03"}, {2, 2, "02_01_02"}, {3, 3, "02_01_03"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from);
        pet->playAni(row.from);
        const std::string before = movement(pet);
        pet->playNextAni(0.6f);
        EXPECT_EQ(pet->getCurrentAni(), row.current);
        // The current animation has already changed, but the armature must keep the old movement
        // until 0.6 s have passed. The checks at 0.55 s and 0.65 s enclose that moment.
        advance(0.55);
        EXPECT_EQ(movement(pet), before);
        advance(0.1);
        EXPECT_EQ(movement(pet), row.shown);
    }
    // 2 ends in the stand when its movement completes.
    pet->playAni(1);
    pet->playNextAni(0.6f);
    // First the delay of 0.6 s, then the whole of movement 02; its completion, not a timer set by
    // the caller, leads to the stand.
    advance(0.65 + 1.05);
    EXPECT_EQ(pet->getCurrentAni(), 4);
    EXPECT_EQ(movement(pet), "02_01_04");

    // A new animation cancels a pending follow-up.
    pet->playAni(1);
    pet->playNextAni(0.6f);
    // Without the cancelling, movement 02 would replace the stand 0.6 s after the call above.
    pet->playAni(4);
    advance(0.7);
    EXPECT_EQ(movement(pet), "02_01_04");
}

TEST_F(PetAniTest, FullEnergyPostsItsNoticeOnceEachTimeItIsReached) {
    GameWidget_PetAni* pet = makePet(1);
    auto full = NotifyLog::listen(GameWidget_PetAni::s_szSpFull);
    pet->addPetSp(55);
    // 55 of a capacity of 110 is exactly half.
    EXPECT_FLOAT_EQ(pet->getEnergyBar()->getPercent(), 50);
    EXPECT_TRUE(full->payloads.empty());
    EXPECT_EQ(pet->getFullChargeFx(), nullptr);

    pet->addPetSp(1e9f);
    // Energy is capped at the capacity, so an excess is lost and not carried into the next charge.
    EXPECT_FLOAT_EQ(pet->getPetSp(), 110);
    EXPECT_FLOAT_EQ(pet->getEnergyBar()->getPercent(), 100);
    // Posted at once, with the pet id, and the flare plays.
    EXPECT_EQ(full->payloads, std::vector<std::string>{"2"});
    EXPECT_EQ(effectPlays("fx_51"), 1);
    ASSERT_NE(pet->getFullChargeFx(), nullptr);
    EXPECT_EQ(pet->getFullChargeFx()->getParent(), pet->getBarBackground());
    EXPECT_EQ(pet->getFullChargeFx()->getAnimation()->getCurrentMovementID(), "1_0_2");
    EXPECT_TRUE(pet->getFullChargeFx()->isVisible());

    // Neither more energy, nor time, nor a refresh of the bar may repeat the notice while the
    // figure stays full.
    pet->addPetSp(10);
    advance(1.0);
    pet->updatePetEnergyProgress();
    EXPECT_EQ(full->payloads.size(), 1u);
    EXPECT_EQ(effectPlays("fx_51"), 1);

    pet->clearPetSp();
    // The effect is stopped and hidden but still exists, so a non-null getFullChargeFx does not
    // mean that the figure is full.
    EXPECT_FALSE(pet->getFullChargeFx()->isVisible());
    EXPECT_FALSE(pet->getFullChargeFx()->getAnimation()->isPlaying());
    EXPECT_FLOAT_EQ(pet->getEnergyBar()->getPercent(), 0);
    // Clearing the energy re-armed the notice, so the second fill posts and sounds again.
    pet->addPetSp(200);
    EXPECT_EQ(full->payloads.size(), 2u);
    EXPECT_EQ(effectPlays("fx_51"), 2);
    // Takes the listener off while full still holds it, before it goes out of scope at the end of
    // the test.
    app->removeNotifyListener(full.get());
}

// Level 5 lies beyond pet 2's four levels: a capacity of 0.
TEST_F(PetAniTest, ACapacityOfZeroCountsAsFullWithAFullBar) {
    GameWidget_PetAni* pet = makePet(5);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPetSpMax(), 0);
    auto full = NotifyLog::listen(GameWidget_PetAni::s_szSpFull);
    pet->addPetSp(25);
    // The cap is 0, so the 25 added leave nothing, yet the bar must show 100 and not the result of
    // dividing 0 by 0.
    EXPECT_FLOAT_EQ(pet->getPetSp(), 0);
    EXPECT_FLOAT_EQ(pet->getEnergyBar()->getPercent(), 100);
    EXPECT_EQ(full->payloads.size(), 1u);
    // Zero energy meets a capacity of zero, so the skill is accepted.
    EXPECT_TRUE(pet->usePetSkill([] {}));
    app->removeNotifyListener(full.get());

    // An unknown pet keeps the capacity it had.
    pet->updatePetAni(kPet, 1, true);
    EXPECT_EQ(pet->getPetSpMax(), 110);
    pet->updatePetAni(77, 1, true);
    // Pet 77 is not in the table; the 110 comes from the update before it.
    EXPECT_EQ(pet->getPetSpMax(), 110);
}

TEST_F(PetAniTest, TheHitAreaCoversTheFigureLessFiftyAndReportsReleasedTaps) {
    for (const int style : {1, 3}) {
        SCOPED_TRACE(style);
        GameWidget_PetAni* pet = makePet(1, style);
        std::vector<GameWidget_PetAni*> taps;
        pet->addTouchEvent([&taps](GameWidget_PetAni* figure) { taps.push_back(figure); });
        // Holds a reference so that the first button outlives its replacement and can still be
        // asked for its parent at the end.
        const eng::RefPtr<eng::ui::Button> held(pet->getHitButton());
        eng::ui::Button* button = held.get();
        ASSERT_NE(button, nullptr);
        const eng::Size size = pet->getContentSize();
        EXPECT_EQ(button->getContentSize(), eng::Size(size.width - 50, size.height));
        EXPECT_EQ(button->getPosition(), eng::Vec2(size.width / 2, 0));
        EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        // The button is fully transparent but must still take touches.
        EXPECT_EQ(button->getOpacity(), 0);
        step();

        // The figure's middle is at x 400; the area leaves 25 on each side.
        input()->injectTouchBegan(1, 400, 400);
        // A press alone reports nothing; the callback runs on release and gets the figure, not the
        // button.
        EXPECT_TRUE(taps.empty());
        input()->injectTouchEnded(1, 400, 400);
        EXPECT_EQ(taps, std::vector<GameWidget_PetAni*>{pet});
        // Ten units inside the figure's left edge but outside the area, which starts 25 in. For
        // style 1 that is x 330, with the figure from 320 and the area from 345.
        input()->tap(400 - size.width / 2 + 10, 400);
        EXPECT_EQ(taps.size(), 1u);

        // A second call replaces the area.
        pet->addTouchEvent([&taps](GameWidget_PetAni* figure) { taps.push_back(figure); });
        EXPECT_NE(pet->getHitButton(), button);
        // The old area must leave the tree, or two buttons would lie over the figure.
        EXPECT_EQ(button->getParent(), nullptr);
        pet->removeFromParent();
    }
}

}  // namespace
