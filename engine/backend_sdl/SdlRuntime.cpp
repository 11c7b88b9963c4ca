/*
 * Starts SDL, its font library and its mixer on demand and remembers how each attempt went. Every
 * init call goes through once(), so the first call does the work and later ones return the stored
 * answer. Video and audio start the core themselves, so callers need not do it first. The states
 * are plain globals without a lock.
 */
#include "backend_sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstring>

#include "base/Log.h"

namespace eng {

namespace {

// Failed is distinct from Untried so that a failed start is neither retried nor logged on each
// call.
enum class State { Untried, Ready, Failed };

State g_core = State::Untried;
State g_video = State::Untried;
State g_ttf = State::Untried;
State g_audio = State::Untried;

// Runs start once; the result sticks.
template <typename Start>
bool once(State* state, Start start) {
    if (*state == State::Untried) *state = start() ? State::Ready : State::Failed;
    return *state == State::Ready;
}

}  // namespace

bool SdlRuntime::initCore() {
    return once(&g_core, [] {
        if (SDL_Init(0) != 0) {
            ENG_LOG_ERROR("SDL: cannot start: %s", SDL_GetError());
            return false;
        }
        return true;
    });
}

bool SdlRuntime::initVideo() {
    return once(&g_video, [] {
        if (!initCore() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ENG_LOG_ERROR("SDL: no video: %s", SDL_GetError());
            return false;
        }
        return true;
    });
}

bool SdlRuntime::hasDisplay() {
    if (!initVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen and dummy drivers initialise successfully but show no window, so a working
    // video subsystem alone does not prove a display.
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool SdlRuntime::initTtf() {
    return once(&g_ttf, [] {
        if (TTF_Init() != 0) {
            ENG_LOG_WARN("SDL: no TrueType fonts: %s", TTF_GetError());
            return false;
        }
        return true;
    });
}

bool SdlRuntime::initAudio() {
    return once(&g_audio, [] {
        if (!initCore() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            ENG_LOG_WARN("SDL: no audio, sound is silent: %s", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            ENG_LOG_WARN("SDL: no audio device, sound is silent: %s", Mix_GetError());
            Mix_Quit();
            // Undone here because quitAudio() only tears down a Ready state.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    });
}

void SdlRuntime::quitAudio() {
    if (g_audio == State::Ready) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Also clears Failed, so the next initAudio() tries again.
    g_audio = State::Untried;
}

void SdlRuntime::shutdown() {
    quitAudio();
    if (g_ttf == State::Ready) TTF_Quit();
    // SDL itself stays up: quitting it unloads the display libraries, whose
    // leftovers then show as leaks of unknown origin.
    g_ttf = g_audio = State::Untried;
}

}  // namespace eng
