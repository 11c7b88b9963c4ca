/*
 * Builds one card in two steps: initWidget creates the frame, head picture, labels and crown for a
 * place, and setData then fills in name, score and picture. The place is fixed in the first step,
 * since setData touches neither the rank label nor the crown. Each initWidget call adds a whole
 * new set of children, so a card takes one call, before setData.
 */
#include "Scenes/Social/Friend_Node.h"

#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {

constexpr const char* kFrame = "icon_touxkda.png";
// The head picture goes one level lower, at 1, so the frame is drawn over it.
constexpr int kFrameZ = 2;
constexpr float kFontSize = 50.0f;
constexpr float kScoreFontSize = 25.0f;
const eng::Size kTextBox(140.0f, 20.0f);

eng::Label* makeLabel(const std::string& text) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "", kFontSize);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return label;
}

// The head picture takes the picture of the sprite made for it.
void takePicture(eng::Sprite* head, eng::Sprite* picture) {
    // Texture and rect are copied together so that the head shows the same part of the texture as
    // the picture made for it. The head node itself stays, with its position and z-order.
    if (head == nullptr || picture == nullptr) {
        return;
    }
    head->setTexture(picture->getTexture());
    head->setTextureRect(picture->getTextureRect());
}

}  // namespace

Friend_Node* Friend_Node::create() {
    auto* node = new Friend_Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Friend_Node::~Friend_Node() {
    headIcon = nullptr;
    nameLabel = nullptr;
    scoreLabel = nullptr;
    rankLabel = nullptr;
}

bool Friend_Node::init() { return eng::ui::Widget::init(); }

// The numbers in the frame names do not follow the places: second place uses 04 and third uses 03.
std::string Friend_Node::crownFrame(int place) {
    switch (place) {
    case 1:
        return "panel_arena_icon_02.png";
    case 2:
        return "panel_arena_icon_04.png";
    case 3:
        return "panel_arena_icon_03.png";
    default:
        return "";
    }
}

void Friend_Node::initWidget(int place) {
    rank = place;
    setContentSize(eng::Size(kWidth, kHeight));

    // A picture missing from the sheets (logged by the engine) is left out
    // of the card.
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName(kFrame);
    // Works out to (75, 105). The name then sits at y 37 and the score at y 15, below the picture.
    const eng::Vec2 framePos(kWidth / 2.0f, kWidth / 2.0f + 30.0f);
    eng::Size frameSize;
    if (frame != nullptr) {
        frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        frame->setPosition(framePos);
        addChild(frame, kFrameZ);
        frameSize = frame->getContentSize();
    }

    headIcon = GameHelper::createRndMapHeadIcon(0);
    if (headIcon != nullptr) {
        headIcon->setPosition(framePos);
        addChild(headIcon, kFrameZ - 1);
    }

    nameLabel = makeLabel("test");
    nameLabel->setPosition(eng::Vec2(framePos.x, kWidth / 2.0f - 38.0f));
    addChild(nameLabel, 2);

    scoreLabel = makeLabel("99999");
    scoreLabel->setPosition(eng::Vec2(nameLabel->getPositionX(), kWidth / 2.0f - 60.0f));
    addChild(scoreLabel, 2);

    rankLabel = makeLabel(Vesk_Helper::string_itoa(place));
    GameHelper::updateTextLabelWithType(rankLabel, TEXT_TYEP_BOLD);
    // The place number sits 5 points above the frame's top left corner. Without a frame, frameSize
    // is zero and it lands 5 points above the centre of the head.
    rankLabel->setPosition(eng::Vec2(framePos.x - frameSize.width / 2.0f, framePos.y + frameSize.height / 2.0f + 5.0f));
    addChild(rankLabel, 2);

    const std::string crown = crownFrame(place);
    if (!crown.empty()) {
        if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(crown)) {
            sprite->setPosition(rankLabel->getPosition() + eng::Vec2(33.0f, 5.0f));
            addChild(sprite, 2);
        }
    }
}

void Friend_Node::setData(const std::string& name, const std::string& picture, int score, const std::string& id) {
    // Before initWidget there are no labels, and the call does nothing.
    if (nameLabel == nullptr || scoreLabel == nullptr) {
        return;
    }
    nameLabel->setString(name);
    GameHelper::updateTextLabelWithType(nameLabel, TEXT_TYEP_SMALL);
    GameHelper::updateTextLabelSize(nameLabel, kTextBox, true);

    scoreLabel->setString(Vesk_Helper::string_itoa(score));
    GameHelper::updateTextLabelWithType(scoreLabel, TEXT_TYEP_NORMAL);
    scoreLabel->setSystemFontSize(kScoreFontSize);
    GameHelper::updateTextLabelSize(scoreLabel, kTextBox, true);

    // The player's own card first takes the head icon chosen in the game; the network picture is
    // requested for it as well.
    if (id == FBComponent::getInstance()->getFBId()) {
        takePicture(headIcon, GameHelper::createRndMapHeadIcon(GameData::getInstance()->m_nHeadIcon));
    }
    if (headIcon != nullptr) {
        Vesk_Mgr_NetImage::createNetImage(picture, id + ".jpg", headIcon);
    }
}
