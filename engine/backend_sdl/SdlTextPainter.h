#pragma once
// Lines of text as SDL textures, rendered with the game font at a pixel
// size (white, so colour modulation tints them). The game font (Droid Sans
// Fallback) has no Latin letters; those come from DejaVu Sans, run by run
// on a shared baseline. Fonts are opened once per size; line textures are
// kept while they are drawn and dropped after a few frames unused.

#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlTextPainter {
public:
    explicit SdlTextPainter(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~SdlTextPainter();
    SdlTextPainter(const SdlTextPainter&) = delete;
    SdlTextPainter& operator=(const SdlTextPainter&) = delete;

    // The game font: fonts/DroidSansFallback.ttf through the search paths,
    // else the system's Droid Sans Fallback; "" when neither exists.
    static std::string fontPath();
    // The font for the letters the game font lacks; "" when not installed.
    static std::string latinFontPath(bool bold);

    // The line at pixelSize, with its size in pixels; null for an empty
    // line or without a font (logged once).
    SDL_Texture* lineTexture(const std::string& text, int pixelSize, bool bold, int* width, int* height);

    // Drops the line textures not drawn for a while.
    void endFrame();

private:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        unsigned lastUsed = 0;
    };
    enum Face { kGame = 0, kLatin = 1, kLatinBold = 2 };
    TTF_Font* font(Face face, int pixelSize);
    // The line rendered run by run, each run in the first face that has
    // its glyphs; null when no face opens.
    SDL_Surface* renderLine(const std::string& text, int pixelSize, bool bold);

    SDL_Renderer* m_renderer;
    std::map<std::pair<int, int>, TTF_Font*> m_fonts;
    std::map<std::tuple<std::string, int, bool>, Line> m_lines;
    unsigned m_frame = 0;
    bool m_fontMissingLogged = false;
};

}  // namespace eng
