// The bitmap-font description reader over arbitrary text, and the text
// model laying a text out with its advances.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "render/BMFontConfiguration.h"
#include "render/TextMetrics.h"

using fuzz::check;

// Parses the input as a font description and then queries the result in two ways, through the
// font's own glyph lookup and through the metrics handed to the text layout. The two must agree on
// which code points exist and how far each advances. Text the parser refuses ends the run without
// further checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::BMFontConfiguration font;
    if (!font.parse(text, "fonts/")) {
        return 0;
    }
    check(font.lineHeight() > 0, "a font has a line height");
    check(font.size() >= 0, "a font size is not negative");
    for (const std::string& page : font.pages()) {
        // An empty page name is let through; a name shorter than six characters compares as
        // different and fails.
        check(page.empty() || page.compare(0, 6, "fonts/") == 0, "pages are under the font's folder");
    }
    const eng::GlyphMetrics metrics = font.metrics();
    // 0xFFFFFFFF lies beyond the last Unicode code point, 0x10FFFF.
    for (uint32_t cp : {0u, 32u, 65u, 0x4E2Du, 0xFFFFFFFFu}) {
        float advance = 0.0f;
        const eng::BMFontGlyph* glyph = font.glyph(cp);
        check(metrics.advance(cp, &advance) == (glyph != nullptr), "the metrics know the glyphs of the font");
        if (glyph != nullptr) check(advance == static_cast<float>(glyph->xAdvance), "advances are the glyphs'");
    }
    eng::TextMetrics::layout("Ab \xE4\xB8\xAD 1", 24.0f, 40.0f, &metrics);
    return 0;
}
