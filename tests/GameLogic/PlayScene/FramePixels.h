#pragma once
// The pixels of an offscreen frame of the desktop backend, for the board
// view's screenshot tests: read back once, looked up by design point
// (origin bottom-left), compared as RGB within a tolerance.

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "backend_sdl/SdlView.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool nearWithin(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline bool near(const Rgb& a, const Rgb& b) { return nearWithin(a, b, 3); }

class FramePixels {
public:
    // The view's last frame; false when it cannot be read or has another
    // size.
    bool read(eng::SdlView* view, int width, int height) {
        m_width = width;
        m_height = height;
        m_rgba.clear();
        int w = 0, h = 0;
        return view != nullptr && view->readPixels(&w, &h, &m_rgba) && w == width && h == height;
    }
    // (-1, -1, -1) outside the frame.
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Rgb{-1, -1, -1};
        const size_t index = (static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(m_width) + x) * 4;
        if (index + 2 >= m_rgba.size()) return Rgb{-1, -1, -1};
        return Rgb{m_rgba[index], m_rgba[index + 1], m_rgba[index + 2]};
    }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};
