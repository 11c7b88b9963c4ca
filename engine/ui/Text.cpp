/*
 * Shows a string through one Label that the widget owns and draws itself, outside its child list.
 * init makes the label and has to succeed before a setter or getter that reaches for it is called.
 * Changes to text, font or text area go to the label first and then through textChanged, which
 * fits the widget to the newly measured text and centres the label again by way of onSizeChanged.
 */
#include "ui/Text.h"

#include "render/TextMetrics.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

Text::Text() = default;

Text::~Text() = default;

Text* Text::create() {
    return finishCreate(new Text(), [](Text* t) { return t->init(); });
}

Text* Text::create(const std::string& text, const std::string& fontName, int fontSize) {
    return finishCreate(new Text(), [&](Text* t) {
        // init comes first because the three setters use the label it creates.
        if (!t->init()) return false;
        t->setFontName(fontName);
        t->setFontSize(fontSize);
        t->setString(text);
        return true;
    });
}

bool Text::init() {
    if (!Widget::init()) return false;
    m_label.reset(Label::createWithSystemFont("", "", static_cast<float>(m_fontSize)));
    if (!m_label) return false;
    m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Needs the label in place: turning adaptation on measures it at once and takes the widget's
    // size from it.
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::textChanged() { updateContentSizeWithRenderer(); }

void Text::setString(const std::string& text) {
    m_label->setString(text);
    textChanged();
}

const std::string& Text::getString() const { return m_label->getString(); }

// Decodes the whole string on each call; a character stored as two UTF-8 bytes counts as 1.
size_t Text::getStringLength() const { return TextMetrics::decodeUtf8(getString()).size(); }

void Text::setFontName(const std::string& name) {
    m_label->setSystemFontName(name);
    textChanged();
}

const std::string& Text::getFontName() const { return m_label->getSystemFontName(); }

void Text::setFontSize(int size) {
    m_fontSize = size;
    m_label->setSystemFontSize(static_cast<float>(size));
    textChanged();
}

void Text::setTextColor(const Color4B& color) { m_label->setTextColor(color); }

const Color4B& Text::getTextColor() const { return m_label->getTextColor(); }

void Text::setTextAreaSize(const Size& size) {
    m_label->setDimensions(size.width, size.height);
    textChanged();
}

const Size& Text::getTextAreaSize() const { return m_label->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { m_label->setHorizontalAlignment(alignment); }

TextHAlignment Text::getTextHorizontalAlignment() const { return m_label->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { m_label->setVerticalAlignment(alignment); }

TextVAlignment Text::getTextVerticalAlignment() const { return m_label->getVerticalAlignment(); }

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    m_label->enableShadow(color, offset, blurRadius);
}

void Text::enableOutline(const Color4B& color, int size) { m_label->enableOutline(color, size); }

void Text::disableEffect() { m_label->disableEffect(); }

bool Text::isShadowEnabled() const { return m_label->isShadowEnabled(); }

int Text::getOutlineSize() const { return m_label->getOutlineSize(); }

// Size::ZERO is the answer until init has made the label.
Size Text::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size::ZERO; }

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    // The label is anchored at its middle, so half the widget's size centres it: a 200 by 40
    // widget puts it at (100, 20).
    if (m_label) m_label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Text::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    visitRenderer(m_label.get(), renderer, transform, flags);
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
