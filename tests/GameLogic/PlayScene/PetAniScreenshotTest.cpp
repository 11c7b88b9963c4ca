#include <gmock/gmock.h>

#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "HudScreenshotFixture.h"
#include "core/LayerColor.h"
#include "core/Scene.h"

namespace {

using PetAniScreenshotTest = HudScreenshotTest;

// Three figures of pet 2 (orange) on a level-12 board: the in-level style
// at half and at full energy, and the small style of the other screens.
TEST_F(PetAniScreenshotTest, FiguresShowThePetItsPlinthAndItsEnergy) {
    ASSERT_NE(makeBoard(Board::Level12), nullptr);
    scene()->addChild(eng::LayerColor::create(eng::Color4B(30, 40, 70, 255), kSide, kSide), -1);
    GameWidget_PetAni* half = GameWidget_PetAni::createPet(2, 1, 3, true);
    GameWidget_PetAni* full = GameWidget_PetAni::createPet(2, 1, 3, true);
    GameWidget_PetAni* small = GameWidget_PetAni::createPet(2, 3, 1, true);
    ASSERT_TRUE(half && full && small);
    half->setPosition(300, 600);
    full->setPosition(640, 600);
    small->setPosition(980, 600);
    for (GameWidget_PetAni* pet : {half, full, small}) scene()->addChild(pet);
    half->addPetSp(55);
    full->addPetSp(99999);
    shoot("pet_figures");

    const Rgb orange{0xfb, 0x8c, 0x00};  // pet 2's body and bar
    const Rgb backdrop{30, 40, 70};
    // The body stands 75 over the armature's feet (50 up), at 0.75.
    EXPECT_PRED2(near, pixelAt(300, 600 + 50 + 75 * 0.75f), orange);
    EXPECT_PRED2(near, pixelAt(640, 600 + 50 + 75 * 0.75f), orange);
    // The bar (120 wide, centred 20 up) fills from the left: half of it.
    EXPECT_PRED2(near, pixelAt(300 - 40, 620), orange);
    EXPECT_FALSE(near(pixelAt(300 + 40, 620), orange)) << pixelAt(300 + 40, 620);
    EXPECT_PRED2(near, pixelAt(640 + 40, 620), orange);
    // The small style stands on its shadow without plinth or bar: below
    // the shadow there is only the backdrop.
    EXPECT_PRED2(near, pixelAt(980 - 25, 600 + 75 * 0.75f), orange) << "the pet at look 2 (a star)";
    EXPECT_PRED2(near, pixelAt(980 - 50, 602), backdrop);
    EXPECT_FALSE(near(pixelAt(300 - 50, 602), backdrop)) << "the plinth under the in-level figure";
}

}  // namespace
