/*
 * Shows one pet as a button centred in a node of fixed size and passes finished taps on owned pets
 * to m_callback. init stores the id, level and type first, since the touch listener reads them
 * back from m_data at tap time, and then gives an owned pet its own pictures, brightness and level
 * badge. A tap changes nothing in the node itself: the handler behind m_callback decides, and the
 * dark or bright look follows from a call to updateSelectPetNodeState.
 */
#include "Scenes/Pet/SelectPetNode.h"

#include <string>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_Helper.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr size_t kBadgeBytes = 63;
constexpr float kBadgeFontSize = 20.0f;

}  // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it before the pool
// drains. Null means that the base init or the button creation failed.
SelectPetNode* SelectPetNode::create(int petId, int level, NodeType type) {
    auto* node = new SelectPetNode();
    if (!node->init(petId, level, type)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SelectPetNode::~SelectPetNode() {
    m_callback = nullptr;
    m_pButton = nullptr;
}

bool SelectPetNode::init(int petId, int level, NodeType type) {
    if (!eng::Node::init()) {
        return false;
    }
    m_data.petId = petId;
    m_data.level = level;
    m_data.type = type;
    setContentSize(eng::Size(kWidth, kHeight));

    // Each icon starts with this placeholder picture; an unowned pet keeps it, because the owned
    // branch below is what loads other pictures.
    m_pButton = eng::ui::Button::create("icon_cwtx4hui.png", "", "", eng::ui::TextureResType::PLIST);
    if (m_pButton == nullptr) {
        return false;
    }
    m_pButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_pButton->setPosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f));
    addChild(m_pButton);
    eng::ui::Button* button = m_pButton;
    m_pButton->addTouchEventListener([this, button](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType touch) {
        // The press feedback runs for all touch phases and for unowned pets too; the type is
        // tested just for the callback.
        GameHelper::updateButtonState(button, static_cast<int>(touch), 1.0f, nullptr, true);
        if (touch == eng::ui::Widget::TouchEventType::ENDED && m_data.type == NodeType_Owned && m_callback) {
            // A copy: the dialog's handler may rebuild the icons.
            std::function<void(eng::Ref*, int)> callback = m_callback;
            callback(this, m_data.petId);
        }
    });

    if (type == NodeType_Owned) {
        const std::string frame = "icon_cwtx" + std::to_string(petId);
        m_pButton->loadTextureNormal(frame + ".png", eng::ui::TextureResType::PLIST);
        // Pet 3 gets "icon_cwtx3.png" as its normal picture and "icon_cwtx3_0.png" as the disabled
        // one, which shows while the button is not bright.
        m_pButton->loadTextureDisabled(frame + "_0.png", eng::ui::TextureResType::PLIST);
        const PetData* current = GameData::getInstance()->getCurrentPetData();
        updateSelectPetNodeState(current != nullptr && current->m_nId == petId);

        if (eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("icon_djk.png")) {
            // With a height of 100 this gives y = 50 - 65 = -15, so the badge's centre lies below
            // the node's lower edge and the content size does not cover it.
            badge->setPosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f - 65.0f));
            addChild(badge, m_pButton->getLocalZOrder() + 1);
            const std::string text = Vesk_Helper::string_cutUtf8(
                Vesk_Helper::string_formatInt(GameHelper::getLanguageString("pet_select", "tips", ""), level),
                kBadgeBytes);
            eng::Label* label = eng::Label::createWithSystemFont(text, "", 30.0f);
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            const eng::Size size = badge->getContentSize();
            label->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
            GameHelper::updateTextLabelWithType(label, TEXT_TYEP_BOLD);
            // Set after the style call, so that 20 replaces the 30 the label was created with.
            label->setSystemFontSize(kBadgeFontSize);
            badge->addChild(label);
        }
    }
    return true;
}

void SelectPetNode::updateSelectPetNodeState(bool selected) {
    if (m_pButton != nullptr) {
        m_pButton->setBright(!selected);
    }
}
