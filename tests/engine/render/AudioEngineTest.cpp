/*
 * Drives the audio engine through its public calls and reads the outcome back from its recorder,
 * which keeps the calls with their times, the state of the music and records of the effects. The
 * engine is a singleton, so the tests count on starting with an empty call list, a known clock and
 * two small scratch files. An effect is followed by the id that playEffect returns, and pausing,
 * resuming and stopping are judged by the state stored under that id.
 */
#include "render/AudioEngine.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

class AudioEngineTest : public test::RenderTest {
protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        // Four bytes are enough, because these tests need the files to be found, not to be decoded
        // as sound.
        writeScratch("sound.bundle/bg_1.wav", std::string("RIFF"));
        writeScratch("sound.bundle/fx_1.wav", std::string("RIFF"));
        audio = AudioEngine::getInstance();
    }
    AudioEngine* audio = nullptr;
    const AudioRecorder& rec() { return AudioEngine::recorder(); }
};

TEST_F(AudioEngineTest, MusicStateFollowsPauseResumeAndStop) {
    audio->preloadBackgroundMusic("sound.bundle/bg_1.wav");
    EXPECT_TRUE(rec().isPreloaded("sound.bundle/bg_1.wav"));
    audio->playBackgroundMusic("sound.bundle/bg_1.wav", true);
    EXPECT_EQ(rec().currentMusic(), "sound.bundle/bg_1.wav");
    EXPECT_TRUE(rec().musicLoops());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    const std::pair<bool, AudioState> steps[] = {
        {true, AudioState::PAUSED},
        {true, AudioState::PAUSED},  // a second pause changes nothing
        {false, AudioState::PLAYING},
        {false, AudioState::PLAYING},
    };
    for (const auto& [pause, state] : steps) {
        if (pause)
            audio->pauseBackgroundMusic();
        else
            audio->resumeBackgroundMusic();
        EXPECT_EQ(rec().musicState(), state);
    }
    // Moves the test clock so that the stops carry a later time than the play: 1700000000 + 2.5 is
    // the value expected at the end.
    Clock::advance(2.5);
    audio->stopBackgroundMusic();
    EXPECT_EQ(rec().musicState(), AudioState::STOPPED);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A stop without release keeps the data; resume does not restart it.
    EXPECT_TRUE(rec().isPreloaded("sound.bundle/bg_1.wav"));
    audio->resumeBackgroundMusic();
    EXPECT_EQ(rec().musicState(), AudioState::STOPPED);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(rec().isPreloaded("sound.bundle/bg_1.wav"));

    // Guards the index below. The first two calls are the preload and the play, so entry 1 is the
    // play, stamped before the clock moved.
    ASSERT_GE(rec().calls().size(), 6u);
    EXPECT_EQ(rec().calls()[1].op, "playBackgroundMusic");
    EXPECT_DOUBLE_EQ(rec().calls()[1].time, 1700000000.0);
    EXPECT_EQ(rec().count("stopBackgroundMusic"), 2);
    for (const AudioCall& c : rec().calls()) {
        if (c.op == "stopBackgroundMusic") {
            EXPECT_DOUBLE_EQ(c.time, 1700000002.5);
        }
    }
}

TEST_F(AudioEngineTest, EffectIdsAndTheirStatesThroughPauseResumeAndStop) {
    const unsigned a = audio->playEffect("sound.bundle/fx_1.wav");
    const unsigned b = audio->playEffect("sound.bundle/fx_1.wav", true, 1.5f, -0.5f, 0.8f);
    EXPECT_NE(a, b);
    ASSERT_NE(rec().effect(b), nullptr);
    EXPECT_TRUE(rec().effect(b)->loop);
    EXPECT_FLOAT_EQ(rec().effect(b)->pitch, 1.5f);
    EXPECT_FLOAT_EQ(rec().effect(b)->gain, 0.8f);

    audio->pauseAllEffects();
    EXPECT_EQ(rec().effectState(a), AudioState::PAUSED);
    EXPECT_EQ(rec().effectState(b), AudioState::PAUSED);
    audio->stopEffect(a);
    audio->resumeAllEffects();
    EXPECT_EQ(rec().effectState(a), AudioState::STOPPED);  // a stopped effect is not resumed
    EXPECT_EQ(rec().effectState(b), AudioState::PLAYING);
    EXPECT_EQ(rec().playingEffects(), std::vector<unsigned>{b});
    audio->stopAllEffects();
    EXPECT_TRUE(rec().playingEffects().empty());
    audio->stopEffect(9999);  // unknown ids are ignored
    // An unknown id reads as STOPPED, so that state alone does not show that an effect was ever
    // played; a null from effect() means there is no record.
    EXPECT_EQ(rec().effectState(9999), AudioState::STOPPED);
}

TEST_F(AudioEngineTest, MissingFilesLogButPlayStillGivesAnId) {
    m_log.clear();
    const unsigned id = audio->playEffect("sound.bundle/fx_404.wav");
    EXPECT_GT(id, 0u);
    EXPECT_EQ(rec().effectState(id), AudioState::PLAYING);
    // One line per file that is not found: the preload and the music below bring the count to 3.
    EXPECT_EQ(m_log.lineCount(), 1);
    EXPECT_TRUE(m_log.contains("fx_404.wav"));
    audio->preloadEffect("sound.bundle/fx_405.wav");
    EXPECT_FALSE(rec().isPreloaded("sound.bundle/fx_405.wav"));
    audio->playBackgroundMusic("sound.bundle/bg_404.wav");
    EXPECT_EQ(rec().currentMusic(), "sound.bundle/bg_404.wav");
    EXPECT_EQ(m_log.lineCount(), 3);
}

TEST_F(AudioEngineTest, ALongSessionKeepsBoundedRecordsAndItsLoopingEffects) {
    const unsigned loop = audio->playEffect("sound.bundle/fx_2.wav", true);
    const unsigned stoppedLoop = audio->playEffect("sound.bundle/fx_3.wav", true);
    audio->stopEffect(stoppedLoop);
    unsigned last = 0;
    // Ten more plays than the call list can hold force the oldest entries out, while the newest
    // must stay at the back.
    for (size_t i = 0; i < AudioRecorder::kMaxCalls + 10; ++i) last = audio->playEffect("sound.bundle/fx_1.wav");
    EXPECT_LE(rec().calls().size(), AudioRecorder::kMaxCalls);
    EXPECT_EQ(rec().calls().back().id, last);
    EXPECT_EQ(rec().effectState(last), AudioState::PLAYING);
    // The looping effect and the newest ones that play once fill the records.
    EXPECT_NE(rec().effect(last - (AudioRecorder::kMaxEffects - 2)), nullptr);
    // One of the kMaxEffects slots goes to the running loop, which leaves kMaxEffects - 1 for
    // single plays. Were the limit 4, last - 2 to last would stay and last - 3 would be gone, as
    // ids rise by one per play.
    EXPECT_EQ(rec().effect(last - (AudioRecorder::kMaxEffects - 1)), nullptr);
    // A looping effect is held on to while it runs; once stopped it is dropped like the older
    // single plays.
    EXPECT_EQ(rec().effect(stoppedLoop), nullptr);
    // The looping effect is still known, and pausing and stopping reach it.
    EXPECT_EQ(rec().effectState(loop), AudioState::PLAYING);
    audio->pauseAllEffects();
    EXPECT_EQ(rec().effectState(loop), AudioState::PAUSED);
    audio->stopEffect(loop);
    EXPECT_EQ(rec().effectState(loop), AudioState::STOPPED);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndEndStopsEverything) {
    struct Case {
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.in);
        audio->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.out);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.out);
    }
    audio->playBackgroundMusic("sound.bundle/bg_1.wav", true);
    const unsigned id = audio->playEffect("sound.bundle/fx_1.wav", true);
    AudioEngine::end();
    // After end() the state is read through the static recorder, not through the audio pointer.
    EXPECT_EQ(rec().musicState(), AudioState::STOPPED);
    EXPECT_EQ(rec().effectState(id), AudioState::STOPPED);
    EXPECT_EQ(rec().calls().back().op, "end");
}

}  // namespace
}  // namespace eng
