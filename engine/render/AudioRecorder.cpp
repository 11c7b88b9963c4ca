/*
 * Keeps the bounded history behind the audio engine: a list of calls stamped with the clock, and a
 * map of effect records by id. The engine writes through record() and addEffect(), which make room
 * as they go, and changes the states in place. The queries read what is still kept, so very old
 * calls and effects may no longer be found.
 */
#include "render/AudioRecorder.h"

#include "base/Clock.h"

namespace eng {

// An empty path matches calls with any path.
int AudioRecorder::count(const std::string& op, const std::string& path) const {
    int n = 0;
    for (const AudioCall& c : m_calls)
        if (c.op == op && (path.empty() || c.path == path)) ++n;
    return n;
}

AudioState AudioRecorder::effectState(unsigned id) const {
    auto it = m_effects.find(id);
    return it == m_effects.end() ? AudioState::STOPPED : it->second.state;
}

// The pointer leads into the map and holds until that record is dropped or the recorder is
// replaced.
const EffectRecord* AudioRecorder::effect(unsigned id) const {
    auto it = m_effects.find(id);
    return it == m_effects.end() ? nullptr : &it->second;
}

std::vector<unsigned> AudioRecorder::playingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& [id, e] : m_effects)
        if (e.state == AudioState::PLAYING) ids.push_back(id);
    return ids;
}

// At 20000 calls the first 5000 are erased, leaving 15001 after the append, so the next erase is
// 4999 calls away.
void AudioRecorder::record(const std::string& op, const std::string& path, unsigned id, float value) {
    // The oldest quarter goes at once, so that dropping stays cheap.
    if (m_calls.size() >= kMaxCalls) m_calls.erase(m_calls.begin(), m_calls.begin() + kMaxCalls / 4);
    m_calls.push_back(AudioCall{Clock::now(), op, path, id, value});
}

void AudioRecorder::addEffect(unsigned id, const EffectRecord& effect) {
    m_effects[id] = effect;
    // Ids grow, so the map runs from the oldest effect to the newest.
    for (auto it = m_effects.begin(); m_effects.size() > kMaxEffects && it != m_effects.end();) {
        const EffectRecord& e = it->second;
        // The new effect is spared even if it plays once. Looping effects that play or are paused
        // are skipped too, so the map can stay above its limit when too few others are left to
        // drop.
        if (it->first != id && (!e.loop || e.state == AudioState::STOPPED))
            it = m_effects.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
