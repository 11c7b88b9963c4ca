#pragma once
// A text widget in a bitmap font (.fnt). Without a loadable font it keeps
// its text but draws nothing and has no size.

#include "object/RefPtr.h"
#include "render/Label.h"
#include "ui/Widget.h"

namespace eng {
namespace ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    Label* getVirtualRenderer() const { return m_label.get(); }
    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TextBMFont();
    ~TextBMFont() override;
    void onSizeChanged() override;

private:
    RefPtr<Label> m_label;
    std::string m_fntFile;
    std::string m_text;
};

}  // namespace ui
}  // namespace eng
