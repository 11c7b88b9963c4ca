#pragma once
// A text-entry box. There is no keyboard here: the box keeps its text and
// settings, draws its background, and tests type into it with
// simulateInput, which tells the delegate as typing would.

#include "object/Color4B.h"
#include "object/RefPtr.h"
#include "ui/Widget.h"

namespace eng {

class Scale9Sprite;

namespace ui {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };

    // The background is retained; null gives a box without one.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text) { m_placeHolder = text; }
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    void setFontColor(const Color3B& color) { m_fontColor = Color4B(color, 255); }
    void setFontColor(const Color4B& color) { m_fontColor = color; }
    const Color4B& getFontColor() const { return m_fontColor; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    InputMode getInputMode() const { return m_inputMode; }
    // 0 or less: no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // As if the player focused the box, typed `text` (replacing the old
    // text) and, with `pressReturn`, pressed the return key: began,
    // changed, then ended and return. NUMERIC boxes keep only digits; the
    // maximum length cuts the rest.
    void simulateInput(const std::string& text, bool pressReturn = true);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    EditBox();
    ~EditBox() override;
    void onSizeChanged() override;

private:
    std::string filtered(const std::string& text) const;

    RefPtr<Scale9Sprite> m_background;
    std::string m_text;
    std::string m_placeHolder;
    Color4B m_fontColor = Color4B::WHITE;
    InputMode m_inputMode = InputMode::ANY;
    int m_maxLength = 0;
    EditBoxDelegate* m_delegate = nullptr;
};

}  // namespace ui
}  // namespace eng
