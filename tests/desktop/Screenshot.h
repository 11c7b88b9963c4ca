#pragma once
// A PNG the host wrote, read back for a test: its size and the brightness
// (the sum of the three colours, 0 to 765) of any pixel.

#include <cstddef>
#include <string>

#include "render/Image.h"

class Screenshot {
public:
    Screenshot() = default;
    ~Screenshot() {
        if (m_image != nullptr) {
            m_image->release();
        }
    }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // False when the file is no image.
    bool load(const std::string& file) {
        auto* image = new eng::Image();
        if (!image->initWithImageFile(file)) {
            image->release();
            return false;
        }
        if (m_image != nullptr) {
            m_image->release();
        }
        m_image = image;
        return true;
    }
    int width() const { return m_image->getWidth(); }
    int height() const { return m_image->getHeight(); }
    int brightness(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
        const unsigned char* data = m_image->getData().data();
        return static_cast<int>(data[at]) + data[at + 1] + data[at + 2];
    }

private:
    eng::Image* m_image = nullptr;
};
