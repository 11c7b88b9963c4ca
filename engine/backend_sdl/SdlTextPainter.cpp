/*
 * Turns a line of text into an SDL texture and keeps it while it is being drawn. lineTexture looks
 * in m_lines first; on a miss renderLine splits the text into runs by face, renders them with
 * fonts from m_fonts and joins them into one surface, which becomes the texture. endFrame advances
 * the frame counter that lineTexture stamps on lines, so it has to run once per frame for old
 * lines to go. The renderer passed in must outlive the painter.
 */
#include "backend_sdl/SdlTextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "backend_sdl/SdlRuntime.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/TextMetrics.h"

namespace eng {

namespace {

constexpr const char* kBundledFont = "fonts/DroidSansFallback.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Line textures unused for this many frames are dropped.
constexpr unsigned kKeepFrames = 30;

bool fileExists(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SdlTextPainter::~SdlTextPainter() {
    for (auto& [key, line] : m_lines) SDL_DestroyTexture(line.texture);
    for (auto& [key, f] : m_fonts) {
        if (f) TTF_CloseFont(f);
    }
}

std::string SdlTextPainter::fontPath() {
    std::string bundled = FileUtils::getInstance()->fullPathForFilename(kBundledFont);
    if (!bundled.empty()) return bundled;
    return fileExists(kSystemFont) ? kSystemFont : "";
}

std::string SdlTextPainter::latinFontPath(bool bold) {
    const char* path = bold ? kLatinBoldFont : kLatinFont;
    return fileExists(path) ? path : "";
}

// Failures are cached too: once a face and size gave null, m_fonts returns that null without
// another try to open the file.
TTF_Font* SdlTextPainter::font(Face face, int pixelSize) {
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    const std::string path = face == kGame ? fontPath() : latinFontPath(face == kLatinBold);
    if (!path.empty() && SdlRuntime::initTtf()) f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && face == kGame && !m_fontMissingLogged) {
        m_fontMissingLogged = true;
        ENG_LOG_WARN("SDL: no game font (%s): labels are not drawn", path.empty() ? "not installed" : TTF_GetError());
    }
    m_fonts[key] = f;
    return f;
}

SDL_Surface* SdlTextPainter::renderLine(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* game = font(kGame, pixelSize);
    if (!game) return nullptr;
    TTF_Font* latin = font(bold ? kLatinBold : kLatin, pixelSize);
    // The style stays on the cached font, so a normal line must reset what an earlier bold line
    // set. The Latin face has a bold file of its own.
    TTF_SetFontStyle(game, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    // Split into runs of one face.
    std::vector<std::pair<TTF_Font*, std::string>> runs;
    for (uint32_t cp : TextMetrics::decodeUtf8(text)) {
        // The game face wins whenever it has the glyph, and it also takes code points that neither
        // face has. If it lacks A and b but has the next character, the three make two runs.
        TTF_Font* f = (latin && !TTF_GlyphIsProvided32(game, cp) && TTF_GlyphIsProvided32(latin, cp)) ? latin : game;
        if (runs.empty() || runs.back().first != f) runs.emplace_back(f, std::string());
        runs.back().second += TextMetrics::encodeUtf8(cp);
    }
    std::vector<SDL_Surface*> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const auto& [f, run] : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(f, run.c_str(), SDL_Color{255, 255, 255, 255});
        if (!piece) continue;
        pieces.push_back(piece);
        width += piece->w;
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, piece->h - TTF_FontAscent(f));
    }
    SDL_Surface* line = nullptr;
    if (width > 0 && ascent + descent > 0) {
        line = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    int x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (line) {
            // Copies colour and alpha as they are; blending onto the empty surface would darken
            // the soft edges.
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].first), pieces[i]->w, pieces[i]->h};
            SDL_BlitSurface(pieces[i], nullptr, line, &at);
        }
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return line;
}

SDL_Texture* SdlTextPainter::lineTexture(const std::string& text, int pixelSize, bool bold, int* width, int* height) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_tuple(text, pixelSize, bold);
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        Line line;
        if (SDL_Surface* surface = renderLine(text, pixelSize, bold)) {
            line.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
            line.width = surface->w;
            line.height = surface->h;
            SDL_FreeSurface(surface);
            if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        }
        // A line that could not be rendered is stored with a null texture, so it is not tried
        // again on each frame that asks for it.
        it = m_lines.emplace(key, line).first;
    }
    it->second.lastUsed = m_frame;
    *width = it->second.width;
    *height = it->second.height;
    return it->second.texture;
}

void SdlTextPainter::endFrame() {
    ++m_frame;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // A line last used at frame 10 stays at 40 and goes at 41. The unsigned difference stays
        // right when m_frame wraps.
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
