#pragma once
// Draws a frame's display list with an SDL renderer: colour layers,
// sprites (trimmed, rotated and flipped frames; colour and opacity), nine-
// slice sprites, labels in their metric box (the game font, or the bitmap
// font's glyph pages), bar and radial progress, particles from a small
// deterministic emitter, armature display frames (a placeholder box for an
// armature without them), clip rectangles from the scissor records and
// clipping nodes through an offscreen layer masked by the stencil area.
//
// Points map to pixels through the view's design resolution.

#include <map>
#include <memory>
#include <string>
#include <cstdint>
#include <vector>

#include "backend_sdl/SdlTextPainter.h"
#include "backend_sdl/SdlTextureStore.h"
#include "object/Color3B.h"
#include "core/DrawRecord.h"
#include "object/Mat4.h"
#include "object/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class GLView;
struct StencilDrawInfo;

class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the output to black and draws the records in their order.
    // `time` (seconds, the director's total time) runs stopped emitters on.
    void paint(const std::vector<DrawRecord>& records, const GLView& view, double time);

    // A line of text in the output's lower-left corner, over a dark box
    // (the frame-rate overlay).
    void paintStats(const std::string& text);

    // The output was resized: layers are made again at the new size.
    void outputResized();

private:
    // An upright picture inside a texture: its rectangle in texture pixels
    // and the texture's size.
    struct Region {
        SDL_Texture* texture = nullptr;
        Rect rect;
        float textureWidth = 1.0f;
        float textureHeight = 1.0f;
    };
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<const StencilDrawInfo> stencil;
    };
    struct EmitterState {
        float elapsed = 0.0f;
        double stoppedAt = 0.0;
        bool seen = false;
    };

    void drawRecord(const DrawRecord& record);
    void drawColorRect(const DrawRecord& record);
    void drawSprite(const DrawRecord& record);
    void drawScale9(const DrawRecord& record);
    void drawLabel(const DrawRecord& record);
    void drawProgress(const DrawRecord& record);
    void drawParticles(const DrawRecord& record);
    void drawArmature(const DrawRecord& record);
    void drawPlaceholder(const DrawRecord& record);
    void beginStencil(const DrawRecord& record);
    void endStencil();
    // The layer's pixels with the colour divided by alpha again, for
    // renderers without a premultiplied blend; null when unreadable.
    SDL_Texture* straightCopy(SDL_Texture* layer);

    bool applyClip(const DrawRecord& record);
    // The region of a cached texture (rect zero: the whole texture; a
    // rotated rect is stored a quarter turn clockwise); false when the
    // texture or its pixels are missing.
    bool regionOf(const std::string& textureKey, const Rect& rect, bool rotated, bool load, Region* out);
    bool regionForKey(const std::string& frameOrTexture, Region* out, Size* pictureSize, Vec2* trimOffset);
    // Point in the record's node space -> output pixels.
    void toPixel(const Mat4& transform, float x, float y, float* px, float* py) const;
    // Pixels per point along the transform's x axis.
    float pixelScale(const Mat4& transform) const;
    // A texture coordinate of a picture point (u right, v down, pixels).
    static void uvOf(const Region& region, float u, float v, float* tu, float* tv);
    // The local rectangle (y up) showing the picture part [u0,u1]x[v0,v1].
    void drawImage(const Region& region, const Mat4& transform, const Rect& local, float u0, float v0, float u1,
                   float v1, Tint tint);
    void drawFilled(const Mat4& transform, const Rect& local, Tint tint);
    void submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    // Textured triangles for the software renderer, cut into pieces small
    // enough for its texture mapping: each triangle halved along every edge
    // `depth` times, pieces wholly outside the output left out.
    void submitInPieces(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                        int depth);
    void submitPiece(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
    static Tint tintOf(const Color3B& color, uint8_t opacity);

    SDL_Renderer* m_renderer;
    bool m_softwareRenderer = false;
    SdlTextureStore m_textures;
    SdlTextPainter m_text;
    const GLView* m_view = nullptr;
    double m_time = 0.0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::vector<Layer> m_layers;
    std::vector<SDL_Texture*> m_layerPool;
    std::map<const void*, EmitterState> m_emitters;
    bool m_premultipliedLayers = false;
    SDL_Texture* m_straight = nullptr;
    std::vector<uint8_t> m_straightPixels;
};

}  // namespace eng
