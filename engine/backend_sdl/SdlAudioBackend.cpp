/*
 * Plays the engine's music and effects through SDL_mixer. Files are loaded on first use into two
 * caches keyed by path, and the caches own the mixer objects until they are released, unloaded or
 * shut down. A started effect is recorded under its id in three parallel maps: channel, chunk and
 * gain. Later calls with that id go through a lookup that checks the channel still plays that
 * chunk, because the mixer reuses channels. One open flag guards the mixer calls, and shutdown
 * clears it before closing the audio.
 */
#include "backend_sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "backend_sdl/SdlRuntime.h"
#include "base/Log.h"
#include "render/AudioEngine.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

// Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64; values outside the range are clamped
// first.
int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// A pan of 0.5 gives left 128 and right 255. A pan that is not finite counts as centred, since
// clamping would let a NaN through to the rounding.
void SdlAudioBackend::panLevels(float pan, uint8_t* left, uint8_t* right) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    *left = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    *right = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
}

bool SdlAudioBackend::install() {
    auto backend = std::make_unique<SdlAudioBackend>();
    // Asked before the move, after which the local pointer is empty.
    const bool audible = backend->isAudible();
    AudioEngine::getInstance()->setBackend(std::move(backend));
    return audible;
}

SdlAudioBackend::SdlAudioBackend() : m_open(SdlRuntime::initAudio()) {
    if (m_open) Mix_AllocateChannels(kChannels);
}

SdlAudioBackend::~SdlAudioBackend() { shutdown(); }

// A failed load is stored as null too, so a missing file is tried and logged once and not on every
// play. Callers must check for null.
Mix_Music* SdlAudioBackend::music(const std::string& path) {
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) ENG_LOG_ERROR("SDL audio: cannot load music [%s]: %s", path.c_str(), Mix_GetError());
    m_music[path] = m;
    return m;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) ENG_LOG_ERROR("SDL audio: cannot load effect [%s]: %s", path.c_str(), Mix_GetError());
    m_chunks[path] = c;
    return c;
}

// An effect can end by itself while its entries stay in the maps, so a found entry is no proof
// that it still sounds.
int SdlAudioBackend::channelOf(unsigned id) const {
    auto it = m_channels.find(id);
    if (it == m_channels.end()) return -1;
    auto chunkIt = m_channelChunks.find(id);
    // The channel may have been reused by a later effect.
    if (Mix_Playing(it->second) == 0 || chunkIt == m_channelChunks.end() || Mix_GetChunk(it->second) != chunkIt->second)
        return -1;
    return it->second;
}

int SdlAudioBackend::effectLevel(unsigned id) const {
    const int channel = m_open ? channelOf(id) : -1;
    // A volume of -1 asks the mixer for the level without changing it.
    return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

void SdlAudioBackend::preloadMusic(const char* fullPath) {
    if (m_open && fullPath) music(fullPath);
}

void SdlAudioBackend::playMusic(const char* fullPath, bool loop) {
    if (!m_open || !fullPath) return;
    if (Mix_Music* m = music(fullPath)) {
        // For music a count of 1 plays it once, unlike the effects' count, where 0 does.
        Mix_PlayMusic(m, loop ? -1 : 1);
        m_currentMusic = fullPath;
    }
}

void SdlAudioBackend::stopMusic(bool release) {
    if (!m_open) return;
    Mix_HaltMusic();
    // The current path tells which cache entry to free. With its entry erased, the next play loads
    // the file again.
    if (release && !m_currentMusic.empty()) {
        auto it = m_music.find(m_currentMusic);
        if (it != m_music.end()) {
            if (it->second) Mix_FreeMusic(it->second);
            m_music.erase(it);
        }
    }
    m_currentMusic.clear();
}

void SdlAudioBackend::pauseMusic() {
    if (m_open) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (m_open) Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (m_open) Mix_VolumeMusic(mixVolume(volume));
}

void SdlAudioBackend::preloadEffect(const char* fullPath) {
    if (m_open && fullPath) chunk(fullPath);
}

void SdlAudioBackend::unloadEffect(const char* fullPath) {
    if (!m_open || !fullPath) return;
    auto it = m_chunks.find(fullPath);
    if (it == m_chunks.end()) return;
    // The entries that refer to this chunk go before it is freed; otherwise the maps would keep a
    // dangling pointer to compare against.
    for (auto ch = m_channelChunks.begin(); ch != m_channelChunks.end();) {
        if (ch->second == it->second) {
            Mix_HaltChannel(m_channels[ch->first]);
            m_channels.erase(ch->first);
            m_gains.erase(ch->first);
            ch = m_channelChunks.erase(ch);
        } else {
            ++ch;
        }
    }
    if (it->second) Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void SdlAudioBackend::playEffect(unsigned id, const char* fullPath, bool loop, float /*pitch*/, float pan, float gain) {
    if (!m_open || !fullPath) return;
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return;
    // Channel -1 takes the first free one. Volume and pan can be set only afterwards, once the
    // channel is known.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: the effect is dropped
    Mix_Volume(channel, mixVolume(m_effectsVolume * gain));
    uint8_t left = 255, right = 255;
    panLevels(pan, &left, &right);
    Mix_SetPanning(channel, left, right);
    // The three maps are written and erased together, so an id is in all of them or in none.
    m_channels[id] = channel;
    m_channelChunks[id] = c;
    m_gains[id] = gain;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    const int channel = m_open ? channelOf(id) : -1;
    if (channel >= 0) Mix_HaltChannel(channel);
    // Erased even when the effect has already ended, since nothing removes the entries at that
    // moment.
    m_channels.erase(id);
    m_channelChunks.erase(id);
    m_gains.erase(id);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    const int channel = m_open ? channelOf(id) : -1;
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    const int channel = m_open ? channelOf(id) : -1;
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Stored even without a device. Each later effect multiplies it by its own gain: 0.5 with a
    // gain of 0.5 gives the mixer level 32.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_open) return;
    // Each sounding effect keeps its own gain under the new volume.
    for (const auto& [id, gain] : m_gains) {
        const int channel = channelOf(id);
        if (channel >= 0) Mix_Volume(channel, mixVolume(m_effectsVolume * gain));
    }
}

// Playback stops before the music and chunks are freed, and these go before the audio closes.
// Clearing the flag makes a second call, such as the destructor's, do nothing.
void SdlAudioBackend::shutdown() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : m_music) {
        if (m) Mix_FreeMusic(m);
    }
    for (auto& [path, c] : m_chunks) {
        if (c) Mix_FreeChunk(c);
    }
    m_music.clear();
    m_chunks.clear();
    m_channels.clear();
    m_channelChunks.clear();
    m_gains.clear();
    m_open = false;
    SdlRuntime::quitAudio();
}

}  // namespace eng
