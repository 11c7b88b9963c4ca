/*
 * Builds a popup from separately supplied parts: backgrounds, title, text, icon and a row of
 * buttons. The setters only retain the parts; the first onEnter places them in one container, so
 * they must be set before the dialog enters the tree. The dialog tracks touches on its menu
 * itself: a press remembers an item, moves update its highlight, and a release on the same item
 * activates it. That reaches doCallBack, which runs the base handler and then asks the game layer
 * to remove the dialog.
 */
#include "UI/GameDialog.h"

#include <cmath>

#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "render/Label.h"
#include "render/Menu.h"
#include "core/Touch.h"
#include "render/MenuItem.h"
#include "render/MenuItemImage.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

namespace {

// The engine's retain-setter: retain the new part, release the old one.
template <class T>
void retainSet(T*& field, T* value) {
    // Setting the same part again leaves its reference count as it is.
    if (field == value) {
        return;
    }
    // The new part is retained before the old one is released, since letting go of the old one
    // could otherwise drop the last reference to the new one.
    if (value != nullptr) {
        value->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = value;
}

template <class T>
void releaseField(T*& field) {
    if (field != nullptr) {
        field->release();
        field = nullptr;
    }
}

eng::Label* makeText(const std::string& text, float maxWidth, float fontSize) {
    eng::Label* label =
        eng::Label::createWithBMFont(GameDialog::kFont, text, eng::TextHAlignment::LEFT, static_cast<int>(maxWidth));
    if (label != nullptr) {
        // Size 50 is the font's full scale, so a fontSize of 25 gives 0.5. The wrap width was
        // handed over before this scaling.
        label->setScale(fontSize / 50.0f);
    }
    return label;
}

}  // namespace

GameDialog* GameDialog::createWithColor(const eng::Color4B& color) { return makePopup<GameDialog>(true, color); }

// Gives back the one reference that the setters took for each part; the container holds its own
// references to the parts added to it.
GameDialog::~GameDialog() {
    releaseField(m_pMenu);
    releaseField(m_pSpriteBackGround);
    releaseField(m_pSprite9BackGround);
    releaseField(m_pLabelTitle);
    releaseField(m_pLabelContentText);
    releaseField(m_pIcon);
}

// Shared by both init paths: the menu has to exist before addButton can put an item into it.
bool GameDialog::setUp() {
    eng::Menu* menu = eng::Menu::create();
    if (menu == nullptr) {
        return false;
    }
    setMenuButton(menu);
    return true;
}

bool GameDialog::init() { return GamePopupLayer::init() && setUp(); }

bool GameDialog::initWithColor(const eng::Color4B& color) { return GamePopupLayer::initWithColor(color) && setUp(); }

void GameDialog::setMenuButton(eng::Menu* menu) { retainSet(m_pMenu, menu); }

void GameDialog::setSpriteBackGround(eng::Sprite* sprite) { retainSet(m_pSpriteBackGround, sprite); }

void GameDialog::setSprite9BackGround(eng::Scale9Sprite* sprite) { retainSet(m_pSprite9BackGround, sprite); }

void GameDialog::setLabelTitle(eng::Label* label) { retainSet(m_pLabelTitle, label); }

void GameDialog::setLabelContentText(eng::Label* label) { retainSet(m_pLabelContentText, label); }

void GameDialog::setIcon(eng::Sprite* icon) { retainSet(m_pIcon, icon); }

bool GameDialog::addButton(const std::string& normal, const std::string& selected, const std::string& caption,
                           int tag) {
    // The lambda holds a bare pointer to the dialog, which is why doCallBack keeps the dialog
    // alive while a press is handled.
    eng::MenuItemImage* item =
        eng::MenuItemImage::create(normal, selected, "", [this](eng::Ref* sender) { doCallBack(sender); });
    if (item == nullptr || m_pMenu == nullptr) {
        return true;
    }
    if (eng::Label* label = eng::Label::createWithBMFont(kFont, caption, eng::TextHAlignment::LEFT, 0)) {
        label->setScale(0.8f);
        const eng::Size& size = item->getContentSize();
        label->setPosition(size.width / 2.0f, size.height / 2.0f);
        item->addChild(label);
    }
    item->setTag(tag);
    m_pMenu->addChild(item);
    return true;
}

void GameDialog::setBG(const std::string& file) { setSpriteBackGround(eng::Sprite::create(file)); }

void GameDialog::setBG9(const std::string& file, const eng::Size& size) {
    // This sprite is loaded just to learn the image's size.
    eng::Sprite* probe = eng::Sprite::create(file);
    if (probe == nullptr) {
        // Nothing to stretch: the dialog keeps the background it had.
        return;
    }
    const eng::Size image = probe->getContentSize();
    // The stretchable middle leaves a 12-unit border on each side: a 60 x 40 image has a 36 x 16
    // centre at (12, 12). The image must be larger than 24 in both directions for a centre to
    // remain.
    eng::Scale9Sprite* nine =
        eng::Scale9Sprite::create(file, eng::Rect(0.0f, 0.0f, image.width, image.height),
                                  eng::Rect(12.0f, 12.0f, image.width - 24.0f, image.height - 24.0f));
    if (nine == nullptr) {
        return;
    }
    nine->setContentSize(size);
    setSprite9BackGround(nine);
}

eng::Label* GameDialog::setTitleText(const std::string& text, float fontSize) {
    // The title may take 85 % of the dialog's width, cut to a whole number: 544 for a width of
    // 640.
    eng::Label* label = makeText(text, std::trunc(getContentSize().width * 0.85f), fontSize);
    setLabelTitle(label);
    return label;
}

eng::Label* GameDialog::setContentText(const std::string& text, float fontSize, const std::string& iconFile) {
    const float width = getContentSize().width;
    float margin = width * 0.1f;
    if (!iconFile.empty()) {
        if (eng::Sprite* icon = eng::Sprite::create(iconFile)) {
            setIcon(icon);
            // The icon and an 8-unit gap come off the text's width. For a dialog 640 wide, the
            // text gets 576 - 64 = 512 alone, or 576 - 122 = 454 beside an icon 50 wide. An icon
            // that fails to load costs no width.
            margin += icon->getContentSize().width + 8.0f;
        }
    }
    eng::Label* label = makeText(text, std::trunc(width * 0.9f - margin), fontSize);
    setLabelContentText(label);
    return label;
}

void GameDialog::onEnter() {
    GamePopupLayer::onEnter();
    // The container doubles as the mark that the layout is done: entering again must not add the
    // parts to a second parent.
    if (m_pContainer == nullptr) {
        layOut();
    }
}

void GameDialog::onExit() {
    // The pressed item is a bare pointer, so it is not kept past the dialog's time on screen.
    m_pPressedItem = nullptr;
    GamePopupLayer::onExit();
}

eng::MenuItem* GameDialog::itemAt(const eng::Touch* touch) const {
    if (touch == nullptr || m_pMenu == nullptr || !m_pMenu->isRunning() || !m_pMenu->isEnabled()) {
        return nullptr;
    }
    const eng::Vec2 point = m_pMenu->convertToNodeSpace(touch->getLocation());
    const eng::Vector<eng::Node*>& children = m_pMenu->getChildren();
    // Searches from the last child to the first, so the later of two overlapping buttons wins. The
    // decrement sits in the condition because i is unsigned; an empty menu ends the loop at once.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<eng::MenuItem*>(children.at(i));
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->rect().containsPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

bool GameDialog::doTouchDown(eng::Touch* touch, eng::Event* event) {
    if (!GamePopupLayer::doTouchDown(touch, event)) {
        return false;
    }
    m_pPressedItem = itemAt(touch);
    if (m_pPressedItem != nullptr) {
        m_pPressedItem->selected();
    }
    return true;
}

void GameDialog::doTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
    if (m_pPressedItem == nullptr) {
        return;
    }
    // Only the item first pressed reacts: sliding off removes its highlight, sliding back restores
    // it, and sliding onto another button does not select that one.
    if (itemAt(touch) == m_pPressedItem) {
        m_pPressedItem->selected();
    } else {
        m_pPressedItem->unselected();
    }
}

void GameDialog::doTouchUp(eng::Touch* touch, eng::Event* /*event*/) {
    eng::MenuItem* item = m_pPressedItem;
    // Cleared before activate, because the activation can remove this dialog; nothing after that
    // call touches a member.
    m_pPressedItem = nullptr;
    if (item == nullptr) {
        return;
    }
    item->unselected();
    if (itemAt(touch) == item) {
        item->activate();
    }
}

void GameDialog::doTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    if (m_pPressedItem != nullptr) {
        m_pPressedItem->unselected();
    }
    m_pPressedItem = nullptr;
}

void GameDialog::layOut() {
    eng::Node* container = eng::Node::create();
    if (container == nullptr) {
        return;
    }
    // Set only once the node exists, so a failed creation lets the next onEnter try again.
    m_pContainer = container;
    const eng::Size& size = getContentSize();
    container->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The box sits 100 units above the dialog's centre.
    container->setPosition(size.width / 2.0f, size.height / 2.0f + 100.0f);

    for (eng::Node* background :
         {static_cast<eng::Node*>(m_pSpriteBackGround), static_cast<eng::Node*>(m_pSprite9BackGround)}) {
        if (background != nullptr) {
            background->setPosition(0.0f, 0.0f);
            background->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            // The container takes the background's size, and with both backgrounds set the
            // nine-part one comes last and decides. The positions below are all measured from this
            // size.
            container->setContentSize(background->getContentSize());
            container->addChild(background);
        }
    }
    const eng::Size box = container->getContentSize();

    if (m_pMenu != nullptr) {
        m_pMenu->setPosition(0.0f, 0.0f);
        const eng::Vector<eng::Node*>& buttons = m_pMenu->getChildren();
        if (!buttons.empty()) {
            float sum = 0.0f;
            for (size_t i = 0; i < buttons.size(); ++i) {
                sum += buttons.at(i)->getContentSize().width;
            }
            // Spreads the spare width evenly, with half a gap at each end. Two buttons 100 wide in
            // a box of 400 leave a gap of 100 and stand at x = 50 and x = 250. Buttons wider than
            // the box in total give a negative gap and overlap.
            const float gap = (box.width - sum) / static_cast<float>(buttons.size());
            float x = gap / 2.0f;
            for (size_t i = 0; i < buttons.size(); ++i) {
                eng::Node* button = buttons.at(i);
                button->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
                // With the anchor at the lower left corner, each button's bottom edge lies half
                // its own height above the box's bottom.
                button->setPosition(x, button->getContentSize().height / 2.0f);
                x += button->getContentSize().width + gap;
            }
        }
        container->addChild(m_pMenu);
    }
    if (m_pLabelTitle != nullptr) {
        m_pLabelTitle->setPosition(box.width / 2.0f, box.height - 32.0f);
        m_pLabelTitle->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        container->addChild(m_pLabelTitle);
    }
    if (m_pIcon != nullptr) {
        // The icon's x follows the container's height.
        m_pIcon->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        m_pIcon->setPosition(box.height * 0.1f, box.height * 0.54f);
        container->addChild(m_pIcon);
        if (m_pLabelContentText != nullptr) {
            // Beside an icon the text is anchored by its right edge at 95 % of the width; without
            // one, it is centred below.
            m_pLabelContentText->setPosition(box.width * 0.95f, box.height * 0.54f);
            m_pLabelContentText->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
            container->addChild(m_pLabelContentText);
        }
    } else if (m_pLabelContentText != nullptr) {
        m_pLabelContentText->setPosition(box.width / 2.0f, box.height * 0.54f);
        m_pLabelContentText->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        container->addChild(m_pLabelContentText);
    }
    if (m_bPopIn) {
        // Shrunk to nothing before it joins the tree, so the box is not seen at full size ahead of
        // the animation.
        container->setScale(0.0f);
    }
    addChild(container);
    if (m_bPopIn) {
        // Grows to 125 % in 0.15 s and settles at full size in another 0.1 s.
        container->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.25f), eng::ScaleTo::create(0.1f, 1.0f), nullptr));
    }
}

void GameDialog::doCallBack(eng::Ref* sender) {
    // The press comes from a menu item inside this dialog: both stay alive
    // until the end of the frame, whatever the removal below releases.
    retain();
    autorelease();
    if (sender != nullptr) {
        sender->retain();
        sender->autorelease();
    }
    // The base handler runs first, while the dialog is still in place; the removal follows, and
    // only when the app and its game layer exist.
    GamePopupLayer::doCallBack(sender);
    Vesk_App* app = Vesk_App::getInstance();
    if (app != nullptr && app->getGameLayer() != nullptr) {
        app->getGameLayer()->removeDialog(this);
    }
}
