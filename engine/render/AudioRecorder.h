#pragma once
// What the audio engine was asked to do, kept for tests (the headless
// back-end plays nothing): a call log with times, the music and its state,
// the state of every effect id and the volumes.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

enum class AudioState { STOPPED, PLAYING, PAUSED };

struct AudioCall {
    double time = 0.0;   // the wall clock (manual in tests)
    std::string op;      // "playBackgroundMusic", "playEffect", ...
    std::string path;    // as given by the caller
    unsigned id = 0;     // the effect id, where there is one
    float value = 0.0f;  // volume, or 1 for loop = true
};

struct EffectRecord {
    std::string path;
    bool loop = false;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    AudioState state = AudioState::STOPPED;
};

class AudioRecorder {
public:
    const std::vector<AudioCall>& calls() const { return m_calls; }
    // How many calls of an operation (optionally for one path) were made.
    int count(const std::string& op, const std::string& path = std::string()) const;

    const std::string& currentMusic() const { return m_music; }
    AudioState musicState() const { return m_musicState; }
    bool musicLoops() const { return m_musicLoop; }
    float musicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }
    // STOPPED for an id never handed out.
    AudioState effectState(unsigned id) const;
    const EffectRecord* effect(unsigned id) const;
    bool isPreloaded(const std::string& path) const { return m_preloaded.count(path) != 0; }
    std::vector<unsigned> playingEffects() const;

    // Forgets the calls; states and volumes stay.
    void clearCalls() { m_calls.clear(); }

    // The recorder runs for the whole life of the game, so it keeps only
    // the latest calls, and drops the oldest records of effects that play
    // once (or were stopped) when there are too many; looping effects that
    // still play are always kept.
    static constexpr size_t kMaxCalls = 20000;
    static constexpr size_t kMaxEffects = 1000;

private:
    friend class AudioEngine;
    void record(const std::string& op, const std::string& path, unsigned id, float value);
    void addEffect(unsigned id, const EffectRecord& effect);

    std::vector<AudioCall> m_calls;
    std::string m_music;
    AudioState m_musicState = AudioState::STOPPED;
    bool m_musicLoop = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::map<unsigned, EffectRecord> m_effects;
    std::set<std::string> m_preloaded;
};

}  // namespace eng
