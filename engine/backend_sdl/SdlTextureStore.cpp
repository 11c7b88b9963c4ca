#include "backend_sdl/SdlTextureStore.h"

#include <SDL.h>

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

SdlTextureStore::~SdlTextureStore() { clear(); }

void SdlTextureStore::clear() {
    for (auto& [key, entry] : m_byKey) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    m_byKey.clear();
}

Texture2D* SdlTextureStore::engineTexture(const std::string& key, bool load) {
    if (key.empty()) return nullptr;
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture && load) texture = cache->addImage(key);
    return texture;
}

SDL_Texture* SdlTextureStore::upload(const Texture2D* texture) {
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    const auto& pixels = texture->getPixels();
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) {
        ENG_LOG("SDL: cannot make a %dx%d texture for [%s]: %s", w, h, texture->getKey().c_str(), SDL_GetError());
        return nullptr;
    }
    // RGBA32 is R, G, B, A in memory, the engine's byte order.
    SDL_UpdateTexture(sdl, nullptr, pixels.data(), w * 4);
    // The pixels are straight alpha: the blend multiplies colour by alpha,
    // which composites them as the premultiplied pixels the engine means.
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    return sdl;
}

SDL_Texture* SdlTextureStore::textureFor(const std::string& key, bool load) {
    Texture2D* texture = engineTexture(key, load);
    auto it = m_byKey.find(key);
    if (!texture) {
        if (it != m_byKey.end()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            m_byKey.erase(it);
        }
        return nullptr;
    }
    if (it != m_byKey.end() && it->second.source == texture && it->second.width == texture->getPixelsWide() &&
        it->second.height == texture->getPixelsHigh()) {
        return it->second.texture;
    }
    if (it != m_byKey.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
    Entry entry{texture, texture->getPixelsWide(), texture->getPixelsHigh(), upload(texture)};
    m_byKey[key] = entry;
    return entry.texture;
}

}  // namespace eng
