#pragma once
// Where the audio engine sends sound to be heard (the SDL back-end). Paths
// are full paths of existing files; the headless engine has no back-end.

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const char* fullPath) = 0;
    virtual void playMusic(const char* fullPath, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const char* fullPath) = 0;
    virtual void unloadEffect(const char* fullPath) = 0;
    virtual void playEffect(unsigned id, const char* fullPath, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void shutdown() = 0;
};

}  // namespace eng
