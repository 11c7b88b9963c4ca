#pragma once
// Background music and sound effects. Every call is recorded (see
// AudioRecorder); a back-end, when one is installed, makes the sound. A file
// that cannot be found logs one line and is otherwise ignored: playEffect
// still hands out an id.

#include "render/AudioBackend.h"
#include "render/AudioRecorder.h"

#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops everything and destroys the instance (the next getInstance()
    // makes a fresh one). The record survives until resetRecorder().
    static void end();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // Stops the music; release also drops its data.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    // Installs the back-end that makes sound (null = silent).
    void setBackend(std::unique_ptr<AudioBackend> backend);

    static AudioRecorder& recorder();
    static void resetRecorder();

private:
    AudioEngine() = default;
    // The full path, or "" after logging a missing file.
    std::string resolve(const std::string& path, const char* what) const;

    std::unique_ptr<AudioBackend> m_backend;
    unsigned m_nextId = 1;
};

}  // namespace eng
