/*
 * Shows one of up to three stacked child sprites according to the item's enabled and selected
 * flags. The base class owns the flags; each override lets it change them first and then calls
 * updateImages(), which would otherwise choose by the old state.
 */
#include "render/MenuItemImage.h"

#include "base/Log.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"

namespace eng {

// An empty disabled name means the normal image is used for that state.
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    auto* item = new MenuItemImage();
    return autoreleaseOrNull(item, item->initWithImages(normal, selected, disabled, callback));
}

bool MenuItemImage::initWithImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                                   const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    m_normal = Sprite::create(normal);
    if (!m_normal) return false;  // logged by the texture cache
    // Unlike the normal image, a selected or disabled one that yields no sprite does not fail the
    // item.
    m_selectedImage = selected.empty() ? nullptr : Sprite::create(selected);
    m_disabled = disabled.empty() ? nullptr : Sprite::create(disabled);
    setContentSize(m_normal->getContentSize());
    for (Sprite* s : {m_normal, m_selectedImage, m_disabled}) {
        if (!s) continue;
        // Puts each sprite's lower left corner at the item's origin, so images of different sizes
        // line up there.
        s->setAnchorPoint(Vec2::ZERO);
        addChild(s);
    }
    updateImages();
    return true;
}

// Disabled takes precedence over selected: a disabled item that is still selected shows the
// disabled image, or the normal one if there is none.
void MenuItemImage::updateImages() {
    // The normal image stands in for a state without its own.
    Sprite* shown = m_normal;
    if (!isEnabled() && m_disabled)
        shown = m_disabled;
    else if (isEnabled() && isSelected() && m_selectedImage)
        shown = m_selectedImage;
    for (Sprite* s : {m_normal, m_selectedImage, m_disabled})
        if (s) s->setVisible(s == shown);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

}  // namespace eng
