/*
 * Builds text nodes of three kinds and keeps their measured layout in step with their settings.
 * The factories all end in initWithType(), which stores the settings and calls relayout(); setters
 * that affect measurement call it again. Alignment, colour and effects are only stored, and draw()
 * copies everything into a payload for the renderer. No glyphs are rasterised here.
 */
#include "render/Label.h"

#include "base/Log.h"
#include "core/Renderer.h"
#include "render/BMFontConfiguration.h"
#include "render/RenderCreate.h"
#include "render/ResourceFile.h"

#include <utility>

namespace eng {

// An empty label at size 12, to be filled in through the setters.
Label* Label::create() { return createWithSystemFont("", "", 12.0f); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    return autoreleaseOrNull(
        label, label->initWithType(LabelType::SYSTEM_FONT, text, font, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // Checked before anything is allocated, so a missing file gives null instead of a label with
    // an unusable font.
    if (ResourceFile::existingPath(fontFile).empty()) {
        ENG_LOG_ERROR("Label::createWithTTF: font not found [%s]", fontFile.c_str());
        return nullptr;
    }
    auto* label = new Label();
    return autoreleaseOrNull(label,
                             label->initWithType(LabelType::TTF, text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

// The font data and line width are set before initWithType(), because the layout made there
// already reads m_glyphs and m_maxLineWidth. A negative line width becomes 0, which means no
// limit.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               int maxLineWidth, const Vec2& /*imageOffset*/) {
    auto font = BMFontConfiguration::load(fntFile);
    if (!font) return nullptr;  // logged by the font loader
    auto* label = new Label();
    label->m_bmFont = font;
    label->m_bmFontPath = fntFile;
    label->m_glyphs = font->metrics();
    label->m_maxLineWidth = static_cast<float>(maxLineWidth > 0 ? maxLineWidth : 0);
    // A font that declares no positive size is measured at its line height instead.
    const float size = static_cast<float>(font->size() > 0 ? font->size() : font->lineHeight());
    return autoreleaseOrNull(
        label, label->initWithType(LabelType::BMFONT, text, fntFile, size, Size::ZERO, hAlign, TextVAlignment::TOP));
}

bool Label::initWithType(LabelType type, const std::string& text, const std::string& font, float size,
                         const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    m_type = type;
    m_text = text;
    m_fontName = font;
    m_fontSize = TextMetrics::clampSize(size);
    m_dimensions = dimensions;
    m_hAlign = h;
    m_vAlign = v;
    relayout();
    return true;
}

// Must run after any change to the text, size, wrap width or glyph metrics, otherwise the content
// size and the drawn layout go stale.
void Label::relayout() {
    // The dimensions' width wins: 200 with a maximum of 100 wraps at 200, 0 with 100 wraps at 100,
    // and 0 with 0 sets no limit. The dimensions' height plays no part in the content size.
    float wrap = m_dimensions.width > 0 ? m_dimensions.width : m_maxLineWidth;
    m_layout = TextMetrics::layout(m_text, m_fontSize, wrap, m_type == LabelType::BMFONT ? &m_glyphs : nullptr);
    setContentSize(Size(m_layout.width, m_layout.height));
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs no new layout.
    if (text == m_text) return;
    m_text = text;
    relayout();
}

// No relayout is needed, since the layout call takes no font name. A bitmap label ignores the
// call, as its font comes from the loaded .fnt.
void Label::setSystemFontName(const std::string& font) {
    if (m_type == LabelType::BMFONT) return;
    m_fontName = font;
}

// Applies to bitmap labels as well; they are laid out again at the new size.
void Label::setSystemFontSize(float size) {
    m_fontSize = TextMetrics::clampSize(size);
    relayout();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = width > 0 ? width : 0;
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = blurRadius;
}

// A size of 0 or less, including the default of -1, means no outline, though the colour is still
// stored.
void Label::enableOutline(const Color4B& color, int size) {
    m_outlineColor = color;
    m_outlineSize = size > 0 ? size : 0;
}

// Turns both effects off but keeps their colours, shadow offset and blur.
void Label::disableEffect() {
    m_shadow = false;
    m_outlineSize = 0;
}

// The payload holds copies, so changing the label after this call does not alter a record already
// queued. Empty text adds no record.
void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (m_text.empty()) return;
    auto info = std::make_shared<LabelDrawInfo>();
    info->labelType = static_cast<int>(m_type);
    // For a bitmap font the renderer gets the .fnt path, otherwise the system font name or TTF
    // file.
    info->font = m_type == LabelType::BMFONT ? m_bmFontPath : m_fontName;
    info->fontSize = m_fontSize;
    info->layout = m_layout;
    info->hAlign = m_hAlign;
    info->vAlign = m_vAlign;
    info->dimensions = m_dimensions;
    info->textColor = m_textColor;
    info->shadow = m_shadow;
    info->shadowColor = m_shadowColor;
    info->shadowOffset = m_shadowOffset;
    info->shadowBlur = m_shadowBlur;
    info->outlineSize = m_outlineSize;
    info->outlineColor = m_outlineColor;
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    record.setForNode(kDrawKind, *this, transform);
    record.key = m_text;
    record.payload = std::move(info);
}

}  // namespace eng
