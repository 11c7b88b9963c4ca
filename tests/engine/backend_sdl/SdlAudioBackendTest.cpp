/*
 * Runs the SDL audio backend against a driver name that cannot open and against SDL's dummy
 * driver, so no sound hardware is needed. The fixture writes a WAV file into a per-process
 * directory; its tests choose the driver through SDL_AUDIODRIVER before they construct the
 * backend, then query play state and levels by effect id. Teardown ends the engine before it quits
 * SDL audio and deletes the files. The pan table at the end needs neither fixture nor device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend_sdl/SdlAudioBackend.h"
#include "backend_sdl/SdlRuntime.h"
#include "base/Log.h"
#include "render/AudioEngine.h"
#include "support/SceneTestSupport.h"

namespace eng {
namespace {

// A second of a quiet 16-bit mono tone as a WAV file.
std::string writeWav(const std::filesystem::path& path) {
    const uint32_t rate = 22050, samples = rate;
    std::vector<uint8_t> data;
    auto u32 = [&](uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first: 22050 (0x5622) becomes 22
        // 56 00 00.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    };
    data.insert(data.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 36 more header bytes plus 44100 bytes of
    // samples, 44136 in all.
    u32(36 + samples * 2);
    data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample. The byte rate and frame size must agree with 16-bit
    // mono, hence the factor 2.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    data.insert(data.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    // The sign flips every 50 samples, which makes a square wave of 22050 / 100, about 220 Hz. The
    // cast keeps the two's complement bits of -800.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 800 : -800));
    FILE* f = std::fopen(path.string().c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    return path.string();
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        m_dir = std::filesystem::temp_directory_path() / ("orbis_sdl_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_wav = writeWav(m_dir / "beep.wav");
    }
    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();  // ends the audio engine while the device is open
        SdlRuntime::quitAudio();
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::string m_wav;
    LogCapture m_log;
};

// Every call, with and without a device, on real and missing files.
void exercise(SdlAudioBackend& audio, const std::string& wav) {
    audio.preloadMusic(wav.c_str());
    audio.playMusic(wav.c_str(), true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.5f);
    audio.stopMusic(true);
    audio.playMusic("/no/such/music.mp3", false);
    audio.preloadEffect("/no/such/effect.wav");
    // The file does not exist, so the pause, resume and stop below address an id without a sound
    // behind it.
    audio.playEffect(9, "/no/such/effect.wav", false, 1.0f, 0.0f, 1.0f);
    audio.setEffectsVolume(0.3f);
    audio.pauseEffect(9);
    audio.resumeEffect(9);
    audio.stopEffect(9);
    audio.unloadEffect(wav.c_str());
}

TEST_F(SdlAudioBackendTest, WithoutADeviceEverythingIsSilentAndNothingFails) {
    // Has to be set before the backend is constructed, because SDL picks its driver when audio is
    // opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend audio;
    EXPECT_FALSE(audio.isAudible());
    audio.playEffect(1, m_wav.c_str(), true, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(audio.isEffectPlaying(1));
    exercise(audio, m_wav);
    audio.shutdown();
}

TEST_F(SdlAudioBackendTest, EffectsPlayOnChannelsUntilStopped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.isAudible()) << "the dummy driver opens a device";
    // Both effects loop, so the one-second sound cannot run out before the checks below.
    audio.playEffect(1, m_wav.c_str(), true, 1.0f, -0.5f, 1.0f);
    audio.playEffect(2, m_wav.c_str(), true, 1.0f, 0.5f, 1.0f);
    EXPECT_TRUE(audio.isEffectPlaying(1));
    EXPECT_TRUE(audio.isEffectPlaying(2));
    audio.stopEffect(1);
    EXPECT_FALSE(audio.isEffectPlaying(1));
    EXPECT_TRUE(audio.isEffectPlaying(2));
    // Unloading the sound stops what plays it.
    audio.unloadEffect(m_wav.c_str());
    EXPECT_FALSE(audio.isEffectPlaying(2));
    exercise(audio, m_wav);
    audio.shutdown();
    EXPECT_FALSE(audio.isAudible());
}

TEST_F(SdlAudioBackendTest, EachEffectKeepsItsGainUnderTheEffectsVolume) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    constexpr int kFull = 128;  // the mixer's full level
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.isAudible());
    audio.setEffectsVolume(1.0f);
    audio.playEffect(1, m_wav.c_str(), true, 1.0f, 0.0f, 1.0f);
    audio.playEffect(2, m_wav.c_str(), true, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(audio.effectLevel(1), kFull);
    EXPECT_EQ(audio.effectLevel(2), kFull / 2);
    audio.setEffectsVolume(0.5f);
    // Level is gain times effects volume times 128: 1.0 * 0.5 gives 64 here, and 0.5 * 0.5 gives
    // 32 for the second effect. The change reaches effects that are already playing.
    EXPECT_EQ(audio.effectLevel(1), kFull / 2);
    EXPECT_EQ(audio.effectLevel(2), kFull / 4);
    audio.stopEffect(2);
    // A stopped effect has no level left to report, which -1 tells apart from a silent 0.
    EXPECT_EQ(audio.effectLevel(2), -1);
    audio.shutdown();
}

TEST_F(SdlAudioBackendTest, TheAudioEngineDrivesItsEffectsByTheirIds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto owned = std::make_unique<SdlAudioBackend>();
    // The engine takes ownership below; this pointer stays usable for queries only until
    // AudioEngine::end().
    SdlAudioBackend* audio = owned.get();
    ASSERT_TRUE(audio->isAudible());
    AudioEngine* engine = AudioEngine::getInstance();
    engine->setBackend(std::move(owned));
    const unsigned first = engine->playEffect(m_wav, true);
    const unsigned second = engine->playEffect(m_wav, true);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    engine->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    engine->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    // Ending the engine shuts the backend down with it.
    AudioEngine::end();
    AudioEngine::resetRecorder();
}

TEST(SdlAudioPanTest, TheCentreKeepsBothSidesAtFullLevel) {
    struct Case {
        float pan;
        int left, right;
    } cases[] = {
        {0.0f, 255, 255}, {-1.0f, 255, 0}, {1.0f, 0, 255}, {-0.5f, 255, 128},
        {0.5f, 128, 255}, {-3.0f, 255, 0}, {3.0f, 0, 255}, {std::nanf(""), 255, 255},
    };
    // Only the side away from the pan is lowered: at -0.5 the right side gets 255 * 0.5 = 127.5,
    // rounded to 128. Values beyond -1 and 1 act like the limits, and NaN acts like the centre.
    for (const Case& c : cases) {
        uint8_t left = 0, right = 0;
        SdlAudioBackend::panLevels(c.pan, &left, &right);
        EXPECT_EQ(left, c.left) << "pan " << c.pan;
        EXPECT_EQ(right, c.right) << "pan " << c.pan;
    }
}

}  // namespace
}  // namespace eng
