#pragma once
// A ready-made popup: a plain or 9-slice background, a title, a content
// text with an optional icon and a row of buttons. It is laid out once, on
// its first enter, and pops in with a short scale animation. A button press
// calls the popup's callback and removes the dialog from the root layer.

#include <string>

#include "UI/GamePopupLayer.h"
#include "object/Size.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class Scale9Sprite;
class Sprite;
}  // namespace eng

class GameDialog : public GamePopupLayer {
public:
    // The bitmap font of the title, the text and the captions.
    static constexpr const char* kFont = "hobo.fnt";

    static GameDialog* createWithColor(const eng::Color4B& color);

    bool init() override;
    using GamePopupLayer::initWithColor;
    bool initWithColor(const eng::Color4B& color) override;
    void onEnter() override;
    void onExit() override;

    virtual eng::Menu* getMenuButton() const { return m_pMenu; }
    virtual void setMenuButton(eng::Menu* menu);
    virtual eng::Sprite* getSpriteBackGround() const { return m_pSpriteBackGround; }
    virtual void setSpriteBackGround(eng::Sprite* sprite);
    virtual eng::Scale9Sprite* getSprite9BackGround() const { return m_pSprite9BackGround; }
    virtual void setSprite9BackGround(eng::Scale9Sprite* sprite);
    virtual eng::Label* getLabelTitle() const { return m_pLabelTitle; }
    virtual void setLabelTitle(eng::Label* label);
    virtual eng::Label* getLabelContentText() const { return m_pLabelContentText; }
    virtual void setLabelContentText(eng::Label* label);
    virtual eng::Sprite* getIcon() const { return m_pIcon; }
    virtual void setIcon(eng::Sprite* icon);

    // An image button with a caption; its press calls doCallBack. Always
    // true (nothing is added when the item cannot be made).
    bool addButton(const std::string& normal, const std::string& selected, const std::string& caption, int tag);
    void setBG(const std::string& file);
    // A 9-slice background of the image with 12-unit caps, at `size`.
    void setBG9(const std::string& file, const eng::Size& size);
    eng::Label* setTitleText(const std::string& text, float fontSize);
    eng::Label* setContentText(const std::string& text, float fontSize, const std::string& iconFile);

    // The dialog's listener swallows every touch on it, so it drives its own
    // buttons: an item is selected when a touch begins on it and activated
    // when the touch ends on it.
    bool doTouchDown(eng::Touch* touch, eng::Event* event) override;
    void doTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void doTouchUp(eng::Touch* touch, eng::Event* event) override;
    void doTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // The callback, then removal from the root layer.
    void doCallBack(eng::Ref* sender) override;

    // The node carrying the parts once laid out (null before the first enter).
    eng::Node* getContainer() const { return m_pContainer; }

protected:
    GameDialog() = default;
    ~GameDialog() override;

    template <class Popup>
    friend Popup* makePopup(bool withColor, const eng::Color4B& color);

private:
    bool setUp();
    void layOut();
    eng::MenuItem* itemAt(const eng::Touch* touch) const;

    eng::Menu* m_pMenu = nullptr;
    eng::Sprite* m_pSpriteBackGround = nullptr;
    eng::Scale9Sprite* m_pSprite9BackGround = nullptr;
    eng::Label* m_pLabelTitle = nullptr;
    eng::Label* m_pLabelContentText = nullptr;
    eng::Sprite* m_pIcon = nullptr;
    eng::Node* m_pContainer = nullptr;
    bool m_bPopIn = true;
    eng::MenuItem* m_pPressedItem = nullptr;  // an item of the menu
};
