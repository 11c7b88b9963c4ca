/*
 * Reads bitmap font descriptions and shares the parsed result between callers. load() finds the
 * full path, tries the cache, and otherwise parses the text line by line into page paths and a
 * glyph map. The cache hands out shared pointers to const objects, so a loaded font is not changed
 * through them. metrics() copies out what the text model needs, independent of the font's
 * lifetime.
 */
#include "render/BMFontConfiguration.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace eng {
namespace {

// Splits `key=value key="quoted value"` pairs of one line.
std::map<std::string, std::string> fieldsOf(const std::string& line, size_t from) {
    // For `id=65 face="My Font"` this gives id -> 65 and face -> My Font; quotes let a value hold
    // spaces. A repeated key keeps its last value.
    std::map<std::string, std::string> out;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            // Without a closing quote the value runs to the end of the line, and i then lies past
            // the end, which stops the outer loop.
            if (close == std::string::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", v);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// A missing key and text that is no number both give 0, so optional fields need no check by the
// caller.
int intOf(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0 : std::atoi(it->second.c_str());
}

// Guards g_cache. It is held for the lookup and the insert but not while a file is read and
// parsed, so two threads may parse the same font; each gets a complete one and the later insert
// stays cached.
std::mutex g_cacheMutex;
std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> g_cache;

}  // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    const std::string full = ResourceFile::existingPath(fntFile);
    if (full.empty()) {
        ENG_LOG_ERROR("BMFont: file not found [%s]", fntFile.c_str());
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = g_cache.find(full);
        if (it != g_cache.end()) return it->second;
    }
    auto config = std::make_shared<BMFontConfiguration>();
    const size_t slash = full.find_last_of('/');
    // Keeps the trailing slash, since parse() simply puts this in front of the page file names:
    // "fonts/a.fnt" gives "fonts/".
    const std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    if (!config->parse(FileUtils::getInstance()->getStringFromFile(full), dir)) {
        ENG_LOG_ERROR("BMFont: bad font file [%s]", fntFile.c_str());
        // Failures are not cached, so the next load() tries the file again.
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache[full] = config;
    return config;
}

// Fonts still held by a caller live on; the next load() of such a file parses it anew.
void BMFontConfiguration::purgeCache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

bool BMFontConfiguration::parse(const std::string& text, const std::string& baseDir) {
    *this = BMFontConfiguration();
    bool common = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        if (space == std::string::npos) continue;
        const auto f = fieldsOf(line, space + 1);
        if (tag == "info") {
            auto face = f.find("face");
            if (face != f.end()) m_face = face->second;
            // The sign is dropped: a size of -32 is kept as 32.
            m_size = std::abs(intOf(f, "size"));
        } else if (tag == "common") {
            m_lineHeight = intOf(f, "lineHeight");
            m_base = intOf(f, "base");
            // A common line without a positive line height does not count, and parse() then
            // returns false.
            common = m_lineHeight > 0;
        } else if (tag == "page") {
            const int id = intOf(f, "id");
            auto file = f.find("file");
            // The upper limit also bounds the resize below, which takes its length from the file's
            // own number.
            if (id < 0 || id > 255 || file == f.end()) continue;
            // Pages may come in any order: if id 2 comes first, the list grows to three and
            // entries 0 and 1 stay empty until their lines are read.
            if (m_pages.size() <= static_cast<size_t>(id)) m_pages.resize(static_cast<size_t>(id) + 1);
            m_pages[static_cast<size_t>(id)] = baseDir + file->second;
        } else if (tag == "char") {
            BMFontGlyph g;
            g.x = intOf(f, "x");
            g.y = intOf(f, "y");
            g.width = intOf(f, "width");
            g.height = intOf(f, "height");
            g.xOffset = intOf(f, "xoffset");
            g.yOffset = intOf(f, "yoffset");
            g.xAdvance = intOf(f, "xadvance");
            g.page = intOf(f, "page");
            m_glyphs[static_cast<uint32_t>(intOf(f, "id"))] = g;
        }
    }
    return common;
}

const BMFontGlyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

GlyphMetrics BMFontConfiguration::metrics() const {
    GlyphMetrics m;
    m.lineHeight = static_cast<float>(m_lineHeight);
    // The font outlives the metrics only through the shared pointer held by
    // the label, so copy the advances.
    auto advances = std::make_shared<std::map<uint32_t, float>>();
    for (const auto& [cp, g] : m_glyphs) (*advances)[cp] = static_cast<float>(g.xAdvance);
    // The lambda shares ownership of the copied map. For an unknown code point it returns false
    // and leaves *out untouched.
    m.advance = [advances](uint32_t cp, float* out) {
        auto it = advances->find(cp);
        if (it == advances->end()) return false;
        *out = it->second;
        return true;
    };
    return m;
}

}  // namespace eng
