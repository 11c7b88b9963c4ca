#pragma once
// A bitmap font description (the text form of the .fnt format: info,
// common, page and char lines). Loaded files are cached by full path.

#include "render/TextMetrics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
public:
    // Reads a .fnt through the file search paths; null + a log line when it
    // is missing or holds no common line.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    static void purgeCache();

    // Parses the text of a .fnt; pages are resolved against baseDir
    // (which ends in "/" or is empty). False when no "common" line exists.
    bool parse(const std::string& text, const std::string& baseDir);

    const std::string& face() const { return m_face; }
    int size() const { return m_size; }
    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    const std::vector<std::string>& pages() const { return m_pages; }
    const BMFontGlyph* glyph(uint32_t codePoint) const;
    size_t glyphCount() const { return m_glyphs.size(); }

    // The advances and line height for the text model.
    GlyphMetrics metrics() const;

private:
    std::string m_face;
    int m_size = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    std::vector<std::string> m_pages;
    std::map<uint32_t, BMFontGlyph> m_glyphs;
};

}  // namespace eng
