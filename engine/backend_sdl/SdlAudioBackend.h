#pragma once
// The audio engine's sound through SDL2_mixer: one music stream, effects
// on mixer channels by the engine's effect id. Without an audio device
// every call is silently ignored, so a machine without sound (CI) runs
// the same code and never fails.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "render/AudioBackend.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the device (silent without one) and installs the backend into
    // the audio engine. Returns whether sound is heard.
    static bool install();

    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool isAudible() const { return m_open; }
    // The channel levels for a pan of -1 (left) .. 1 (right): the centre
    // keeps both sides at full level, a side pan silences the other side.
    static void panLevels(float pan, uint8_t* left, uint8_t* right);
    // Whether the effect of that id is still sounding.
    bool isEffectPlaying(unsigned id) const { return m_open && channelOf(id) >= 0; }
    // The mixer level (0-128) of the sounding effect of that id, or -1.
    int effectLevel(unsigned id) const;

    void preloadMusic(const char* fullPath) override;
    void playMusic(const char* fullPath, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const char* fullPath) override;
    void unloadEffect(const char* fullPath) override;
    void playEffect(unsigned id, const char* fullPath, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    void shutdown() override;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    // The channel still playing the effect, or -1.
    int channelOf(unsigned id) const;

    bool m_open = false;
    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<unsigned, int> m_channels;              // effect id -> channel
    std::map<unsigned, Mix_Chunk*> m_channelChunks;  // effect id -> what it plays
    std::map<unsigned, float> m_gains;               // effect id -> its gain
    std::string m_currentMusic;
    float m_effectsVolume = 1.0f;
};

}  // namespace eng
