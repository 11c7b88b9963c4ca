/*
 * Turns requests for music and effects into a log entry in the shared recorder, a change of the
 * recorded state and, when a back-end is installed, a call to it. The state lives in the recorder
 * and not in the engine, so pausing, resuming and the getters behave the same with or without
 * sound. Play and preload requests look up the full path for the back-end, while the recorder
 * keeps the path as the caller spelled it. The id returned by playEffect ties later stop, pause
 * and resume calls to their effect.
 */
#include "render/AudioEngine.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"

#include <algorithm>

namespace eng {
namespace {
AudioEngine* g_instance = nullptr;
// Kept outside the engine object, so that deleting the engine in end() leaves the log and the
// states readable.
AudioRecorder g_recorder;

// Brings a volume into the range 0 to 1: 1.7 becomes 1 and -0.5 becomes 0.
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

void AudioEngine::end() {
    if (!g_instance) return;
    // Both stops go through the back-end, so they must come before its shutdown. They also mark
    // the recorded states as stopped, which matters because the recorder outlives the engine.
    g_instance->stopAllEffects();
    g_instance->stopBackgroundMusic(true);
    if (g_instance->m_backend) g_instance->m_backend->shutdown();
    g_recorder.record("end", "", 0, 0.0f);
    delete g_instance;
    g_instance = nullptr;
}

AudioRecorder& AudioEngine::recorder() { return g_recorder; }

// Puts states and volumes back to their defaults as well as emptying the log. The id counter sits
// in the engine and runs on, so ids handed out earlier are unknown to the new record.
void AudioEngine::resetRecorder() { g_recorder = AudioRecorder(); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { m_backend = std::move(backend); }

std::string AudioEngine::resolve(const std::string& path, const char* what) const {
    std::string full = ResourceFile::existingPath(path);
    if (full.empty()) ENG_LOG_WARN("audio: %s not found [%s]", what, path.c_str());
    return full;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    g_recorder.record("preloadBackgroundMusic", path, 0, 0.0f);
    const std::string full = resolve(path, "music");
    if (full.empty()) return;
    // Keyed by the path as given, so isPreloaded() has to be asked with the same spelling. The
    // entry is made without a back-end too.
    g_recorder.m_preloaded.insert(path);
    if (m_backend) m_backend->preloadMusic(full.c_str());
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    g_recorder.record("playBackgroundMusic", path, 0, loop ? 1.0f : 0.0f);
    // The state is set before the file is looked up, so a missing file still counts as the
    // current, playing music.
    g_recorder.m_music = path;
    g_recorder.m_musicLoop = loop;
    g_recorder.m_musicState = AudioState::PLAYING;
    const std::string full = resolve(path, "music");
    if (!full.empty() && m_backend) m_backend->playMusic(full.c_str(), loop);
}

void AudioEngine::stopBackgroundMusic(bool release) {
    g_recorder.record("stopBackgroundMusic", g_recorder.m_music, 0, release ? 1.0f : 0.0f);
    g_recorder.m_musicState = AudioState::STOPPED;
    // m_music keeps its name after a stop, so a later stop with release = true still finds the
    // entry to erase.
    if (release) g_recorder.m_preloaded.erase(g_recorder.m_music);
    if (m_backend) m_backend->stopMusic(release);
}

void AudioEngine::pauseBackgroundMusic() {
    g_recorder.record("pauseBackgroundMusic", g_recorder.m_music, 0, 0.0f);
    // Pausing stopped music is logged but changes nothing; otherwise a later resume would find
    // PAUSED and start it.
    if (g_recorder.m_musicState != AudioState::PLAYING) return;
    g_recorder.m_musicState = AudioState::PAUSED;
    if (m_backend) m_backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    g_recorder.record("resumeBackgroundMusic", g_recorder.m_music, 0, 0.0f);
    if (g_recorder.m_musicState != AudioState::PAUSED) return;
    g_recorder.m_musicState = AudioState::PLAYING;
    if (m_backend) m_backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return g_recorder.m_musicState == AudioState::PLAYING; }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is logged, so the log, the getter and the back-end agree: a request for
    // 1.7 shows up as 1 in each.
    g_recorder.m_musicVolume = clampVolume(volume);
    g_recorder.record("setBackgroundMusicVolume", "", 0, g_recorder.m_musicVolume);
    if (m_backend) m_backend->setMusicVolume(g_recorder.m_musicVolume);
}

float AudioEngine::getBackgroundMusicVolume() const { return g_recorder.m_musicVolume; }

void AudioEngine::preloadEffect(const std::string& path) {
    g_recorder.record("preloadEffect", path, 0, 0.0f);
    const std::string full = resolve(path, "effect");
    if (full.empty()) return;
    g_recorder.m_preloaded.insert(path);
    if (m_backend) m_backend->preloadEffect(full.c_str());
}

void AudioEngine::unloadEffect(const std::string& path) {
    g_recorder.record("unloadEffect", path, 0, 0.0f);
    g_recorder.m_preloaded.erase(path);
    // Asks FileUtils directly instead of going through resolve(), which would log a warning for a
    // file that is gone.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty() && m_backend) m_backend->unloadEffect(full.c_str());
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // A new engine starts at id 1; log entries of calls that concern no single effect carry 0.
    const unsigned id = m_nextId++;
    g_recorder.record("playEffect", path, id, loop ? 1.0f : 0.0f);
    // Recorded before the lookup, so the returned id can be stopped or paused even if the file is
    // missing. Nothing reports the natural end of a sound: an effect that plays once stays PLAYING
    // here until it is stopped, paused or dropped from the record.
    g_recorder.addEffect(id, EffectRecord{path, loop, pitch, pan, gain, AudioState::PLAYING});
    const std::string full = resolve(path, "effect");
    if (!full.empty() && m_backend) m_backend->playEffect(id, full.c_str(), loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    g_recorder.record("stopEffect", "", id, 0.0f);
    auto it = g_recorder.m_effects.find(id);
    // An id that is unknown, or whose record was dropped, ends here with just the log entry.
    if (it == g_recorder.m_effects.end()) return;
    it->second.state = AudioState::STOPPED;
    if (m_backend) m_backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    g_recorder.record("pauseEffect", "", id, 0.0f);
    auto it = g_recorder.m_effects.find(id);
    if (it == g_recorder.m_effects.end() || it->second.state != AudioState::PLAYING) return;
    it->second.state = AudioState::PAUSED;
    if (m_backend) m_backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    g_recorder.record("resumeEffect", "", id, 0.0f);
    auto it = g_recorder.m_effects.find(id);
    if (it == g_recorder.m_effects.end() || it->second.state != AudioState::PAUSED) return;
    it->second.state = AudioState::PLAYING;
    if (m_backend) m_backend->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    g_recorder.record("stopAllEffects", "", 0, 0.0f);
    for (auto& [id, e] : g_recorder.m_effects) {
        if (e.state == AudioState::STOPPED) continue;
        e.state = AudioState::STOPPED;
        if (m_backend) m_backend->stopEffect(id);
    }
}

void AudioEngine::pauseAllEffects() {
    g_recorder.record("pauseAllEffects", "", 0, 0.0f);
    for (auto& [id, e] : g_recorder.m_effects) {
        if (e.state != AudioState::PLAYING) continue;
        e.state = AudioState::PAUSED;
        if (m_backend) m_backend->pauseEffect(id);
    }
}

void AudioEngine::resumeAllEffects() {
    g_recorder.record("resumeAllEffects", "", 0, 0.0f);
    for (auto& [id, e] : g_recorder.m_effects) {
        // Paused effects are not told apart by how they were paused, so this also resumes those
        // paused one by one with pauseEffect().
        if (e.state != AudioState::PAUSED) continue;
        e.state = AudioState::PLAYING;
        if (m_backend) m_backend->resumeEffect(id);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    g_recorder.m_effectsVolume = clampVolume(volume);
    g_recorder.record("setEffectsVolume", "", 0, g_recorder.m_effectsVolume);
    if (m_backend) m_backend->setEffectsVolume(g_recorder.m_effectsVolume);
}

float AudioEngine::getEffectsVolume() const { return g_recorder.m_effectsVolume; }

}  // namespace eng
