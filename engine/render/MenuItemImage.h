#pragma once
// A menu item drawn with up to three images: normal, selected and disabled
// (an empty name leaves a state without its own image). Its content size is
// the normal image's.

#include "render/MenuItem.h"

#include <string>

namespace eng {

class Sprite;

class MenuItemImage : public MenuItem {
public:
    // Null + a log line when the normal image cannot be loaded.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback);

    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getSelectedImage() const { return m_selectedImage; }
    Sprite* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemImage() = default;
    ~MenuItemImage() override = default;
    bool initWithImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                        const Callback& callback);

private:
    void updateImages();

    Sprite* m_normal = nullptr;  // children of the item
    Sprite* m_selectedImage = nullptr;
    Sprite* m_disabled = nullptr;
};

}  // namespace eng
