// Music and sound effects of Vesk_App, on the engine's audio player.

#include <algorithm>

#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"
#include "platform/UserDefault.h"
#include "render/AudioEngine.h"

namespace {

eng::AudioEngine* s_audio() { return eng::AudioEngine::getInstance(); }

// Folder + name + extension, with the model's settings or the defaults.
// The path is not cut to a fixed length.
std::string s_audioPath(const Abs_Vesk_GameModel* model, const std::string& name, bool music) {
    if (name.empty()) {
        return std::string();
    }
    // With the defaults, "fx_5" becomes "sound.bundle/fx_5.mp3". The folder must bring its own
    // trailing slash and the extension its dot, as nothing is inserted between the parts.
    const std::string folder = model != nullptr ? model->m_sAudioPath : "sound.bundle/";
    const std::string ext = model != nullptr ? (music ? model->m_sSoundExt : model->m_sEffectExt) : ".mp3";
    return folder + name + ext;
}

// The player's switches live in the stored settings.
void s_storeSwitch(const char* key, bool on) {
    auto* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey(key, on);
    settings->flush();
}

}  // namespace

std::string Vesk_App::getAudioPath_sound(const std::string& name) const {
    return s_audioPath(m_pModel.get(), name, true);
}

std::string Vesk_App::getAudioPath_effect(const std::string& name) const {
    return s_audioPath(m_pModel.get(), name, false);
}

void Vesk_App::sound_preload(const std::string& name) {
    // Each name is handed to the engine once; the list is searched by name, not by the full path.
    if (std::find(m_vPreloadSound.begin(), m_vPreloadSound.end(), name) != m_vPreloadSound.end()) {
        return;
    }
    s_audio()->preloadBackgroundMusic(getAudioPath_sound(name));
    m_vPreloadSound.push_back(name);
}

bool Vesk_App::sound_play(const std::string& name, int loops) {
    const std::string path = getAudioPath_sound(name);
    if (path == m_sCurSoundPath) {
        return true;
    }
    // The old piece has to stop before the path and loop flag are overwritten with those of the
    // new one.
    sound_stop();
    // Recorded even while music is off, so that sound_setOn(true) can later start this piece with
    // the right loop flag.
    m_sCurSoundPath = path;
    m_bCurSoundLoop = (loops == -1);
    ENG_LOG("play audio[%s]", path.c_str());
    if (m_bSoundOn) {
        sound_preload(name);
        s_audio()->playBackgroundMusic(m_sCurSoundPath, m_bCurSoundLoop);
    }
    return true;
}

void Vesk_App::sound_stop() {
    if (m_bSoundOn) {
        s_audio()->stopBackgroundMusic(false);
    }
}

void Vesk_App::sound_pause() {
    if (m_bSoundOn) {
        s_audio()->pauseBackgroundMusic();
    }
}

void Vesk_App::sound_resume() {
    if (m_bSoundOn) {
        s_audio()->resumeBackgroundMusic();
    }
}

// Calls the engine directly, because sound_stop tests m_bSoundOn, which is already false here, and
// would do nothing. The switch is stored even when it has not changed.
void Vesk_App::sound_setOn(bool on) {
    if (on != m_bSoundOn) {
        m_bSoundOn = on;
        if (on) {
            s_audio()->playBackgroundMusic(m_sCurSoundPath, m_bCurSoundLoop);
        } else {
            s_audio()->stopBackgroundMusic(false);
        }
    }
    s_storeSwitch("sound", m_bSoundOn);
}

void Vesk_App::sound_setVolume(float volume) { s_audio()->setBackgroundMusicVolume(volume); }

float Vesk_App::sound_getVolume() const { return s_audio()->getBackgroundMusicVolume(); }

void Vesk_App::effect_preload(const std::string& name) {
    // With effects off nothing is loaded ahead; effect_play preloads its own file, so a skipped
    // preload does no harm.
    if (m_bEffectOn) {
        s_audio()->preloadEffect(getAudioPath_effect(name));
    }
}

void Vesk_App::effect_unload(const std::string& name) { s_audio()->unloadEffect(getAudioPath_effect(name)); }

unsigned Vesk_App::effect_play(const std::string& name, bool loop) {
    if (!m_bEffectOn) {
        return 0;
    }
    const std::string path = getAudioPath_effect(name);
    s_audio()->preloadEffect(path);
    // Shifted by one so that engine id 0 becomes handle 1 and 0 stays free to mean no effect.
    // effect_stop takes the one off again: handle 4 stops engine id 3.
    return s_audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f) + 1;
}

void Vesk_App::effect_play_click() { effect_play("fx_5", false); }

void Vesk_App::effect_stop(unsigned handle) {
    if (handle == 0) {
        s_audio()->stopAllEffects();
    } else {
        s_audio()->stopEffect(handle - 1);
    }
}

void Vesk_App::effect_pause() {
    s_audio()->pauseAllEffects();
    // Ends looping effects as well, so whoever started one must play it again after the pause and
    // keep the new handle.
    effect_stop(0);
}

void Vesk_App::effect_resume() {
    // Effects stopped on the way to the background do not come back.
}

// The switch only gates later preloads and plays; an effect already sounding runs on until it ends
// or is stopped.
void Vesk_App::effect_setOn(bool on) {
    m_bEffectOn = on;
    s_storeSwitch("effect", m_bEffectOn);
}

void Vesk_App::effect_setVolume(float volume) { s_audio()->setEffectsVolume(volume); }

float Vesk_App::effect_getVolume() const { return s_audio()->getEffectsVolume(); }
