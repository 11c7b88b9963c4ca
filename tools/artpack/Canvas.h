#pragma once
// An RGBA pixel buffer with the few shapes the placeholder art uses, saved
// as PNG (libpng) or JPEG (libjpeg).

#include "ArtManifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace artpack {

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    void set(int x, int y, Rgba c);
    Rgba get(int x, int y) const;
    void fillRect(int x, int y, int w, int h, Rgba c);

    // Draws a family's shape and mark into the cell (x, y, w, h).
    void drawPlaceholder(int x, int y, int w, int h, const FamilyStyle& style);
    // Draws a dot-matrix shape (rows of '#' and blanks, top row first)
    // stretched over the cell less a one-pixel rim, each dot as a block of
    // the colour widened by half a dot to the right (bold strokes), with a
    // dark outline one pixel wide around the shape, so that the text reads
    // over any picture.
    void drawPattern(int x, int y, int w, int h, const char* const* rows, int columns, int rowCount, Rgba colour);

    bool savePng(const std::string& path, std::string* error) const;
    bool saveJpeg(const std::string& path, int quality, std::string* error) const;

private:
    bool inside(const std::string& shape, double u, double v) const;

    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

}  // namespace artpack
