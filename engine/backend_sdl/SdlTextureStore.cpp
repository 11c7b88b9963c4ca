/*
 * Keeps SDL copies of engine textures, whole ones in m_byKey and quarter-turned regions in
 * m_upright. Both lookups ask the engine's cache first and compare the entry's source pointer with
 * the answer, so a copy is reused while the engine still holds the same texture. Pixels reach SDL
 * through the raw upload, after a check that the buffer is large enough. The store owns the SDL
 * textures, and the renderer must still exist when they are destroyed.
 */
#include "backend_sdl/SdlTextureStore.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

SdlTextureStore::~SdlTextureStore() { clear(); }

// Leaves the entry in its map with a null texture; the caller then erases or overwrites it.
void SdlTextureStore::drop(Entry* entry) {
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    entry->texture = nullptr;
}

void SdlTextureStore::clear() {
    for (auto& [key, entry] : m_byKey) drop(&entry);
    for (auto& [key, entry] : m_upright) drop(&entry);
    m_byKey.clear();
    m_upright.clear();
}

Texture2D* SdlTextureStore::engineTexture(const std::string& key, bool load) {
    if (key.empty()) return nullptr;
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture && load) texture = cache->addImage(key);
    return texture;
}

SDL_Texture* SdlTextureStore::upload(int w, int h, const uint8_t* rgba, const std::string& what) {
    SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) {
        ENG_LOG_ERROR("SDL: cannot make a %dx%d texture for [%s]: %s", w, h, what.c_str(), SDL_GetError());
        return nullptr;
    }
    // RGBA32 is R, G, B, A in memory, the engine's byte order.
    SDL_UpdateTexture(sdl, nullptr, rgba, w * 4);
    // The pixels are straight alpha: the blend multiplies colour by alpha,
    // which composites them as the premultiplied pixels the engine means.
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    return sdl;
}

SDL_Texture* SdlTextureStore::upload(const Texture2D* texture) {
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    const auto& pixels = texture->getPixels();
    // SDL_UpdateTexture reads h rows of w * 4 bytes from a bare pointer, so a short buffer is
    // refused here: 64 by 32 needs 8192 bytes. The size_t casts keep the product from overflowing
    // int.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
    return upload(w, h, pixels.data(), texture->getKey());
}

// Does not load a missing file. The rect is cut to whole pixels before it becomes part of the key,
// so rects that differ by a fraction can share an entry.
SDL_Texture* SdlTextureStore::uprightRegion(const std::string& key, const Rect& rect) {
    Texture2D* texture = engineTexture(key, false);
    if (!texture) return nullptr;
    const int x0 = static_cast<int>(rect.getMinX()), y0 = static_cast<int>(rect.getMinY());
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    const auto id = std::make_tuple(key, x0, y0, w, h);
    auto it = m_upright.find(id);
    if (it != m_upright.end() && it->second.source == texture) return it->second.texture;
    if (it != m_upright.end()) drop(&it->second);
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const auto& src = texture->getPixels();
    SDL_Texture* sdl = nullptr;
    // Stored turned: the region is h wide and w high.
    if (w > 0 && h > 0 && x0 >= 0 && y0 >= 0 && x0 + h <= tw && y0 + w <= th &&
        src.size() >= static_cast<size_t>(tw) * static_cast<size_t>(th) * 4) {
        std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // With w 3, h 2 and the region at (10, 20), upright pixel (0, 0) comes from column 11, row
        // 20, and (2, 1) from column 10, row 22.
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                // The picture's left column is the region's top row, its top
                // row the region's right column.
                const size_t from =
                    (static_cast<size_t>(y0 + px) * static_cast<size_t>(tw) + static_cast<size_t>(x0 + h - 1 - py)) * 4;
                const size_t to = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
                std::copy(src.begin() + static_cast<std::ptrdiff_t>(from),
                          src.begin() + static_cast<std::ptrdiff_t>(from + 4),
                          out.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
        sdl = upload(w, h, out.data(), key);
    }
    // A null result is stored as well, so a region that does not fit is not tried again while the
    // source stays the same.
    m_upright[id] = Entry{texture, w, h, sdl};
    return sdl;
}

SDL_Texture* SdlTextureStore::textureFor(const std::string& key, bool load) {
    Texture2D* texture = engineTexture(key, load);
    auto it = m_byKey.find(key);
    if (!texture) {
        if (it != m_byKey.end()) {
            drop(&it->second);
            m_byKey.erase(it);
        }
        return nullptr;
    }
    // A failed upload leaves a null texture in a matching entry, which is returned as it is; that
    // keeps the error from being logged on each call.
    if (it != m_byKey.end() && it->second.source == texture && it->second.width == texture->getPixelsWide() &&
        it->second.height == texture->getPixelsHigh()) {
        return it->second.texture;
    }
    // The old texture goes first, since overwriting the entry would lose its pointer.
    if (it != m_byKey.end()) drop(&it->second);
    Entry entry{texture, texture->getPixelsWide(), texture->getPixelsHigh(), upload(texture)};
    m_byKey[key] = entry;
    return entry.texture;
}

}  // namespace eng
