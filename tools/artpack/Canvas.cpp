/*
 * Paints outlined shapes, marks and dot-matrix glyphs into an RGBA buffer in memory and encodes
 * the result as PNG or JPEG. Drawing goes pixel by pixel through set(), which clips to the buffer
 * and overwrites without blending, so later drawing wins. Shapes are decided by inside(), a point
 * test in cell coordinates that drawPlaceholder() runs for a pixel and its neighbours. The save
 * methods encode the buffer as it stands.
 */
#include "Canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace artpack {

// Sizes below 1 become 1, so the buffer holds at least one pixel; it starts as transparent black.
// The pixel count uses the clamped members, which relies on m_width and m_height being declared
// before m_pixels.
Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0) {}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Rgba Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Rgba{0, 0, 0, 0};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) set(xx, yy, c);
}

// u, v in [-1, 1] across the cell.
bool Canvas::inside(const std::string& shape, double u, double v) const {
    const double au = std::fabs(u), av = std::fabs(v);
    if (shape == "circle") return u * u + v * v <= 1.0;
    if (shape == "diamond") return au + av <= 1.0;
    // Rounds the corners beyond 0.7: at u = v = 0.9 both excesses are 0.2 and 0.08 <= 0.09 is
    // inside; at 0.95 the sum is 0.125, outside.
    if (shape == "roundrect") {
        const double r = 0.3;
        const double dx = std::max(0.0, au - (1 - r)), dy = std::max(0.0, av - (1 - r));
        return dx * dx + dy * dy <= r * r;
    }
    if (shape == "pill") {
        const double r = 1.0;  // half the height, in v units
        // The factor 4 below makes the caps end at the cell's edge: at v = 0 the limit is dx =
        // 0.5. They are circular when the cell is twice as wide as high.
        const double dx = std::max(0.0, au - 0.5);
        return dx * dx * 4 + av * av <= r;
    }
    if (shape == "star") {
        const double angle = std::atan2(v, u);
        const double radius = std::sqrt(u * u + v * v);
        // The cosine's magnitude repeats every 72 degrees, which gives five points, one of them to
        // the right; the radius runs from 0.55 in the valleys to 1.0 at the tips.
        const double edge = 0.55 + 0.45 * std::fabs(std::cos(2.5 * angle));
        return radius <= edge;
    }
    if (shape == "cross") return au <= 0.3 || av <= 0.3;
    if (shape == "frame") return au >= 0.75 || av >= 0.75;
    // The right half: a piece that runs from the centre to one side.
    if (shape == "halfbar") return u >= 0.0;
    // A band along the rim; halfring keeps its upper half (v grows downwards).
    if (shape == "ring" || shape == "halfring") {
        // Squared radii are compared, so 0.72 puts the band's inner edge at about 0.85 of the
        // radius.
        const double r2 = u * u + v * v;
        return r2 <= 1.0 && r2 >= 0.72 && (shape == "ring" || v <= 0.0);
    }
    // An unknown shape name ends here too and fills the cell.
    return true;  // square and gradient fill the cell
}

void Canvas::drawPlaceholder(int x, int y, int w, int h, const FamilyStyle& style) {
    const Rgba dark{uint8_t(style.color.r / 2), uint8_t(style.color.g / 2), uint8_t(style.color.b / 2), 255};
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            // Samples at pixel centres: with w = 4, u takes -0.75, -0.25, 0.25 and 0.75.
            const double u = (xx + 0.5) / w * 2 - 1, v = (yy + 0.5) / h * 2 - 1;
            if (!inside(style.shape, u, v)) continue;
            Rgba c = style.color;
            if (style.shape == "gradient") {
                // Shades from full brightness at the top edge (v = -1) to 0.6 of it at the bottom.
                const double k = 0.6 + 0.4 * (1 - (v + 1) / 2);
                c = Rgba{uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), c.a};
            }
            // A one-pixel darker rim where the shape ends.
            const double du = 2.0 / w, dv = 2.0 / h;
            // A pixel is rim when a direct neighbour's centre is outside the shape. The
            // cell-border tests are needed because a square or a frame also counts as inside
            // beyond the cell.
            if (!inside(style.shape, u + du, v) || !inside(style.shape, u - du, v) || !inside(style.shape, u, v + dv) ||
                !inside(style.shape, u, v - dv) || xx == 0 || yy == 0 || xx == w - 1 || yy == h - 1)
                c = Rgba{dark.r, dark.g, dark.b, c.a};
            // Marks are painted over the rim but stay within the shape, since pixels outside it
            // were skipped above. A dot in a "frame" therefore doesn't show.
            const bool marked = (style.mark == "hstripe" && std::fabs(v) < 0.15) ||
                                (style.mark == "vstripe" && std::fabs(u) < 0.15) ||
                                (style.mark == "ring" && std::fabs(std::sqrt(u * u + v * v) - 0.5) < 0.1) ||
                                (style.mark == "dot" && u * u + v * v < 0.09) ||
                                (style.mark == "x" && std::fabs(std::fabs(u) - std::fabs(v)) < 0.12);
            if (marked) c = Rgba{255, 255, 255, 255};
            set(x + xx, y + yy, c);
        }
    }
}

void Canvas::drawPattern(int x, int y, int w, int h, const char* const* rows, int columns, int rowCount, Rgba colour) {
    const Rgba outline{uint8_t(colour.r / 5), uint8_t(colour.g / 5), uint8_t(colour.b / 5), 255};
    // The dots fill the cell less a one-pixel rim for the outline; each dot
    // reaches half a dot further right, so that strokes are bold.
    const int iw = w - 2;
    const int ih = h - 2;
    if (iw <= 0 || ih <= 0) return;
    // For an 18 pixel wide cell and 5 columns, iw is 16, bold is 16 / 5 / 2 = 1 and pw is 15, so a
    // dot is 3 pixels wide and drawn 4 wide.
    const int bold = std::max(1, iw / columns / 2);
    const int pw = std::max(1, iw - bold);
    auto dot = [&](int xx, int yy) {
        if (xx < 0 || yy < 0 || xx >= pw || yy >= ih) return false;
        return rows[yy * rowCount / ih][xx * columns / pw] == '#';
    };
    // The test against iw matters when iw is 1: pw is then clamped to 1, and the widened dot would
    // spill into the rim.
    auto lit = [&](int xx, int yy) { return xx < iw && (dot(xx, yy) || dot(xx - bold, yy)); };
    // Runs one pixel past the inner area on all sides, so that the outline can use the rim.
    for (int yy = -1; yy <= ih; ++yy) {
        for (int xx = -1; xx <= iw; ++xx) {
            if (lit(xx, yy)) {
                set(x + 1 + xx, y + 1 + yy, colour);
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) near = lit(xx + dx, yy + dy);
            }
            if (near) set(x + 1 + xx, y + 1 + yy, outline);
        }
    }
}

namespace {
struct PngError {
    std::jmp_buf jump;
};
// libpng requires that an error handler doesn't return, hence the jump back into savePng().
void onPngError(png_structp png, png_const_charp) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    std::longjmp(e->jump, 1);
}
void onPngWarning(png_structp, png_const_charp) {}
}  // namespace

bool Canvas::savePng(const std::string& path, std::string* error) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    PngError err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Reached when creation fails and again by longjmp from a later libpng error. The variables
    // used here are set before setjmp, so they are still valid after the jump. A partly written
    // file stays on disk.
    if (!png || !info || setjmp(err.jump)) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        if (error) *error = "png encoding failed for " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < m_height; ++y)
        png_write_row(png, &m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up just here.
    const bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = "cannot close " + path;
    return ok;
}

bool Canvas::saveJpeg(const std::string& path, int quality, std::string* error) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg needs the error manager in place before jpeg_create_compress(), and the input colour
    // space before jpeg_set_defaults().
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(m_width);
    cinfo.image_height = static_cast<JDIMENSION>(m_height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(m_width) * 3);
    // jpeg_write_scanlines() advances next_scanline, which ends the loop. Alpha is dropped, so
    // untouched pixels come out black.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < m_width; ++x) {
            const Rgba c = get(x, y);
            row[static_cast<size_t>(x) * 3] = c.r;
            row[static_cast<size_t>(x) * 3 + 1] = c.g;
            row[static_cast<size_t>(x) * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = "cannot close " + path;
    return ok;
}

}  // namespace artpack
