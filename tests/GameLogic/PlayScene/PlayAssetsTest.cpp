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

// The play screen registers the dream flight on dream levels.
const char* const kDreamFlightFile = "play_ani.bundle/dream_fly_ani.ExportJson";

class PlayAssetsTest : public BoardViewTest {
protected:
    void SetUp() override {
        BoardViewTest::SetUp();
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kDreamFlightFile);
        // The sound folder and extension of the sample configuration.
        model->loadGameCfg(1280, 1280);
    }
    void TearDown() override {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDreamFlightFile);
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
    // The lists cover the patterned names: eight combo sounds, the obstacle
    // effects of 18 types with the block's three stages, six crushes.
    EXPECT_EQ(11u + 8u + 9u, Assets::allSounds().size());
    EXPECT_EQ(5u + 3u + 18u, Assets::allArmatures().size());
    EXPECT_EQ(3u + 6u, Assets::allParticles().size());
}

}  // namespace
