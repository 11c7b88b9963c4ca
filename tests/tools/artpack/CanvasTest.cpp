// The dot-matrix glyphs of the sample bitmap fonts read over any picture:
// their strokes are solid and several pixels wide, and a dark outline
// closes them off from whatever lies behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "Canvas.h"
#include "GlyphPatterns.h"

namespace {

constexpr artpack::Rgba kFill{0x81, 0xd4, 0xfa, 255};

bool same(const artpack::Rgba& a, const artpack::Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The glyph's pixel as the fill, its outline (dark and opaque), nothing
// (transparent) or something else.
char kindOf(const artpack::Rgba& c) {
    if (same(c, kFill)) return '#';
    if (c.a == 0) return '.';
    if (c.a == 255 && c.r + c.g + c.b < (kFill.r + kFill.g + kFill.b) / 3) return 'o';
    return '?';
}

TEST(CanvasTest, AGlyphIsSolidBoldAndOutlinedAtTheSizesTheHudUses) {
    // The cells of the fonts of 24 and 30 points (advance 0.55 em).
    for (const int size : {24, 30}) {
        const int w = size * 55 / 100;
        for (const char c : std::string("0123456789/MOVESTARG")) {
            SCOPED_TRACE(std::string("size ") + std::to_string(size) + " glyph " + c);
            artpack::Canvas canvas(w + 4, size + 4);
            canvas.drawPattern(2, 2, w, size, artpack::GlyphPatterns::rowsOf(static_cast<uint32_t>(c)),
                               artpack::GlyphPatterns::kColumns, artpack::GlyphPatterns::kRows, kFill);
            std::string picture;
            int fill = 0;
            int narrowest = w;
            for (int y = 0; y < canvas.height(); ++y) {
                int run = 0;
                for (int x = 0; x < canvas.width(); ++x) {
                    const char k = kindOf(canvas.get(x, y));
                    picture += k;
                    ASSERT_NE(k, '?') << "a pixel of neither the fill nor the outline";
                    if (k == '#') {
                        ++fill;
                        ++run;
                        // Every fill pixel is closed off from the picture behind.
                        for (const auto& d : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                            EXPECT_NE(kindOf(canvas.get(x + d.first, y + d.second)), '.')
                                << "fill beside nothing at (" << x << ", " << y << ")";
                        }
                    } else if (run > 0) {
                        narrowest = std::min(narrowest, run);
                        run = 0;
                    }
                }
                picture += '\n';
            }
            EXPECT_GT(fill, 0);
            // A stroke across a row is at least three pixels of fill.
            EXPECT_GE(narrowest, 3) << picture;
            // Nothing is drawn outside the glyph's cell.
            for (int x = 0; x < canvas.width(); ++x) {
                EXPECT_EQ(kindOf(canvas.get(x, 0)), '.') << picture;
                EXPECT_EQ(kindOf(canvas.get(x, canvas.height() - 1)), '.') << picture;
            }
        }
    }
}

}  // namespace
