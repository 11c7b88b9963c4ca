/*
 * Draws a string in a bitmap font with a Label that exists only while a font is loaded. The string
 * is kept in m_text as well, so text and font can be set in either order and a new label starts
 * with the current text. Both setters end by fitting the widget's size, which also centres the
 * label.
 */
#include "ui/TextBMFont.h"

#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

TextBMFont::TextBMFont() = default;

TextBMFont::~TextBMFont() = default;

TextBMFont* TextBMFont::create() {
    return finishCreate(new TextBMFont(), [](TextBMFont* t) { return t->init(); });
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return finishCreate(new TextBMFont(), [&](TextBMFont* t) {
        if (!t->init()) return false;
        t->setString(text);
        t->setFntFile(fntFile);
        return true;
    });
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    m_fntFile = fntFile;
    // The old label goes first, so an empty name or a failed load leaves none and the measured
    // size falls to zero; m_fntFile keeps the name all the same.
    m_label = nullptr;
    if (!fntFile.empty()) {
        m_label.reset(Label::createWithBMFont(fntFile, m_text));
        if (m_label) {
            m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        }
    }
    updateContentSizeWithRenderer();
}

void TextBMFont::setString(const std::string& text) {
    m_text = text;
    if (m_label) m_label->setString(text);
    updateContentSizeWithRenderer();
}

Size TextBMFont::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size::ZERO; }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_label) m_label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void TextBMFont::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    visitRenderer(m_label.get(), renderer, transform, flags);
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
