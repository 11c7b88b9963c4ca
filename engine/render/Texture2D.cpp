/*
 * Fills a texture's size and pixels from an image or from a bare size; a missing image or a side
 * of zero or less is refused before any field changes.
 */
#include "render/Texture2D.h"

#include "base/Log.h"
#include "render/Image.h"

namespace eng {

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        ENG_LOG_ERROR("Texture2D: no image");
        return false;
    }
    m_width = image->getWidth();
    m_height = image->getHeight();
    m_pixels = image->getData();
    return true;
}

bool Texture2D::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    // Pixels of an earlier init would not match the new size.
    m_pixels.clear();
    return true;
}

}  // namespace eng
