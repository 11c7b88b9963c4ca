// Music and effects through Vesk_App, observed on the engine's recording
// audio back-end.

#include <gtest/gtest.h>

#include "FrameworkHarness.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"
#include "platform/UserDefault.h"
#include "render/AudioEngine.h"

namespace {

// Starts the application for each test and then clears the recorder, so counts cover the test's
// own calls and not those of start-up. The app pointer is taken once; a test that restarts or
// releases the application has to fetch the new instance itself.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.startApp();
        app = Vesk_App::getInstance();
        rec().clearCalls();
    }

    static eng::AudioRecorder& rec() { return eng::AudioEngine::recorder(); }

    FrameworkHarness harness;
    Vesk_App* app = nullptr;
};

TEST_F(AudioTest, PathsJoinFolderNameAndExtension) {
    EXPECT_EQ(app->getAudioPath_sound("bg_1"), "sound.bundle/bg_1.mp3");
    EXPECT_EQ(app->getAudioPath_effect("fx_5"), "sound.bundle/fx_5.mp3");
    EXPECT_EQ(app->getAudioPath_sound(""), "");
    // The configuration is written before the restart so that the new instance picks it up. The
    // three parts are joined as they stand, "a/" + "bg_2" + ".ogg", so the folder needs its own
    // slash and the extension its own dot.
    harness.writeResource("vesk.cfg", R"({"audio": {"path": "a/", "sound": ".ogg", "effect": ".wav"}})");
    harness.restartApp();
    EXPECT_EQ(Vesk_App::getInstance()->getAudioPath_sound("bg_2"), "a/bg_2.ogg");
    EXPECT_EQ(Vesk_App::getInstance()->getAudioPath_effect("fx_1"), "a/fx_1.wav");
}

TEST_F(AudioTest, CurrentMusicIsNeverRestarted) {
    eng::LogCapture log;
    EXPECT_TRUE(app->sound_play("bg_1", -1));
    // Asking for the current piece again still returns true, but the new loop count is dropped:
    // the music goes on looping although this call passes 0.
    EXPECT_TRUE(app->sound_play("bg_1", 0));
    EXPECT_EQ(rec().count("playBackgroundMusic"), 1);
    EXPECT_EQ(rec().currentMusic(), "sound.bundle/bg_1.mp3");
    EXPECT_TRUE(rec().musicLoops());
    const std::string text = log.text();
    const auto first = text.find("play audio[sound.bundle/bg_1.mp3]");
    EXPECT_NE(first, std::string::npos);
    // Searching from just after the first hit finds a second log line if there is one.
    EXPECT_EQ(text.find("play audio[", first + 1), std::string::npos);

    // Stopped, it is still current: playing it again does nothing.
    app->sound_stop();
    app->sound_play("bg_1", -1);
    EXPECT_EQ(rec().musicState(), eng::AudioState::STOPPED);

    // Another piece stops the old one and plays once when loops is not -1.
    app->sound_play("bg_3", 0);
    EXPECT_EQ(rec().currentMusic(), "sound.bundle/bg_3.mp3");
    EXPECT_FALSE(rec().musicLoops());
    EXPECT_EQ(rec().musicState(), eng::AudioState::PLAYING);
    // One preload for bg_1 and one for bg_3; the repeated requests for bg_1 added none.
    EXPECT_EQ(rec().count("preloadBackgroundMusic"), 2);
}

TEST_F(AudioTest, MusicOffKeepsTheLastRequestForLater) {
    app->sound_setOn(false);
    app->sound_play("bg_2", -1);
    EXPECT_EQ(rec().count("playBackgroundMusic"), 0);
    // The path is remembered although nothing was played, and this is what switching music on
    // again starts from, loop setting included.
    EXPECT_EQ(app->getCurrentSoundPath(), "sound.bundle/bg_2.mp3");
    // The fallback is the opposite of the expected value, so a missing key fails the check instead
    // of passing by accident.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("sound", true));

    app->sound_setOn(true);
    EXPECT_EQ(rec().currentMusic(), "sound.bundle/bg_2.mp3");
    EXPECT_TRUE(rec().musicLoops());
    EXPECT_EQ(rec().musicState(), eng::AudioState::PLAYING);
    eng::UserDefault::getInstance()->reload();
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("sound", false));

    // Already on: only the setting is written.
    rec().clearCalls();
    app->sound_setOn(true);
    EXPECT_TRUE(rec().calls().empty());
}

TEST_F(AudioTest, EffectHandlesAreIdsPlusOne) {
    const unsigned handle = app->effect_play("fx_5", false);
    // A handle is the engine's effect id plus one, so id 0 becomes handle 1 and handle 0 stays
    // free to mean that nothing was played.
    ASSERT_GE(handle, 1u);
    const eng::EffectRecord* effect = rec().effect(handle - 1);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->path, "sound.bundle/fx_5.mp3");
    EXPECT_EQ(effect->state, eng::AudioState::PLAYING);
    EXPECT_FLOAT_EQ(effect->pitch, 1.0f);
    EXPECT_FLOAT_EQ(effect->pan, 0.0f);
    EXPECT_FLOAT_EQ(effect->gain, 1.0f);
    EXPECT_EQ(rec().count("preloadEffect", "sound.bundle/fx_5.mp3"), 1);

    const unsigned loop = app->effect_play("fx_7", true);
    app->effect_stop(handle);
    EXPECT_EQ(rec().effectState(handle - 1), eng::AudioState::STOPPED);
    EXPECT_EQ(rec().effectState(loop - 1), eng::AudioState::PLAYING);
    // Handle 0 stands for all effects here: the loop was still playing one line earlier and is
    // stopped by this call.
    app->effect_stop(0);
    EXPECT_TRUE(rec().playingEffects().empty());
}

TEST_F(AudioTest, EffectsOffPlayNothingAndPreloadNothing) {
    app->effect_setOn(false);
    EXPECT_EQ(app->effect_play("fx_5", false), 0u);
    app->effect_preload("fx_9");
    app->effect_play_click();
    EXPECT_EQ(rec().count("playEffect"), 0);
    EXPECT_EQ(rec().count("preloadEffect"), 0);
    // Unlike playing and preloading, unloading reaches the engine even while effects are off.
    app->effect_unload("fx_9");
    EXPECT_EQ(rec().count("unloadEffect", "sound.bundle/fx_9.mp3"), 1);
    eng::UserDefault::getInstance()->reload();
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("effect", true));
}

TEST_F(AudioTest, PauseStopsEffectsForGoodAndMusicResumes) {
    app->sound_play("bg_1", -1);
    // A looping effect is used because it would not end by itself, so its stopped state comes from
    // the pause.
    const unsigned handle = app->effect_play("fx_3", true);
    app->onPause();
    EXPECT_EQ(rec().musicState(), eng::AudioState::PAUSED);
    EXPECT_EQ(rec().effectState(handle - 1), eng::AudioState::STOPPED);
    app->onResume();
    EXPECT_EQ(rec().musicState(), eng::AudioState::PLAYING);
    EXPECT_EQ(rec().effectState(handle - 1), eng::AudioState::STOPPED);
    EXPECT_EQ(rec().count("resumeAllEffects"), 0);
}

TEST_F(AudioTest, SwitchesComeFromTheStoredSettings) {
    eng::UserDefault::getInstance()->setBoolForKey("sound", false);
    eng::UserDefault::getInstance()->setBoolForKey("effect", false);
    // The settings must be stored and the old instance released before the next getInstance(),
    // since the switches are read when the new instance is made.
    Vesk_App::releaseInstance();
    Vesk_App* fresh = Vesk_App::getInstance();
    EXPECT_FALSE(fresh->sound_isOn());
    EXPECT_FALSE(fresh->effect_isOn());
    // While music is off, stop, pause and resume leave the engine alone.
    rec().clearCalls();
    fresh->sound_stop();
    fresh->sound_pause();
    fresh->sound_resume();
    EXPECT_TRUE(rec().calls().empty());
}

TEST_F(AudioTest, StartUpAppliesTheConfiguredVolumes) {
    harness.writeResource("vesk.cfg", R"({"audio": {"sound_volume": 0.25, "effect_volume": 0.5}})");
    harness.restartApp();
    // The volumes are checked on both sides, in the engine and in the application's own getters,
    // so the two cannot drift apart unnoticed.
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(rec().effectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Vesk_App::getInstance()->sound_getVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Vesk_App::getInstance()->effect_getVolume(), 0.5f);
}

TEST_F(AudioTest, DestructionStopsMusicAndEffects) {
    app->sound_play("bg_1", -1);
    app->effect_play("fx_1", true);
    Vesk_App::releaseInstance();
    EXPECT_EQ(rec().musicState(), eng::AudioState::STOPPED);
    EXPECT_TRUE(rec().playingEffects().empty());
    // Shutting the engine down is expected exactly once, in addition to stopping the music and the
    // looping effect.
    EXPECT_EQ(rec().count("end"), 1);
}

}  // namespace
