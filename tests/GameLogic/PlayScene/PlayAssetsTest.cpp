// Every armature, movement, particle system, picture, sprite frame, font
// and sound the round playback names, found in the generated resource
// pack as the game registers it: a misspelt name fails here instead of
// showing or sounding nothing on the board.

#include <gtest/gtest.h>

#include <string>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameConfig_PlayAssets.h"
#include "platform/FileUtils.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureData.h"
#include "render/ArmatureDataManager.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

using Assets = GameConfig_PlayAssets;

// Files the screens register for the board: the dream flight (the play
// screen, on dream levels), the boss skill's hit (the top bar) and the
// pets' skill shots (the pet figure).
const char* const kScreenFiles[] = {"play_ani.bundle/dream_fly_ani.ExportJson", "play_ani.bundle/witch_fx_1.ExportJson",
                                    "play_ani.bundle/pet_fx_1.ExportJson",      "play_ani.bundle/pet_fx_2.ExportJson",
                                    "play_ani.bundle/pet_fx_3.ExportJson",      "play_ani.bundle/pet_fx_4.ExportJson",
                                    "play_ani.bundle/pet_fx_5.ExportJson",      "play_ani.bundle/pet_fx_6.ExportJson"};
// The idle hint's hands, registered by the board itself when it shows one.
const int kHandDirections[] = {1, 2, 4, 8};

class PlayAssetsTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        auto* armatures = eng::ArmatureDataManager::getInstance();
        for (const char* file : kScreenFiles) armatures->addArmatureFileInfo(file);
        for (const int dir : kHandDirections) {
            armatures->addArmatureFileInfo(Assets::s_szHintHandPicture, Assets::s_szHintHandSheet,
                                           Assets::hintHandFile(Assets::hintHandArmature(dir, false)));
        }
        // The sound folder and extension of the sample configuration.
        model->loadGameCfg(1280, 1280);
    }
    void TearDown() override {
        auto* armatures = eng::ArmatureDataManager::getInstance();
        for (const char* file : kScreenFiles) armatures->removeArmatureFileInfo(file);
        for (const int dir : kHandDirections) {
            armatures->removeArmatureFileInfo(Assets::hintHandFile(Assets::hintHandArmature(dir, false)));
        }
        BoardViewTest::TearDown();
    }

    // What is missing of an armature and the movements played by name
    // (none named: it must have a first movement); empty when all is there.
    static std::string missingOf(const Assets::ArmatureUse& use) {
        eng::Armature* armature = eng::Armature::create(use.armature);
        if (!armature) return "armature " + use.armature;
        const eng::AnimationData* data = armature->getAnimation()->getAnimationData();
        if (use.movements.empty() && armature->getAnimation()->getMovementCount() == 0) {
            return use.armature + " has no movement";
        }
        std::string missing;
        for (const std::string& movement : use.movements) {
            if (!data || !data->getMovement(movement)) missing += use.armature + ":" + movement + " ";
        }
        return missing;
    }
    bool soundExists(const std::string& name) const {
        auto* files = eng::FileUtils::getInstance();
        return files->isFileExist(files->fullPathForFilename(app->getAudioPath_effect(name)));
    }
    static bool fileExists(const std::string& name) {
        auto* files = eng::FileUtils::getInstance();
        return files->isFileExist(files->fullPathForFilename(name));
    }
};

TEST_F(PlayAssetsTest, TheChecksTellAMissingNameApart) {
    EXPECT_NE("", missingOf({"play_fx_ex_9", {}}));
    EXPECT_NE("", missingOf({"play_fx_ex_2", {"ex_2_9"}}));
    EXPECT_EQ(nullptr, eng::ParticleSystemQuad::create("play_ani.bundle/play_crush_9.plist"));
    EXPECT_EQ(nullptr, eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("mkl_9.png"));
    EXPECT_FALSE(soundExists("fx_43"));
    EXPECT_FALSE(fileExists("super-30_9.fnt"));
}

TEST_F(PlayAssetsTest, EveryNameTheRoundPlaybackUsesIsInThePack) {
    for (const Assets::ArmatureUse& use : Assets::allArmatures()) {
        EXPECT_EQ("", missingOf(use));
    }
    for (const std::string& file : Assets::allParticles()) {
        EXPECT_NE(nullptr, eng::ParticleSystemQuad::create(file)) << file;
    }
    for (const std::string& file : Assets::allPictures()) {
        EXPECT_NE(nullptr, eng::Sprite::create(file)) << file;
    }
    for (const std::string& frame : Assets::allFrames()) {
        EXPECT_NE(nullptr, eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) << frame;
    }
    for (const std::string& font : Assets::allFonts()) {
        EXPECT_TRUE(fileExists(font)) << font;
    }
    for (const std::string& sound : Assets::allSounds()) {
        EXPECT_TRUE(soundExists(sound)) << sound;
    }
    for (const std::string& music : Assets::allMusic()) {
        auto* files = eng::FileUtils::getInstance();
        EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(app->getAudioPath_sound(music)))) << music;
    }
    // The lists cover the patterned names: eight combo sounds and four
    // combo grades, the obstacle effects of 18 types with the block's three
    // stages, two aims, four hands, six pets' shots, six crushes.
    EXPECT_EQ(19u + 8u + 4u + 9u, Assets::allSounds().size());
    EXPECT_EQ(5u + 3u + 2u + 4u + 6u + 1u + 18u, Assets::allArmatures().size());
    EXPECT_EQ(5u + 6u, Assets::allParticles().size());
}

}  // namespace
