#pragma once
// A text widget in a system font. Its size follows the text as the shared
// text-metrics model measures it, unless content adaptation is switched
// off; the text area (0, 0) keeps each line whole, (w, 0) wraps at w.

#include "object/Color4B.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, int fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    // Code points in the text.
    size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    void setFontSize(int size);
    int getFontSize() const { return m_fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    void enableOutline(const Color4B& color, int size = 1);
    void disableEffect();
    bool isShadowEnabled() const;
    int getOutlineSize() const;

    Label* getVirtualRenderer() const { return m_label.get(); }
    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Text();
    ~Text() override;
    void onSizeChanged() override;

private:
    void textChanged();

    RefPtr<Label> m_label;
    int m_fontSize = 10;
};

}  // namespace ui
}  // namespace eng
