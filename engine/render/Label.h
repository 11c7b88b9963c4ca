#pragma once
// Text in one of three kinds: a system font (by name), a TrueType file, or
// a bitmap font (.fnt). All measure with the shared text-metrics model
// (bitmap fonts with their own advances and line height); the content size
// is (widest line, lines x line height). Text wraps at the dimensions'
// width, else at the maximum line width, else only at "\n".
//
// Draw record kind "label": key = the text; payload LabelDrawInfo.

#include "object/Color4B.h"
#include "core/DrawRecord.h"
#include "core/Node.h"
#include "render/TextMetrics.h"

#include <memory>
#include <string>

namespace eng {

class BMFontConfiguration;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct LabelDrawInfo : DrawPayload {
    int labelType = 0;  // Label::LabelType
    std::string font;   // system font name, TTF file or .fnt path
    float fontSize = 0.0f;
    TextLayout layout;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    Size dimensions;
    Color4B textColor;
    bool shadow = false;
    Color4B shadowColor;
    Size shadowOffset;
    int shadowBlur = 0;
    int outlineSize = 0;
    Color4B outlineColor;
};

class Label : public Node {
public:
    static constexpr const char* kDrawKind = "label";
    enum class LabelType { SYSTEM_FONT = 0, TTF = 1, BMFONT = 2 };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // Null + a log line when the font file cannot be found (callers fall
    // back to a system font).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // Null + a log line when the .fnt cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    LabelType getLabelType() const { return m_type; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    int getStringNumLines() const { return static_cast<int>(m_layout.lines.size()); }
    const TextLayout& getLayout() const { return m_layout; }

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return m_fontName; }
    // A size of 0 or less is clamped to 1.
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    const std::string& getBMFontFilePath() const { return m_bmFontPath; }

    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    void setHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        m_hAlign = h;
        m_vAlign = v;
    }

    // 0 = no wrapping at that side.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }

    // Effects change the look, never the content size.
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    void enableOutline(const Color4B& color, int size = -1);
    void disableEffect();
    bool isShadowEnabled() const { return m_shadow; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    const Color4B& getShadowColor() const { return m_shadowColor; }
    int getOutlineSize() const { return m_outlineSize; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Label() = default;
    ~Label() override = default;
    bool initWithType(LabelType type, const std::string& text, const std::string& font, float size,
                      const Size& dimensions, TextHAlignment h, TextVAlignment v);

private:
    void relayout();

    LabelType m_type = LabelType::SYSTEM_FONT;
    std::string m_text;
    std::string m_fontName;
    std::string m_bmFontPath;
    std::shared_ptr<const BMFontConfiguration> m_bmFont;
    GlyphMetrics m_glyphs;
    float m_fontSize = 12.0f;
    Size m_dimensions;
    float m_maxLineWidth = 0.0f;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color4B m_textColor = Color4B::WHITE;
    bool m_shadow = false;
    Color4B m_shadowColor = Color4B::BLACK;
    Size m_shadowOffset;
    int m_shadowBlur = 0;
    int m_outlineSize = 0;
    Color4B m_outlineColor;
    TextLayout m_layout;
};

}  // namespace eng
