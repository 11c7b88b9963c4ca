/*
 * Builds the notice's box and its parts in code, then waits for the opener's text. The box is made
 * first because each part is added to it, and the message comes after the buttons because its
 * height is taken from the OK button. Positions are in the box's own units, measured from its
 * bottom left corner. The message label starts empty and is filled, styled and fitted by
 * updateState, which therefore has to follow a successful creation.
 */
#include "Scenes/Title/FunctionOffTipsBox.h"

#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "core/Layer.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"

namespace {

constexpr int kDimAlpha = 180;
constexpr int kContentZOrder = 1;
// The order of the parts inside the box: the ornaments lie behind the background, while the title,
// flourishes, picture, buttons and message lie in front of it.
constexpr int kOrnamentZOrder = 0;
constexpr int kBackgroundZOrder = 1;
constexpr int kElementZOrder = 2;

constexpr float kBackgroundSide = 640.0f;
// Only the 1 x 1 area at (62, 62) stretches in both directions, so the corners of the frame keep
// their drawn size when the panel grows to 640 x 640.
const eng::Rect kBackgroundInsets(62.0f, 62.0f, 1.0f, 1.0f);
constexpr float kTitleDrop = 80.0f;
constexpr float kPictureDrop = 245.0f;
constexpr float kCloseInset = 30.0f;
constexpr float kOkWidth = 270.0f;
constexpr float kOkHeight = 113.0f;
constexpr float kOkLift = 28.0f;
constexpr float kMessageAboveOk = 120.0f;
constexpr float kTitleFontSize = 30.0f;
constexpr float kTextFontSize = 25.0f;

// Lets the background, ornaments, flourishes and picture be left out when their frames are not
// loaded, while the rest of the notice is still built.
bool hasFrame(const char* name) { return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr; }

// A sprite of the frame, or null (without the engine's error line) when the
// frame is not loaded.
eng::Sprite* frameSprite(const char* name) {
    return hasFrame(name) ? eng::Sprite::createWithSpriteFrameName(name) : nullptr;
}

eng::Label* systemLabel(const std::string& text, float fontSize) {
    return eng::Label::createWithSystemFont(text, "", fontSize, eng::Size::ZERO, eng::TextHAlignment::CENTER,
                                            eng::TextVAlignment::CENTER);
}

}  // namespace

FunctionOffTipsBox::FunctionOffTipsBox(const std::string& /*parameter*/)
    : PopupView(Rule().dim(kDimAlpha).vertical()) {}

// m_pBox is set in buildParts, so the second test turns a box that could not be made into a failed
// init.
bool FunctionOffTipsBox::init() { return PopupView::init() && m_pBox != nullptr; }

void FunctionOffTipsBox::buildParts() {
    m_pBox = eng::Layer::create();
    if (m_pBox == nullptr) {
        return;
    }
    m_pBox->setContentSize(eng::Size(kWidth, kHeight));
    // The box is to be placed by its centre, so its anchor point must count.
    m_pBox->ignoreAnchorPointForPosition(false);
    m_pBox->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(m_pBox, kContentZOrder);
    setPanel(m_pBox);
    addBackground();
    addTitle();
    addPicture();
    addButtons();
    addMessage();
}

void FunctionOffTipsBox::addBackground() {
    if (hasFrame("panel_zhumianban.png")) {
        eng::Scale9Sprite* background =
            eng::Scale9Sprite::createWithSpriteFrameName("panel_zhumianban.png", kBackgroundInsets);
        if (background != nullptr) {
            background->setContentSize(eng::Size(kBackgroundSide, kBackgroundSide));
            background->ignoreAnchorPointForPosition(false);
            background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // Centred in the 650 x 670 box, the panel reaches from 5 to 645 across and from 15 to
            // 655 upwards.
            background->setPosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f));
            m_pBox->addChild(background, kBackgroundZOrder);
        }
    }
    if (eng::Sprite* top = frameSprite("panel_huabian.png")) {
        // The ornament sits at y 670, above the panel's upper edge at 655, and being behind the
        // panel it shows only where it sticks out. The lower one at y 2 works the same way against
        // the edge at 15.
        top->setPosition(eng::Vec2(kWidth / 2.0f, kHeight));
        m_pBox->addChild(top, kOrnamentZOrder);
    }
    if (eng::Sprite* bottom = frameSprite("panel_huabian2.png")) {
        bottom->setPosition(eng::Vec2(kWidth / 2.0f, 2.0f));
        m_pBox->addChild(bottom, kOrnamentZOrder);
    }
}

void FunctionOffTipsBox::addTitle() {
    m_pTitle = systemLabel("TIP", kTitleFontSize);
    if (m_pTitle == nullptr) {
        return;
    }
    m_pTitle->setPosition(eng::Vec2(kWidth / 2.0f, kHeight - kTitleDrop));
    m_pBox->addChild(m_pTitle, kElementZOrder);
    m_pTitle->setString(GameHelper::getLanguageString(kSection, "title", ""));
    GameHelper::updateTextLabelWithType(m_pTitle, TEXT_TYEP_BOLD_LANGUAGE);
    // The flourishes come as a pair: if either frame is missing, neither is shown and both
    // pointers stay null.
    if (!hasFrame("icon_huabianzuo.png") || !hasFrame("icon_huabianyou.png")) {
        return;
    }
    // Placed once the title has its text and style, so each flourish sits
    // the same distance beyond its end of the title.
    const eng::Vec2 at = m_pTitle->getPosition();
    // The content size does not include the scale, hence the product. A title 100 wide at scale 1
    // gives 50, so the flourishes stand at 325 - 50 - 80 = 195 and 325 + 50 + 80 = 455.
    const float half = m_pTitle->getContentSize().width * m_pTitle->getScaleX() / 2.0f;
    m_pLeftFlourish = eng::Sprite::createWithSpriteFrameName("icon_huabianzuo.png");
    m_pLeftFlourish->setPosition(eng::Vec2(at.x - half - kFlourishGap, at.y));
    m_pBox->addChild(m_pLeftFlourish, kElementZOrder);
    m_pRightFlourish = eng::Sprite::createWithSpriteFrameName("icon_huabianyou.png");
    m_pRightFlourish->setPosition(eng::Vec2(at.x + half + kFlourishGap, at.y));
    m_pBox->addChild(m_pRightFlourish, kElementZOrder);
}

void FunctionOffTipsBox::addPicture() {
    m_pPicture = frameSprite("panel_chahua.png");
    if (m_pPicture != nullptr) {
        m_pPicture->setPosition(eng::Vec2(kWidth / 2.0f, kHeight - kPictureDrop));
        m_pBox->addChild(m_pPicture, kElementZOrder);
    }
}

void FunctionOffTipsBox::addButtons() {
    m_pCloseButton = eng::ui::Button::create("btn_guanbi.png", "btn_guanbi2.png", "", eng::ui::TextureResType::PLIST);
    m_pCloseButton->setPosition(eng::Vec2(kWidth - kCloseInset, kHeight - kCloseInset));
    m_pBox->addChild(m_pCloseButton, kElementZOrder);
    TapHandler::attach(m_pCloseButton, [this] { close(); });

    m_pOkButton = eng::ui::Button::create("btn_play.png", "btn_play2.png", "", eng::ui::TextureResType::PLIST);
    // Nine-slice drawing is turned on before the size is set, so that the button's picture is
    // stretched to 270 x 113 instead of keeping its own size.
    m_pOkButton->setScale9Enabled(true);
    m_pOkButton->setContentSize(eng::Size(kOkWidth, kOkHeight));
    // The height is 113 + 28 = 141, the value addMessage starts from.
    m_pOkButton->setPosition(eng::Vec2(kWidth / 2.0f, kOkHeight + kOkLift));
    m_pBox->addChild(m_pOkButton, kElementZOrder);
    TapHandler::attach(m_pOkButton, [this] { close(); });

    m_pOkLabel = systemLabel("", kTextFontSize);
    if (m_pOkLabel != nullptr) {
        // The caption is a child of the button and so uses the button's coordinates; its middle is
        // at (135, 56.5).
        m_pOkLabel->setPosition(eng::Vec2(kOkWidth / 2.0f, kOkHeight / 2.0f));
        m_pOkButton->addChild(m_pOkLabel, 1);
        m_pOkLabel->setString(GameHelper::getLanguageString(kSection, "ok_button", ""));
        GameHelper::updateTextLabelWithType(m_pOkLabel, TEXT_TYEP_WHITE_SHADOW);
        // Fitting comes last because the text and the style both affect the size that has to go
        // into 200 x 100.
        GameHelper::updateTextLabelSize(m_pOkLabel, eng::Size(kOkLabelWidth, kOkLabelHeight), true);
    }
}

void FunctionOffTipsBox::addMessage() {
    m_pMessage = systemLabel("", kTextFontSize);
    if (m_pMessage != nullptr) {
        // With the button at 141 the message stands at 261. Taking the height from the button
        // keeps the distance when the button is moved.
        m_pMessage->setPosition(eng::Vec2(kWidth / 2.0f, m_pOkButton->getPositionY() + kMessageAboveOk));
        m_pBox->addChild(m_pMessage, kElementZOrder);
    }
}

void FunctionOffTipsBox::updateState(const std::string& text) {
    // Kept before the label is checked, so getText returns the text even if the label could not be
    // made.
    m_sText = text;
    if (m_pMessage == nullptr) {
        return;
    }
    m_pMessage->setString(text);
    // Style and fitting are applied again on each call, since a new text may need another size
    // than the one before.
    GameHelper::updateTextLabelWithType(m_pMessage, TEXT_TYEP_NORMAL);
    GameHelper::updateTextLabelSize(m_pMessage, eng::Size(kMessageWidth, kMessageHeight), false);
}

void FunctionOffTipsBox::doQuitEvent() { close(); }

// Both buttons and doQuitEvent end here, so a change to how the notice leaves belongs in this one
// place.
void FunctionOffTipsBox::close() { closeAnimated(); }
