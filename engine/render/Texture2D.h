#pragma once
// A picture the renderer can draw. The headless renderer keeps only its
// size and key; pixels stay available for back-ends that upload them.

#include "object/Ref.h"
#include "object/Size.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;

    bool initWithImage(Image* image);
    // A texture of a given size without pixels (fixtures).
    bool initWithSize(int width, int height);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // In points (one point per pixel).
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }

    // The cache key (full path or the given key); "" for textures made
    // outside the cache.
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_key;
};

}  // namespace eng
