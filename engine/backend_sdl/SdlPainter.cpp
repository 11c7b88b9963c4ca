/*
 * Draws a frame's list of draw records with SDL, in list order. Each record goes by its kind to
 * one drawing method, which reduces its picture to textured or plain triangles in frame pixels;
 * these meet in one submit step that splits triangles too large for the software renderer.
 * Clipping nodes redirect drawing into output-sized layer textures kept on a stack, and the end
 * record masks the layer and copies it onto what lies below. The view, the time and the output
 * size are set at the start of a frame and shared by the drawing methods, so those work only
 * within it. Layers and emitter states outlive the frame.
 */
#include "backend_sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "backend_sdl/ParticleEmitter.h"
#include "base/Log.h"
#include "core/GLView.h"
#include "render/Armature.h"
#include "render/ArmatureData.h"
#include "render/ArmatureDataManager.h"
#include "render/BMFontConfiguration.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kBoldFont = "DroidSans-Bold";

// Clamps first, so a colour past 1 stays at 255 and does not wrap; 0.5 becomes 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

// Multiplies two bytes as fractions of 255, rounding to nearest: 255 leaves the other value as it
// is, and 128 with 128 gives 64.
uint8_t mulByte(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// The point where a ray from c along d leaves the rectangle [0,w]x[0,h].
Vec2 rayToBox(const Vec2& c, const Vec2& d, float w, float h) {
    // Takes the nearest of the edges the ray heads for. From (50,50) along (1,0) in a box 100
    // wide, t is 50 and the point (100,50). Directions near zero are skipped to avoid dividing by
    // them; with none left, t falls to 0 and the start point comes back.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (w - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (h - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e29f) t = 0.0f;
    return Vec2(c.x + d.x * t, c.y + d.y * t);
}

// SDL's software renderer maps a texture onto a triangle with 32-bit
// products of a texel coordinate and the triangle's doubled area counted in
// half pixels (eight times its area in pixels): past 2^31 they wrap and it
// reads texels outside the picture, or outside the texture's memory. Half
// of that bound leaves room for its rounding.
constexpr double kSoftwareTextureLimit = 1073741824.0;
// Halvings of a triangle's edges before giving up on it and drawing nothing
// (each quarters the area; 32 of them bring a triangle some hundred billion
// pixels wide below the bound).
constexpr int kMaxSplitDepth = 32;

// The largest product the software renderer would form for one triangle.
double softwareTextureProduct(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureWidth,
                              int textureHeight) {
    // The cross product of two edges, in doubles so that huge positions do not lose the result.
    const double doubledArea = std::abs(
        (static_cast<double>(b.position.x) - a.position.x) * (static_cast<double>(c.position.y) - a.position.y) -
        (static_cast<double>(c.position.x) - a.position.x) * (static_cast<double>(b.position.y) - a.position.y));
    double texel = 0.0;
    for (const SDL_Vertex* v : {&a, &b, &c}) {
        texel = std::max({texel, std::abs(static_cast<double>(v->tex_coord.x)) * textureWidth,
                          std::abs(static_cast<double>(v->tex_coord.y)) * textureHeight});
    }
    // Twice the area times 4 is the eightfold area. Half a 100x100 square with texels up to 1024
    // gives 10000 * 4 * 1025 = 41 million, well under the limit.
    return doubledArea * 4.0 * (texel + 1.0);
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position.x = (a.position.x + b.position.x) * 0.5f;
    m.position.y = (a.position.y + b.position.y) * 0.5f;
    m.tex_coord.x = (a.tex_coord.x + b.tex_coord.x) * 0.5f;
    m.tex_coord.y = (a.tex_coord.y + b.tex_coord.y) * 0.5f;
    // Gives the same result with its arguments swapped, so two triangles that share an edge get
    // the same middle vertex whichever way round they name it.
    auto mix = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>((p + q + 1) / 2); };
    m.color = SDL_Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                        mix(a.color.a, b.color.a)};
    return m;
}

SDL_Rect pixelBox(const GLView& view, const Rect& world) {
    const Vec2 a = view.designToFrame(Vec2(world.getMinX(), world.getMinY()));
    const Vec2 b = view.designToFrame(Vec2(world.getMaxX(), world.getMaxY()));
    // The edges are rounded, not the size, so boxes that touch still touch in pixels: 0..10.4 and
    // 10.4..20.8 become 0..10 and 10..21. The min and max put the corners in order even if the
    // mapping turns the y axis over.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
    const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
    const int y1 = static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : m_renderer(renderer), m_textures(renderer), m_text(renderer) {
    SDL_RendererInfo info;
    // If the renderer cannot be queried the flag stays false, and submit never splits.
    m_softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlPainter::~SdlPainter() { outputResized(); }

// The layers and the straight copy have the size of the output, so a new size makes them all
// useless. The destructor calls this too, to release the same textures.
void SdlPainter::outputResized() {
    for (SDL_Texture* t : m_layerPool) SDL_DestroyTexture(t);
    m_layerPool.clear();
    if (m_straight) SDL_DestroyTexture(m_straight);
    m_straight = nullptr;
    m_outputWidth = 0;
    m_outputHeight = 0;
}

SdlPainter::Tint SdlPainter::tintOf(const Color3B& color, uint8_t opacity) {
    return Tint{color.r, color.g, color.b, opacity};
}

void SdlPainter::paint(const std::vector<DrawRecord>& records, const GLView& view, double time) {
    // Borrowed from the caller for the drawing methods, so the view must live until this call
    // returns.
    m_view = &view;
    m_time = time;
    int w = 0, h = 0;
    // The window must be the target before the size is asked for, as SDL reports the size of the
    // current target texture when there is one.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w != m_outputWidth || h != m_outputHeight) {
        outputResized();
        m_outputWidth = w;
        m_outputHeight = h;
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // The particle records drawn below set this mark again. States still unmarked after the
    // records belong to emitters that are gone and are erased.
    for (auto& [source, state] : m_emitters) state.seen = false;
    for (const DrawRecord& record : records) drawRecord(record);
    while (!m_layers.empty()) endStencil();
    for (auto it = m_emitters.begin(); it != m_emitters.end();) {
        it = it->second.seen ? std::next(it) : m_emitters.erase(it);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_text.endFrame();
}

void SdlPainter::paintStats(const std::string& text) {
    constexpr int kPixelSize = 16, kMargin = 4;
    int w = 0, h = 0;
    SDL_Texture* line = m_text.lineTexture(text, kPixelSize, false, &w, &h);
    if (!line) return;
    int outW = 0, outH = 0;
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // The box sits in the bottom left corner. With an output 1280 high and text 20 high it starts
    // at y 1252 and is 28 high, and the text starts at y 1256.
    const SDL_Rect box{0, outH - h - 2 * kMargin, w + 2 * kMargin, h + 2 * kMargin};
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 160);
    SDL_RenderFillRect(m_renderer, &box);
    const SDL_Rect at{kMargin, outH - h - kMargin, w, h};
    SDL_SetTextureColorMod(line, 255, 255, 255);
    SDL_SetTextureAlphaMod(line, 255);
    SDL_RenderCopy(m_renderer, line, nullptr, &at);
}

void SdlPainter::drawRecord(const DrawRecord& record) {
    const std::string& kind = record.kind;
    // Begin and end are handled before the opacity and clip checks below, because skipping one of
    // a pair would leave the layer stack out of step.
    if (kind == ClippingNode::kBeginKind) {
        beginStencil(record);
        return;
    }
    if (kind == ClippingNode::kEndKind) {
        // An end without a begin is ignored, as endStencil needs a layer to pop.
        if (!m_layers.empty()) endStencil();
        return;
    }
    // Fully transparent records and those with an empty clip draw nothing. A record of an unknown
    // kind falls through the chain and draws nothing either.
    if (record.opacity == 0 || !applyClip(record)) return;
    if (kind == DrawRecord::kColorRect) {
        drawColorRect(record);
    } else if (kind == Sprite::kDrawKind) {
        drawSprite(record);
    } else if (kind == Scale9Sprite::kDrawKind) {
        drawScale9(record);
    } else if (kind == Label::kDrawKind) {
        drawLabel(record);
    } else if (kind == ProgressTimer::kDrawKind) {
        drawProgress(record);
    } else if (kind == ParticleSystemQuad::kDrawKind) {
        drawParticles(record);
    } else if (kind == Armature::kDrawKind) {
        drawArmature(record);
    }
}

bool SdlPainter::applyClip(const DrawRecord& record) {
    if (!record.clipped) {
        // Removes the clip that an earlier record may have left on the renderer.
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return true;
    }
    const SDL_Rect box = pixelBox(*m_view, record.clipRect);
    // Reported to the caller so that it skips the record, since no pixel could show.
    if (box.w <= 0 || box.h <= 0) return false;
    SDL_RenderSetClipRect(m_renderer, &box);
    return true;
}

void SdlPainter::toPixel(const Mat4& transform, float x, float y, float* px, float* py) const {
    // Two steps: the node's transform to design space, then the view's mapping to frame pixels.
    const Vec2 p = m_view->designToFrame(transform.transformPoint(Vec2(x, y)));
    *px = p.x;
    *py = p.y;
}

// The length in pixels of one local unit along x. A label scaled by 2 in a view with 1.5 pixels
// per unit gives 3. A rotation does not change it, as the length is taken over both axes.
float SdlPainter::pixelScale(const Mat4& transform) const {
    float x0, y0, x1, y1;
    toPixel(transform, 0.0f, 0.0f, &x0, &y0);
    toPixel(transform, 1.0f, 0.0f, &x1, &y1);
    return std::hypot(x1 - x0, y1 - y0);
}

// Turns a point measured from the region's corner into a fraction of the whole texture: with the
// region at x 64, u 32 and a texture 256 wide, the result is 0.375.
void SdlPainter::uvOf(const Region& region, float u, float v, float* tu, float* tv) {
    *tu = (region.rect.getMinX() + u) / region.textureWidth;
    *tv = (region.rect.getMinY() + v) / region.textureHeight;
}

void SdlPainter::submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices) {
    // Nothing is sent for an empty list, which also keeps the index lookups below within the
    // vertices.
    if (vertices.empty()) return;
    // Untextured geometry takes the draw blend mode.
    if (!texture) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    int textureWidth = 0, textureHeight = 0;
    if (texture && m_softwareRenderer &&
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0) {
        // One depth for the whole call, from its largest triangle: triangles
        // sharing an edge halve it at the same points, leaving no cracks.
        double worst = 0.0;
        // Finds the largest product in the call; the indices are read three at a time, one
        // triangle each.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const auto at = [&](size_t k) -> const SDL_Vertex& { return vertices[static_cast<size_t>(indices[k])]; };
            const double product = softwareTextureProduct(at(i), at(i + 1), at(i + 2), textureWidth, textureHeight);
            // A triangle with a corner at no number is not drawn at all.
            worst = std::isfinite(product) ? std::max(worst, product) : std::numeric_limits<double>::infinity();
        }
        if (worst > kSoftwareTextureLimit) {
            int depth = 0;
            // Each halving of the edges quarters the product. Half a 1000x1000 square with texels
            // up to 1024 gives 4.1 billion, and one halving brings it to 1.025 billion, under the
            // limit, so the depth is 1.
            while (worst > kSoftwareTextureLimit && depth < kMaxSplitDepth) {
                worst /= 4.0;
                ++depth;
            }
            // An infinite product never shrinks, so a corner that is not a number ends here and
            // the whole call draws nothing.
            if (worst <= kSoftwareTextureLimit) submitInPieces(texture, vertices, indices, depth);
            return;
        }
    }
    SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::submitInPieces(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                const std::vector<int>& indices, int depth) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        submitPiece(texture, vertices[static_cast<size_t>(indices[i])], vertices[static_cast<size_t>(indices[i + 1])],
                    vertices[static_cast<size_t>(indices[i + 2])], depth);
    }
}

void SdlPainter::submitPiece(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                             int depth) {
    // Pieces wholly outside the output are dropped before they are split. This matters for cost,
    // because a triangle yields up to 4 to the power of depth pieces, 64 at depth 3. Layers have
    // the output's size, so the same bounds serve for them.
    const float minX = std::min({a.position.x, b.position.x, c.position.x});
    const float maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (maxX < 0.0f || maxY < 0.0f || minX > static_cast<float>(m_outputWidth) ||
        minY > static_cast<float>(m_outputHeight)) {
        return;
    }
    if (depth == 0) {
        // One triangle a call: the renderer takes no pair of them for a
        // rectangle to copy.
        const SDL_Vertex piece[3] = {a, b, c};
        SDL_RenderGeometry(m_renderer, texture, piece, 3, nullptr, 0);
        return;
    }
    // The three edge midpoints cut the triangle into three corner pieces and a middle one, all
    // with half the edge length.
    const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    submitPiece(texture, a, ab, ca, depth - 1);
    submitPiece(texture, ab, b, bc, depth - 1);
    submitPiece(texture, ca, bc, c, depth - 1);
    submitPiece(texture, ab, bc, ca, depth - 1);
}

// Draws the part u0..u1 by v0..v1 of a region over a local rectangle. The u and v values count
// from the region's top left corner; v0 belongs to the top edge, so a caller mirrors the picture
// by swapping a pair.
void SdlPainter::drawImage(const Region& region, const Mat4& transform, const Rect& local, float u0, float v0, float u1,
                           float v1, Tint tint) {
    if (local.size.width == 0.0f || local.size.height == 0.0f) return;
    const SDL_Color c{tint.r, tint.g, tint.b, tint.a};
    // Top-left, top-right, bottom-right, bottom-left (y up locally).
    const float xs[4] = {local.getMinX(), local.getMaxX(), local.getMaxX(), local.getMinX()};
    const float ys[4] = {local.getMaxY(), local.getMaxY(), local.getMinY(), local.getMinY()};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    std::vector<SDL_Vertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        toPixel(transform, xs[i], ys[i], &vertices[i].position.x, &vertices[i].position.y);
        uvOf(region, us[i], vs[i], &vertices[i].tex_coord.x, &vertices[i].tex_coord.y);
        vertices[i].color = c;
    }
    // Two triangles that share the diagonal from the top left to the bottom right corner.
    submit(region.texture, vertices, {0, 1, 2, 2, 3, 0});
}

void SdlPainter::drawFilled(const Mat4& transform, const Rect& local, Tint tint) {
    // Relies on a new Region having no texture, which makes submit draw plain coloured triangles.
    Region none;
    drawImage(none, transform, local, 0, 0, 0, 0, tint);
}

// Fills in where a picture lies in its SDL texture and returns whether there is one. After a false
// return the texture in *out is null or what the caller passed in, and drawParticles counts on
// that.
bool SdlPainter::regionOf(const std::string& textureKey, const Rect& rect, bool rotated, bool load, Region* out) {
    Texture2D* texture = SdlTextureStore::engineTexture(textureKey, load);
    if (!texture) return false;
    if (rotated) {
        // Turned pictures get an upright texture of their own: renderers
        // that copy axis-aligned quads as rectangles do not turn them.
        out->texture = m_textures.uprightRegion(textureKey, rect);
        // The upright texture holds just this picture, so the rectangle starts at zero and the
        // texture size is the picture's size.
        out->rect = Rect(Vec2::ZERO, rect.size);
        out->textureWidth = std::max(1.0f, rect.size.width);
        out->textureHeight = std::max(1.0f, rect.size.height);
        return out->texture != nullptr;
    }
    out->texture = m_textures.textureFor(textureKey);
    if (!out->texture) return false;
    // An empty rectangle stands for the whole texture. The sizes below are at least 1 because uvOf
    // divides by them.
    out->rect = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2::ZERO, texture->getContentSize());
    out->textureWidth = static_cast<float>(std::max(1, texture->getPixelsWide()));
    out->textureHeight = static_cast<float>(std::max(1, texture->getPixelsHigh()));
    return true;
}

bool SdlPainter::regionForKey(const std::string& frameOrTexture, Region* out, Size* pictureSize, Vec2* trimOffset) {
    // A sprite frame of that name wins over a texture with the same key. For a frame the picture
    // size is the untrimmed one; for a whole texture it is the region's own size and the trim
    // offset is zero.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameOrTexture)) {
        Texture2D* texture = frame->getTexture();
        if (!texture || !regionOf(texture->getKey(), frame->getRect(), frame->isRotated(), false, out)) return false;
        if (pictureSize) *pictureSize = frame->getOriginalSize();
        if (trimOffset) *trimOffset = frame->getOffset();
        return true;
    }
    if (!regionOf(frameOrTexture, Rect::ZERO, false, false, out)) return false;
    if (pictureSize) *pictureSize = out->rect.size;
    if (trimOffset) *trimOffset = Vec2::ZERO;
    return true;
}

void SdlPainter::drawColorRect(const DrawRecord& record) {
    drawFilled(record.transform, record.localRect, tintOf(record.color, record.opacity));
}

void SdlPainter::drawPlaceholder(const DrawRecord& record) {
    // Missing art shows as a translucent magenta box with a darker frame.
    const Rect& r = record.localRect;
    drawFilled(record.transform, r, Tint{255, 0, 255, mulByte(96, record.opacity)});
    // The edge is a twentieth of the shorter side but at least 1 unit: 5 for a 200x100 box, 1 for
    // a 10x10 one.
    const float t = std::max(1.0f, std::min(r.size.width, r.size.height) * 0.05f);
    const Tint edge{160, 0, 160, mulByte(200, record.opacity)};
    drawFilled(record.transform, Rect(r.getMinX(), r.getMinY(), r.size.width, t), edge);
    drawFilled(record.transform, Rect(r.getMinX(), r.getMaxY() - t, r.size.width, t), edge);
    drawFilled(record.transform, Rect(r.getMinX(), r.getMinY(), t, r.size.height), edge);
    drawFilled(record.transform, Rect(r.getMaxX() - t, r.getMinY(), t, r.size.height), edge);
}

void SdlPainter::drawSprite(const DrawRecord& record) {
    const auto* info = dynamic_cast<const SpriteDrawInfo*>(record.payload.get());
    // A payload of another type, or none, makes the cast null and the record draws nothing. The
    // other payload methods begin the same way.
    if (!info) return;
    Region region;
    Vec2 offset;
    Size original = record.localRect.size;
    SpriteFrame* frame =
        info->frameName.empty() ? nullptr : SpriteFrameCache::getInstance()->getSpriteFrameByName(info->frameName);
    // The cached frame's trim data is used only while its rectangle matches the recorded one.
    // Otherwise the sprite counts as untrimmed, with a zero offset and the box as its original
    // size.
    if (frame && frame->getRect() == info->textureRect) {
        offset = frame->getOffset();
        original = frame->getOriginalSize();
    }
    if (!regionOf(info->textureKey, info->textureRect, info->rotated, false, &region)) {
        drawPlaceholder(record);
        return;
    }
    // A trimmed frame sits inside its untrimmed box, moved by its offset.
    const float pw = region.rect.size.width;
    const float ph = region.rect.size.height;
    // How far the box stretches the untrimmed picture; an original size of zero falls back to 1 to
    // avoid the division.
    const float sx = original.width > 0 ? record.localRect.size.width / original.width : 1.0f;
    const float sy = original.height > 0 ? record.localRect.size.height / original.height : 1.0f;
    // Mirroring also moves the trimmed picture to the other side of its box, so the offset changes
    // sign along with the swapped u or v below.
    const float ox = info->flippedX ? -offset.x : offset.x;
    const float oy = info->flippedY ? -offset.y : offset.y;
    // For an original of 100x100, a picture of 60x40, an offset of (5,0) and a 200x200 box, the
    // scale is 2. The picture then starts at x (20 + 5) * 2 = 50 and y 30 * 2 = 60, and is 120x80.
    const Rect local(record.localRect.getMinX() + ((original.width - pw) / 2 + ox) * sx,
                     record.localRect.getMinY() + ((original.height - ph) / 2 + oy) * sy, pw * sx, ph * sy);
    float u0 = 0, u1 = pw, v0 = 0, v1 = ph;
    if (info->flippedX) std::swap(u0, u1);
    if (info->flippedY) std::swap(v0, v1);
    drawImage(region, record.transform, local, u0, v0, u1, v1, tintOf(record.color, record.opacity));
}

void SdlPainter::drawScale9(const DrawRecord& record) {
    const auto* info = dynamic_cast<const Scale9DrawInfo*>(record.payload.get());
    if (!info) return;
    Region region;
    if (!regionOf(info->textureKey, info->textureRect, info->rotated, false, &region)) {
        drawPlaceholder(record);
        return;
    }
    // Insets are in the untrimmed picture; the region holds the picture.
    const Size& orig = info->originalSize;
    const float ku = orig.width > 0 ? region.rect.size.width / orig.width : 1.0f;
    const float kv = orig.height > 0 ? region.rect.size.height / orig.height : 1.0f;
    const Rect& cap = info->capInsets;
    // The four cuts across the picture that bound its three columns, and likewise the rows below.
    // They are scaled from the untrimmed size to the region's: a cap starting at 20 of 100 falls
    // at 10 in a region 50 wide.
    const float us[4] = {0, cap.getMinX() * ku, cap.getMaxX() * ku, region.rect.size.width};
    const float vs[4] = {0, cap.getMinY() * kv, cap.getMaxY() * kv, region.rect.size.height};
    // Corner sizes in points; when they do not fit, they shrink together.
    const Rect& box = record.localRect;
    float left = cap.getMinX(), right = orig.width - cap.getMaxX();
    float top = cap.getMinY(), bottom = orig.height - cap.getMaxY();
    // With left and right caps of 30 in a box 40 wide, k is 2/3 and both become 20. The middle
    // column is then 0 wide and is skipped in the loop.
    if (left + right > box.size.width && left + right > 0) {
        const float k = box.size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > box.size.height && top + bottom > 0) {
        const float k = box.size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {box.getMinX(), box.getMinX() + left, box.getMaxX() - right, box.getMaxX()};
    // Rows from the top (picture v grows downwards, local y upwards).
    const float ys[4] = {box.getMaxY(), box.getMaxY() - top, box.getMinY() + bottom, box.getMinY()};
    const Tint tint = tintOf(record.color, record.opacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The y cuts run downwards, so the lower edge of a row is the next entry.
            const Rect local(xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]);
            if (local.size.width <= 0 || local.size.height <= 0) continue;
            drawImage(region, record.transform, local, us[col], vs[row], us[col + 1], vs[row + 1], tint);
        }
    }
}

void SdlPainter::drawProgress(const DrawRecord& record) {
    const auto* info = dynamic_cast<const ProgressDrawInfo*>(record.payload.get());
    if (!info) return;
    Region region;
    Size picture;
    if (!regionForKey(record.key, &region, &picture, nullptr)) {
        drawPlaceholder(record);
        return;
    }
    const Rect& box = record.localRect;
    const float w = box.size.width, h = box.size.height;
    // The radial branch divides by these sizes when it computes texture positions.
    if (w <= 0 || h <= 0) return;
    const float pw = region.rect.size.width, ph = region.rect.size.height;
    const Tint tint = tintOf(record.color, record.opacity);
    const float p = std::clamp(info->percentage / 100.0f, 0.0f, 1.0f);
    if (info->type == static_cast<int>(ProgressTimer::Type::BAR)) {
        // Each axis with a change rate shows the fraction p, growing from
        // the midpoint.
        const float fx = 1.0f - info->barChangeRate.x * (1.0f - p);
        const float fy = 1.0f - info->barChangeRate.y * (1.0f - p);
        // The part not shown is shared out by the midpoint. With a change rate of 1 and p = 0.25,
        // fx is 0.25: a midpoint of 0 shows 0..0.25 and one of 0.5 shows 0.375..0.625. A change
        // rate of 0 keeps the whole axis visible.
        const float x0 = info->midpoint.x * (1.0f - fx), y0 = info->midpoint.y * (1.0f - fy);
        const Rect local(box.getMinX() + x0 * w, box.getMinY() + y0 * h, fx * w, fy * h);
        // Texture rows count from the top and the box from the bottom, so the span y0..y0+fy
        // becomes 1-y0-fy..1-y0 in the picture.
        drawImage(region, record.transform, local, x0 * pw, (1.0f - y0 - fy) * ph, (x0 + fx) * pw, (1.0f - y0) * ph,
                  tint);
        return;
    }
    // Radial: a fan from the midpoint over the swept angle, through the
    // box corners the sweep passes.
    const float sweep = std::clamp(info->sweepAngle, -360.0f, 360.0f);
    if (sweep == 0.0f) return;
    const Vec2 c(info->midpoint.x * w, info->midpoint.y * h);
    // The fan begins with the two ends of the sweep. Corners between them are added below; without
    // them a triangle would cut straight across and lose the corner. A negative sweep runs
    // anticlockwise.
    std::vector<float> angles = {0.0f, sweep};
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)};
    for (const Vec2& k : corners) {
        // Taking x before y puts zero at the top: seen from the centre of a square, the top right
        // corner is at 45 degrees and the top left one at -45.
        float a = std::atan2(k.x - c.x, k.y - c.y) * 180.0f / kPi;  // clockwise from 12 o'clock
        if (sweep > 0) {
            // Moves the angle to the same side of zero as the sweep before comparing. The top left
            // corner's -45 becomes 315, so a sweep of 90 leaves it out and one of 360 takes it in.
            if (a < 0) a += 360.0f;
            if (a > 0 && a < sweep) angles.push_back(a);
        } else {
            if (a > 0) a -= 360.0f;
            if (a < 0 && a > sweep) angles.push_back(a);
        }
    }
    // Neighbours in the list become neighbours in the fan, so the angles must be in order. For a
    // negative sweep the order runs from the sweep up to 0 and covers the same area.
    std::sort(angles.begin(), angles.end());
    const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
    // Takes a point measured from the box's lower left corner. Its texture position is the same
    // fraction of the picture with the vertical axis turned over, so the picture stays in place as
    // the sweep grows.
    auto vertexAt = [&](const Vec2& local) {
        SDL_Vertex v{};
        toPixel(record.transform, box.getMinX() + local.x, box.getMinY() + local.y, &v.position.x, &v.position.y);
        uvOf(region, local.x / w * pw, (1.0f - local.y / h) * ph, &v.tex_coord.x, &v.tex_coord.y);
        v.color = color;
        return v;
    };
    std::vector<SDL_Vertex> vertices = {vertexAt(c)};
    std::vector<int> indices;
    for (float a : angles) {
        const float rad = a * kPi / 180.0f;
        vertices.push_back(vertexAt(rayToBox(c, Vec2(std::sin(rad), std::cos(rad)), w, h)));
        const int n = static_cast<int>(vertices.size());
        // The first edge point makes no triangle yet. A sweep of 90 from the centre of a square
        // has the angles 0, 45 and 90, which gives the triangles 0,1,2 and 0,2,3.
        if (n >= 3) indices.insert(indices.end(), {0, n - 2, n - 1});
    }
    submit(region.texture, vertices, indices);
}

void SdlPainter::drawLabel(const DrawRecord& record) {
    const auto* info = dynamic_cast<const LabelDrawInfo*>(record.payload.get());
    if (!info || info->layout.lines.empty()) return;
    const Rect& box = record.localRect;
    const float lineHeight =
        info->layout.lineHeight > 0 ? info->layout.lineHeight : TextMetrics::lineHeight(info->fontSize);
    // The node's colour and opacity are multiplied with the text's own, so fading the node fades
    // the text too.
    const uint8_t alpha = mulByte(record.opacity, info->textColor.a);
    const Tint textTint{mulByte(record.color.r, info->textColor.r), mulByte(record.color.g, info->textColor.g),
                        mulByte(record.color.b, info->textColor.b), alpha};
    const bool bitmap = info->labelType == static_cast<int>(Label::LabelType::BMFONT);
    // A bitmap font that does not load leaves this null, and the lines are then drawn through the
    // text renderer instead.
    std::shared_ptr<const BMFontConfiguration> bmfont = bitmap ? BMFontConfiguration::load(info->font) : nullptr;
    const float scale = pixelScale(record.transform);
    // The text is rendered at the size it will have on screen, not stretched afterwards: a font
    // size of 24 at 1.5 pixels per unit asks for 36. The range 1 to 512 bounds the textures.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(TextMetrics::clampSize(info->fontSize) * scale)), 1, 512);
    const bool bold = info->font == kBoldFont;

    // Draws all lines moved by an offset in one tint, so the same code serves the shadow and the
    // text.
    auto drawLines = [&](float dx, float dy, Tint tint) {
        for (size_t i = 0; i < info->layout.lines.size(); ++i) {
            const TextLine& line = info->layout.lines[i];
            float x = box.getMinX() + dx;
            if (info->hAlign == TextHAlignment::CENTER) x += (box.size.width - line.width) / 2;
            if (info->hAlign == TextHAlignment::RIGHT) x += box.size.width - line.width;
            // The top edge of line i: y grows upwards here, so later lines lie lower.
            const float top = box.getMaxY() + dy - static_cast<float>(i) * lineHeight;
            if (bmfont) {
                // Glyphs from the font's pages, scaled to the model's line.
                const float k = bmfont->lineHeight() > 0 ? lineHeight / static_cast<float>(bmfont->lineHeight()) : 1.0f;
                float pen = x;
                for (uint32_t cp : TextMetrics::decodeUtf8(line.text)) {
                    const BMFontGlyph* g = bmfont->glyph(cp);
                    if (!g || g->page < 0 || static_cast<size_t>(g->page) >= bmfont->pages().size()) {
                        // A character the font lacks still moves the pen by its metric width, so
                        // the text after it does not close up.
                        pen += TextMetrics::advance(cp, info->fontSize);
                        continue;
                    }
                    Region region;
                    const Rect glyph(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                                     static_cast<float>(g->height));
                    // A glyph without a size, such as a space, draws nothing but still advances
                    // the pen below.
                    if (g->width > 0 && g->height > 0 &&
                        regionOf(bmfont->pages()[static_cast<size_t>(g->page)], glyph, false, true, &region)) {
                        // The font's offset counts down from the top of the line to the glyph.
                        // With k = 0.5, an offset of 4 and a height of 20, the glyph reaches from
                        // 2 to 12 units below the line's top.
                        const Rect local(pen + static_cast<float>(g->xOffset) * k,
                                         top - static_cast<float>(g->yOffset + g->height) * k,
                                         static_cast<float>(g->width) * k, static_cast<float>(g->height) * k);
                        drawImage(region, record.transform, local, 0, 0, region.rect.size.width,
                                  region.rect.size.height, tint);
                    }
                    pen += static_cast<float>(g->xAdvance) * k;
                }
                continue;
            }
            int tw = 0, th = 0;
            SDL_Texture* texture = m_text.lineTexture(line.text, pixelSize, bold, &tw, &th);
            // The pixel sizes are divided by the scale below, so a node scaled to nothing must
            // stop here.
            if (!texture || scale <= 0) continue;
            // The rendered line, in points, kept inside the metric line box:
            // squeezed when wider, centred in the line's height.
            const float w = std::min(static_cast<float>(tw) / scale, std::max(line.width, 1.0f));
            const float h = static_cast<float>(th) / scale;
            Region region;
            region.texture = texture;
            region.rect = Rect(0, 0, static_cast<float>(tw), static_cast<float>(th));
            region.textureWidth = static_cast<float>(tw);
            region.textureHeight = static_cast<float>(th);
            // The lower edge that centres the text in its line: with a line of 30 and a height of
            // 20 it lies 25 below the top, leaving 5 on either side.
            const Rect local(x, top - (lineHeight + h) / 2, w, h);
            drawImage(region, record.transform, local, 0, 0, static_cast<float>(tw), static_cast<float>(th), tint);
        }
    };
    if (info->shadow) {
        const Tint shadowTint{info->shadowColor.r, info->shadowColor.g, info->shadowColor.b,
                              mulByte(record.opacity, info->shadowColor.a)};
        // Drawn before the text so that it lies underneath.
        drawLines(info->shadowOffset.width, info->shadowOffset.height, shadowTint);
    }
    drawLines(0, 0, textTint);
}

void SdlPainter::drawParticles(const DrawRecord& record) {
    const auto* info = dynamic_cast<const ParticleDrawInfo*>(record.payload.get());
    if (!info) return;
    // A stopped system's particles live on: the painter keeps the time it
    // first saw it stopped (while it emits, that time follows the clock).
    auto [it, inserted] = m_emitters.try_emplace(record.source);
    EmitterState& state = it->second;
    // The stop time is renewed while the system emits, when it is new here, and when its elapsed
    // time changed. Once none of these holds, the time stays put and the particles go on ageing
    // from it.
    if (info->active || inserted || state.elapsed != info->elapsed) state.stoppedAt = m_time;
    state.elapsed = info->elapsed;
    state.seen = true;
    const float since = info->active ? 0.0f : static_cast<float>(m_time - state.stoppedAt);
    // A system that stopped after 2 s of emission and has been still for 0.5 s is asked for time
    // 2.5 with births up to 2, so its old particles move on and no new ones appear.
    const float time = info->elapsed + since;
    const ParticleConfig& config = info->config;
    const std::vector<Particle> particles = ParticleEmitter::particlesAt(config, info->elapsed, time);
    Region region;
    // The result may be ignored: without a texture the particles are drawn as plain squares below.
    regionOf(config.textureFile, Rect::ZERO, false, !config.textureFile.empty(), &region);
    // Particles start at the emitter's anchor point.
    const Vec2 origin(record.localRect.getMidX(), record.localRect.getMidY());
    for (const Particle& p : particles) {
        const Tint tint{mulByte(record.color.r, toByte(p.color.r)), mulByte(record.color.g, toByte(p.color.g)),
                        mulByte(record.color.b, toByte(p.color.b)), mulByte(record.opacity, toByte(p.color.a))};
        // A square centred on the particle, whose position is relative to the origin.
        const Rect local(origin.x + p.position.x - p.size / 2, origin.y + p.position.y - p.size / 2, p.size, p.size);
        if (region.texture) {
            drawImage(region, record.transform, local, 0, 0, region.rect.size.width, region.rect.size.height, tint);
        } else {
            drawFilled(record.transform, local, tint);
        }
    }
}

void SdlPainter::drawArmature(const DrawRecord& record) {
    const auto* info = dynamic_cast<const ArmatureDrawInfo*>(record.payload.get());
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(record.key);
    bool drewAny = false;
    if (info && data) {
        // Bone positions are relative to this point, given by the data as fractions of the node's
        // box.
        const Vec2 anchor(record.localRect.getMinX() + record.localRect.size.width * data->anchorX,
                          record.localRect.getMinY() + record.localRect.size.height * data->anchorY);
        const Tint tint = tintOf(record.color, record.opacity);
        for (const ArmatureDrawInfo::PosedBone& bone : info->bones) {
            Region region;
            Size picture;
            // A bone whose picture cannot be found is left out while the others are still drawn.
            if (!regionForKey(bone.display, &region, &picture, nullptr)) continue;
            // The display is centred on the bone, turned clockwise and scaled.
            const Mat4 boneTransform = record.transform *
                                       Mat4::createTranslation(anchor.x + bone.world.x, anchor.y + bone.world.y) *
                                       Mat4::createRotationZ(-bone.world.rotation * kPi / 180.0f) *
                                       Mat4::createScale(bone.world.scaleX, bone.world.scaleY);
            // The product above applies from right to left: scale, turn, move to the bone, then
            // the node's own transform. This rectangle must therefore be centred on zero for the
            // bone to turn about its middle.
            const Rect local(-picture.width / 2, -picture.height / 2, picture.width, picture.height);
            drawImage(region, boneTransform, local, 0, 0, region.rect.size.width, region.rect.size.height, tint);
            drewAny = true;
        }
    }
    // Reached with no data, no payload or not one drawable bone.
    if (!drewAny) drawPlaceholder(record);
}

void SdlPainter::beginStencil(const DrawRecord& record) {
    auto info = std::dynamic_pointer_cast<const StencilDrawInfo>(record.payload);
    // A layer is pushed even when no texture can be used, so the matching end has one to pop. Its
    // content then goes unmasked to the current target, and endStencil returns before it looks at
    // the stencil, which may be null here.
    if (!info || !SDL_RenderTargetSupported(m_renderer) || m_outputWidth <= 0 || m_outputHeight <= 0) {
        m_layers.push_back(Layer{nullptr, info});
        return;
    }
    SDL_Texture* texture = nullptr;
    // The nesting depth picks the texture, so nested nodes do not share one while nodes that
    // follow each other reuse it.
    if (m_layers.size() < m_layerPool.size()) {
        texture = m_layerPool[m_layers.size()];
    } else {
        texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_outputWidth,
                                    m_outputHeight);
        if (!texture) {
            ENG_LOG_WARN("SDL: no layer for a clipping node: %s", SDL_GetError());
            m_layers.push_back(Layer{nullptr, info});
            return;
        }
        // The layer holds colour already multiplied by alpha: composite it
        // as such where the renderer can, else with the plain blend.
        const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // A refused blend mode is remembered, and endStencil then converts the layer's pixels
        // before it composites them.
        m_premultipliedLayers = SDL_SetTextureBlendMode(texture, premultiplied) == 0;
        if (!m_premultipliedLayers) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_layerPool.push_back(texture);
    }
    m_layers.push_back(Layer{texture, info});
    SDL_SetRenderTarget(m_renderer, texture);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // A texture from the pool still holds its last picture, so it is wiped to fully transparent.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
}

SDL_Texture* SdlPainter::straightCopy(SDL_Texture* layer) {
    // The layer holds colour times alpha; the plain blend wants colour.
    const int w = m_outputWidth, h = m_outputHeight;
    m_straightPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_SetRenderTarget(m_renderer, layer);
    // Reading takes its pixels from the current target, hence the layer was made the target above.
    // A null return here or below makes endStencil copy the layer as it is.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_straightPixels.data(), w * 4) != 0) {
        return nullptr;
    }
    for (size_t i = 0; i < m_straightPixels.size(); i += 4) {
        const unsigned a = m_straightPixels[i + 3];
        // At alpha 0 there is nothing to divide by, and at 255 the colour is already right.
        // Otherwise a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. The cap at 255
        // catches a colour stored larger than its alpha.
        if (a == 0 || a == 255) continue;
        for (size_t k = 0; k < 3; ++k) {
            m_straightPixels[i + k] =
                static_cast<uint8_t>(std::min(255u, (m_straightPixels[i + k] * 255u + a / 2) / a));
        }
    }
    // Created on first need and kept for later frames; outputResized drops it when the size
    // changes.
    if (!m_straight) {
        m_straight = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_straight) return nullptr;
        SDL_SetTextureBlendMode(m_straight, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(m_straight, nullptr, m_straightPixels.data(), w * 4);
    return m_straight;
}

// Needs at least one open layer. The callers check this first.
void SdlPainter::endStencil() {
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    SDL_Texture* below = nullptr;
    // Drawing returns to the nearest outer layer that has a texture, or to the window when there
    // is none.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        if (it->texture) {
            below = it->texture;
            break;
        }
    }
    // Such a layer never changed the render target, so there is nothing to mask, copy or restore.
    if (!layer.texture) return;
    // Mask the layer: the stencil's area (inverted: everything else) stays.
    // The plane is cut at every stencil edge; each cell is in or out.
    std::vector<SDL_Rect> holes;
    std::vector<int> xs = {0, m_outputWidth}, ys = {0, m_outputHeight};
    for (const Rect& r : layer.stencil->stencilRects) {
        const SDL_Rect box = pixelBox(*m_view, r);
        if (box.w <= 0 || box.h <= 0) continue;
        holes.push_back(box);
        // The cuts are clamped to the output so that the cells cover exactly the layer, while the
        // box itself is kept whole for the point test.
        xs.insert(xs.end(), {std::clamp(box.x, 0, m_outputWidth), std::clamp(box.x + box.w, 0, m_outputWidth)});
        ys.insert(ys.end(), {std::clamp(box.y, 0, m_outputHeight), std::clamp(box.y + box.h, 0, m_outputHeight)});
    }
    std::sort(xs.begin(), xs.end());
    // Repeated cuts would produce cells without width; the rows get the same treatment.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Without blending, the fill writes transparent pixels over the layer. Blended, a fill with
    // alpha 0 would change nothing.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // No stencil edge runs through a cell, so one inner point decides for all of it. A
            // stencil at x 100..300 and y 200..400 in a 720x1280 output gives 9 cells, of which
            // the middle one is inside.
            const SDL_Point centre{cell.x + cell.w / 2, cell.y + cell.h / 2};
            const bool inStencil = std::any_of(holes.begin(), holes.end(),
                                               [&](const SDL_Rect& h) { return SDL_PointInRect(&centre, &h); });
            // Clears the cells that must not show: those outside a normal stencil, or those inside
            // an inverted one.
            if (inStencil == layer.stencil->inverted) SDL_RenderFillRect(m_renderer, &cell);
        }
    }
    // Must come before the target is set below, since straightCopy makes the layer the target in
    // order to read it.
    SDL_Texture* composite = m_premultipliedLayers ? layer.texture : straightCopy(layer.texture);
    SDL_SetRenderTarget(m_renderer, below);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // If the converted copy could not be made, the layer is drawn directly, so the content still
    // appears.
    SDL_RenderCopy(m_renderer, composite ? composite : layer.texture, nullptr, nullptr);
}

}  // namespace eng
