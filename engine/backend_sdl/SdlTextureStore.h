#pragma once
// The SDL textures of one renderer, uploaded from the engine's textures
// (straight RGBA pixels) on first use and found again by cache key. A
// texture that left the engine's cache, or was replaced under its key, is
// uploaded again or dropped.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "object/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture2D;

class SdlTextureStore {
public:
    explicit SdlTextureStore(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~SdlTextureStore();
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The engine texture of a cache key (loading the file when the cache
    // lacks it and `load` is set); null when there is none.
    static Texture2D* engineTexture(const std::string& key, bool load);

    // The SDL texture for an engine texture; null for a texture without
    // pixels or when the upload fails (one log line per key).
    SDL_Texture* textureFor(const std::string& key, bool load = false);
    // A picture stored a quarter turn clockwise in the texture, turned
    // back into a texture of its own (rect: the picture's place and its
    // upright size, as sprite frames give them). Null when it cannot be
    // made.
    SDL_Texture* uprightRegion(const std::string& key, const Rect& rect);

    void clear();

private:
    struct Entry {
        const Texture2D* source = nullptr;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* upload(const Texture2D* texture);
    SDL_Texture* upload(int width, int height, const uint8_t* rgba, const std::string& what);
    void drop(Entry* entry);

    SDL_Renderer* m_renderer;
    std::map<std::string, Entry> m_byKey;
    // By key and the region's x, y, width, height.
    std::map<std::tuple<std::string, int, int, int, int>, Entry> m_upright;
};

}  // namespace eng
