/*
 * Keeps the text of an entry box and draws its background. Text from setText or simulateInput goes
 * through one filter, which applies the input mode and length limit current at that moment.
 * Changing either setting later leaves the stored text as it is.
 */
#include "ui/EditBox.h"

#include <cctype>

#include "render/Scale9Sprite.h"
#include "render/TextMetrics.h"
#include "ui/WidgetFactory.h"

namespace eng {
namespace ui {

EditBox::EditBox() = default;

EditBox::~EditBox() = default;

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return finishCreate(new EditBox(),
                        [&](EditBox* box) { return box->initWithSizeAndBackgroundSprite(size, background); });
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!Widget::init()) return false;
    if (background) {
        background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Stored before the size is set, so that onSizeChanged finds a background to stretch and
        // centre.
        m_background.reset(background);
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    if (!m_background) return;
    m_background->setContentSize(getContentSize());
    m_background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

std::string EditBox::filtered(const std::string& text) const {
    std::string out;
    if (m_inputMode == InputMode::NUMERIC) {
        for (char c : text) {
            // The cast matters because bytes of multi-byte characters can be negative as plain
            // char, which isdigit does not accept.
            if (std::isdigit(static_cast<unsigned char>(c))) out += c;
        }
    } else {
        out = text;
    }
    if (m_maxLength > 0) {
        // The limit counts code points, not bytes, so no character is split. It applies after the
        // digit filter: with NUMERIC and a limit of 3, "12a34" becomes "1234", then "123".
        const std::vector<uint32_t> points = TextMetrics::decodeUtf8(out);
        if (points.size() > static_cast<size_t>(m_maxLength)) {
            std::string cut;
            for (size_t i = 0; i < static_cast<size_t>(m_maxLength); ++i) cut += TextMetrics::encodeUtf8(points[i]);
            out = cut;
        }
    }
    return out;
}

void EditBox::setText(const std::string& text) { m_text = filtered(text); }

void EditBox::simulateInput(const std::string& text, bool pressReturn) {
    const RefPtr<EditBox> alive(this);  // a delegate may remove the box
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
    // Stored before the delegate hears of the change, so getText already returns the filtered
    // text.
    setText(text);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    if (pressReturn && m_delegate) {
        m_delegate->editBoxEditingDidEnd(this);
        m_delegate->editBoxReturn(this);
    }
}

void EditBox::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    visitRenderer(m_background.get(), renderer, transform, flags);
    Widget::draw(renderer, transform, flags);
}

}  // namespace ui
}  // namespace eng
