// Putting the current step on the screen and taking it off: the dimming,
// the highlight holes with their frames, the text panels with their button
// and the pointer pictures and hand animations.

#include <algorithm>
#include <string>
#include <vector>

#include "Guide/GuideScene.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFunc.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Director.h"
#include "core/EaseBackIn.h"
#include "core/EaseBackOut.h"
#include "core/FadeIn.h"
#include "core/FadeTo.h"
#include "core/Layer.h"
#include "core/LayerColor.h"
#include "core/MoveBy.h"
#include "core/MoveTo.h"
#include "core/Sequence.h"
#include "core/Show.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr const char* kHolePicture = "black_ui.png";
constexpr const char* kHoleFramePicture = "black_ui_bg.png";
constexpr const char* kPanelPicture = "panel_xsyd.png";
constexpr const char* kButtonNormal = "btn_play.png";
constexpr const char* kButtonPressed = "btn_play2.png";
constexpr const char* kHandTexture = "new_hand_click0.png";
constexpr const char* kHandSheet = "new_hand_click0.plist";
constexpr const char* kHandFolder = "guide.bundle/";

// 178 of 255, so the screen below stays visible at about 30 percent.
constexpr uint8_t kShadeOpacity = 178;
constexpr float kFadeSeconds = 0.5f;
constexpr float kLandscapeScale = 0.8f;
// A text panel keeps this far from the screen's edges, and on a wide
// screen takes at most this share of its height.
constexpr float kPanelMargin = 4.0f;
constexpr float kLandscapePanelShare = 0.45f;
constexpr float kSlideSeconds = 0.25f;
constexpr float kPanelOutY = -300.0f;

constexpr float kTextFontSize = 24.0f;
constexpr float kTextLineWidth = 375.0f;
// Text and button places are in the panel picture's own points; they shrink together with the
// panel when it is scaled.
const eng::Vec2 kTextPosition(470.0f, 200.0f);
const eng::Size kTextBox(375.0f, 210.0f);
const eng::Color3B kTextColor(146, 0, 0);

const eng::Size kButtonSize(270.0f, 113.0f);
constexpr float kButtonScale = 0.7f;
constexpr float kButtonMargin = 50.0f;
constexpr float kButtonFontSize = 40.0f;
const eng::Size kButtonTitleBox(220.0f, 100.0f);
constexpr float kButtonPulse = 0.02f;

// The name by which the screen is asked for a block of cells. Column 2, row 3, one cell wide and
// high gives "play_chessboard@2@3@1@1".
std::string boardCellsName(int x, int y, int w, int h) {
    return "play_chessboard@" + Vesk_Helper::string_itoa(x) + "@" + Vesk_Helper::string_itoa(y) + "@" +
           Vesk_Helper::string_itoa(w) + "@" + Vesk_Helper::string_itoa(h);
}

// x and y in percent of a size; the landscape pair serves in landscape
// unless both of its values are 0.
eng::Vec2 percentPlace(const eng::Size& size, bool landscape, float portraitX, float portraitY, float landscapeX,
                       float landscapeY) {
    // One landscape value other than 0 is enough to use both, so a place of 0 and 40 percent works
    // in landscape. On a size of 1136 by 640, 50 and 25 percent give the point (568, 160).
    const bool useLandscape = landscape && !(landscapeX == 0.0f && landscapeY == 0.0f);
    const float x = useLandscape ? landscapeX : portraitX;
    const float y = useLandscape ? landscapeY : portraitY;
    return eng::Vec2(size.width * x / 100.0f, size.height * y / 100.0f);
}

// A nine-slice sprite covering a box, placed by its lower-left corner.
eng::Scale9Sprite* boxSprite(const char* picture, const eng::Rect& box) {
    // Null when the picture cannot be made; both callers then leave the hole or the frame out. The
    // lower-left anchor lets the box origin serve directly as the position.
    eng::Scale9Sprite* sprite = eng::Scale9Sprite::create(picture);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        sprite->setContentSize(box.size);
        sprite->setPosition(box.origin);
    }
    return sprite;
}

}  // namespace

void GuideScene::updatePos() {
    const eng::Size size = getContentSize();
    for (eng::Node* layer : {static_cast<eng::Node*>(m_pShade), static_cast<eng::Node*>(m_pStencil.get()),
                             static_cast<eng::Node*>(m_pClip), static_cast<eng::Node*>(m_pTop)}) {
        // A layer that has not been created is passed over.
        if (layer != nullptr) {
            layer->setContentSize(size);
            layer->setPosition(0.0f, 0.0f);
        }
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Taken from the visible size, not from the overlay's content size. A square screen counts as
    // portrait.
    m_bLandscape = visible.width > visible.height;
}

bool GuideScene::showPanel() {
    // Both switches go on before the build, not after it. The screen may advance or even end the
    // guide while initPanel asks it for rectangles, and setting them afterwards would show an
    // overlay that the nested call had just hidden.
    setVisible(true);
    setTouchEnable(true);
    const bool built = initPanel();
    if (!built) {
        setVisible(false);
        setTouchEnable(false);
    }
    return built;
}

// Builds the current step from the back to the front: dimming, holes, text panels, images. False
// means that the step cannot be shown and its guide must end. True also covers a step that was
// passed over during the build, since the display then belongs to whatever replaced it.
bool GuideScene::initPanel() {
    m_bHoleTouch = true;
    Guide* guide = getGuideById(m_nGuideId);
    Guide_Node* step = getGuideNode(guide, m_nStepIndex);
    if (step == nullptr || guideViewGone()) {
        return false;
    }
    // Must be set before the screen is asked for anything: addMaskView needs it, and cutHole and
    // the image loop compare against it to notice that another step took over.
    m_pCurNode = step;

    // A fade left from the step before would go on changing the opacity. A step without dimming
    // stays at 0, yet its holes still decide which touches pass.
    m_pShade->stopAllActions();
    m_pShade->setOpacity(0);
    if (step->m_bShade) {
        m_pShade->runAction(eng::FadeTo::create(kFadeSeconds, kShadeOpacity));
    }

    // A screen may pass a step over from inside its answer (it signals the
    // guide to go on); the step that took over is then on the screen, and
    // nothing more of this one is built.
    Abs_Vesk_UI_View* view = guideView();
    if (!step->m_vMaskNames.empty()) {
        // A step that names elements needs a live framework view to find them. A step with only
        // texts and images can do without one.
        if (view == nullptr) {
            return false;
        }
        for (const std::string& name : step->m_vMaskNames) {
            if (!cutHole(view, step, name, false)) {
                return true;
            }
        }
    }
    if (step->m_pBoard != nullptr) {
        m_bHoleTouch = true;
        if (view == nullptr) {
            return false;
        }
        const Guide_Board& board = *step->m_pBoard;
        std::vector<std::string> names;
        if (board.m_nTarget == 1) {
            names.emplace_back("play_target");
        }
        // Ids below 1 mean no booster. Id 5 asks the screen for "play_prop_5".
        if (board.m_nPropId > 0) {
            names.push_back("play_prop_" + Vesk_Helper::string_itoa(board.m_nPropId));
        }
        if (board.m_nSteps == 1) {
            names.emplace_back("play_steps");
        }
        if (board.m_nSelectProp == 1) {
            names.emplace_back("play_select_prop");
        }
        for (const std::string& name : names) {
            if (!cutHole(view, step, name, false)) {
                return true;
            }
        }
        for (const Battle& cell : board.m_vCells) {
            // The last argument marks board cells, which get a hole but no frame.
            if (!cutHole(view, step, boardCellsName(cell.m_nX, cell.m_nY, cell.m_nW, cell.m_nH), true)) {
                return true;
            }
        }
    }
    // Panels come after the holes because each one sets again whether touches may pass through the
    // holes; the last panel decides.
    for (const Guide_Text& panel : step->m_vTexts) {
        addGuideTxt(panel);
    }
    for (const Guide_Image& image : step->m_vImages) {
        addGuideImage(image);
        if (m_pCurNode != step) {
            return true;
        }
    }
    return true;
}

bool GuideScene::cutHole(Abs_Vesk_UI_View* view, const Guide_Node* step, const std::string& name, bool cell) {
    // The screen may signal the guide from inside this call. The step is compared only afterwards,
    // so that a hole for the old step is not cut into the new step's stencil.
    const eng::Rect rect = view->getGuideRect(name);
    if (m_pCurNode != step) {
        return false;
    }
    addMaskView(rect, cell);
    return true;
}

// Clears the display but not the progress: guide id, step number and running flag stay. The plain
// pointers are reset because the nodes they name go with the layer's children. With no current
// step, canSwapPiece refuses every swap and onTouchEnded does nothing.
void GuideScene::removeGuide() {
    m_pStencil->removeAllChildren();
    m_pTop->removeAllChildren();
    m_pPanel = nullptr;
    m_pButton = nullptr;
    m_pButtonLabel = nullptr;
    m_pCurNode = nullptr;
    setVisible(false);
    setTouchEnable(false);
}

void GuideScene::addMaskView(const eng::Rect& rect, bool cell) {
    if (m_pCurNode == nullptr) {
        return;
    }
    // The screen answers in world coordinates, while the stencil and the top layer use the
    // overlay's own.
    const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(this, rect);
    if (eng::Scale9Sprite* hole = boxSprite(kHolePicture, box)) {
        m_pStencil->addChild(hole);
    }
    // The hole is kept even without dimming, because letsTouchThrough reads the stencil's
    // children. Only the frame depends on the dimming.
    if (!m_pCurNode->m_bShade || cell) {
        return;
    }
    if (eng::Scale9Sprite* frame = boxSprite(kHoleFramePicture, box)) {
        m_pTop->addChild(frame);
        frame->setOpacity(0);
        frame->runAction(eng::FadeIn::create(kFadeSeconds));
    }
}

// Places one panel with its text and, when the panel has one, its button, then slides it in. Scale
// and final place are fixed first, since the slide's start and end depend on both.
void GuideScene::addGuideTxt(const Guide_Text& panel) {
    const eng::Size size = getContentSize();
    m_pPanel = eng::Sprite::create(kPanelPicture);
    if (m_pPanel == nullptr) {
        return;
    }
    // The panel's own scale, lowered where the screen is narrower than
    // the panel or, on a wide screen, where the panel would take more than
    // its share of the height (it would cover what the step points at);
    // its place is moved in as far as it would reach past an edge: the
    // whole text is always on the screen.
    const eng::Size& picture = m_pPanel->getContentSize();
    float scale = m_bLandscape ? kLandscapeScale : 1.0f;
    if (picture.width > 0.0f && picture.height > 0.0f) {
        const float share = m_bLandscape ? kLandscapePanelShare : 1.0f;
        // The smallest of three limits wins. For example, a 700 by 400 picture on a landscape
        // screen of 1136 by 640 has its own scale 0.8, a width limit of 1128 / 700 = 1.61 and a
        // height limit of (288 - 8) / 400 = 0.7, so it is drawn at 0.7.
        scale = std::min({scale, (size.width - 2.0f * kPanelMargin) / picture.width,
                          (share * size.height - 2.0f * kPanelMargin) / picture.height});
    }
    // Half the scaled panel plus the margin, which is the closest its centre may come to an edge.
    // The 700 by 400 picture at scale 0.7 gives (249, 144).
    const eng::Vec2 half(picture.width * scale / 2.0f + kPanelMargin, picture.height * scale / 2.0f + kPanelMargin);
    eng::Vec2 target = percentPlace(size, m_bLandscape, panel.m_fPortraitX, panel.m_fPortraitY, panel.m_fLandscapeX,
                                    panel.m_fLandscapeY);
    target.x = std::max(half.x, std::min(size.width - half.x, target.x));
    // With a half height of 144 on a screen 640 high, a place at 10 percent would be y = 64; it is
    // raised to 144 and the panel's lower edge lies 4 points above the screen's. The scale limits
    // above keep the two bounds from crossing.
    target.y = std::max(half.y, std::min(size.height - half.y, target.y));
    m_pPanel->setScale(scale);
    m_pTop->addChild(m_pPanel);

    eng::Label* text = eng::Label::createWithSystemFont(
        GameHelper::getLanguageString(kLanguageSection, panel.m_sText, ""), "", kTextFontSize, eng::Size::ZERO,
        eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    text->setMaxLineWidth(kTextLineWidth);
    text->setPosition(kTextPosition);
    m_pPanel->addChild(text);
    GameHelper::updateTextLabelWithType(text, TEXT_TYEP_NORMAL);
    // Colour and font size come after the type call so that they override whatever it set. Fitting
    // to the text box comes last because it has to work on the final font.
    text->setColor(kTextColor);
    text->setSystemFontSize(kTextFontSize);
    GameHelper::updateTextLabelSize(text, kTextBox, false);

    m_bHoleTouch = true;
    if (panel.hasButton()) {
        // While a button shows, the holes let no touch through.
        m_bHoleTouch = false;
        m_pButton = eng::ui::Button::create(kButtonNormal, kButtonPressed, "", eng::ui::TextureResType::PLIST);
        m_pPanel->addChild(m_pButton, 1);
        m_pButton->setScale9Enabled(true);
        m_pButton->setContentSize(kButtonSize);
        m_pButton->setScale(kButtonScale);
        const float panelWidth = m_pPanel->getContentSize().width;
        // The button's right edge ends 50 points inside the panel. In a panel 700 wide its centre
        // is at 700 - 94.5 - 50 = 555.5, where 94.5 is half of 270 x 0.7.
        m_pButton->setPosition(
            eng::Vec2(panelWidth - kButtonSize.width * kButtonScale / 2.0f - kButtonMargin, kButtonMargin));
        m_pButton->setVisible(false);

        m_pButtonLabel = eng::Label::createWithSystemFont(
            GameHelper::getLanguageString(kLanguageSection, panel.m_sButton, ""), "", kButtonFontSize);
        // The centre of the unscaled button, since the label is its child and is scaled along with
        // it.
        m_pButtonLabel->setPosition(eng::Vec2(kButtonSize.width / 2.0f, kButtonSize.height / 2.0f));
        m_pButton->addChild(m_pButtonLabel);
        GameHelper::updateTextLabelWithType(m_pButtonLabel, TEXT_TYEP_WHITE_SHADOW);
        GameHelper::updateTextLabelSize(m_pButtonLabel, kButtonTitleBox, true);

        // The listener keeps its own copy of the pointer, because removeGuide resets m_pButton and
        // a later panel may replace it.
        eng::ui::Button* button = m_pButton;
        m_pButton->addTouchEventListener([this, button](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
            GameHelper::updateButtonState(button, static_cast<int>(type), 1.0f, nullptr, true);
            // Only a release on the button counts; the other touch events merely change its look.
            if (type == eng::ui::Widget::TouchEventType::ENDED) {
                onGuideButton();
            }
        });
    }

    // In from below the screen after a short pause.
    const float panelHeight = m_pPanel->getContentSize().height;
    // The start is straight below the target with the panel's upper edge on the screen's lower
    // edge: a height of 400 at scale 0.7 starts at y = -140. After the pause and the slide the
    // panel is in place 0.5 s later.
    m_pPanel->setPosition(eng::Vec2(target.x, -panelHeight * scale / 2.0f));
    m_pPanel->runAction(eng::Sequence::create(eng::DelayTime::create(kSlideSeconds),
                                              eng::EaseBackOut::create(eng::MoveTo::create(kSlideSeconds, target)),
                                              nullptr));

    if (m_pButton != nullptr) {
        m_pButton->setVisible(true);
        GameHelper::doShakeAnimation(m_pButton, 0.0f, eng::CallFuncN::create([](eng::Node* node) {
                                         GameHelper::doZoomAnimation(node, kButtonPulse);
                                     }));
    }
}

void GuideScene::onGuideButton() {
    // No panel is left once the step has been taken off, so a press that arrives late does
    // nothing.
    if (m_pPanel == nullptr) {
        return;
    }
    // The panel slides out below the screen, then the screen is asked.
    const eng::Vec2 out(0.0f, kPanelOutY - m_pPanel->getPositionY());
    m_pPanel->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::MoveBy::create(kSlideSeconds, out)),
                                              eng::CallFunc::create([this]() {
                                                  // Tested when the slide ends and not at the press,
                                                  // because the screen may go away during the 0.25 s
                                                  // between.
                                                  if (guideViewGone()) {
                                                      abandonGuide("its screen is gone");
                                                      return;
                                                  }
                                                  Abs_Vesk_UI_View* view = guideView();
                                                  // The screen decides. When it answers false the
                                                  // guide stays on this step, with the panel off the
                                                  // screen, until the step signal comes from
                                                  // elsewhere.
                                                  if (view != nullptr && view->doGuideButtonAction()) {
                                                      GuideScene::changeStepGuide();
                                                  }
                                              }),
                                              nullptr));
}

eng::Rect GuideScene::getImageRect(const Guide_Image& image) {
    const eng::Rect none(0.0f, 0.0f, 0.0f, 0.0f);
    const Guide* guide = getGuideById(m_nGuideId);
    if (guide == nullptr) {
        return none;
    }
    Abs_Vesk_UI_View* view = guideView();
    // A screen guide knows only named elements, so the name is passed on even when it is empty. A
    // level guide tries the name first, then the cell.
    if (guide->m_nType == Guide::kTypeScreen) {
        return view != nullptr ? view->getGuideRect(image.m_sMaskName) : none;
    }
    if (getGuideNode(m_nGuideId, m_nStepIndex) == nullptr || view == nullptr) {
        return none;
    }
    if (!image.m_sMaskName.empty()) {
        return view->getGuideRect(image.m_sMaskName);
    }
    // A cell is pointed at when its column is above -1 or its row above 0.
    if (image.m_nCellX > -1 || image.m_nCellY > 0) {
        // Column 4 and row 2 ask for a block of one cell, "play_chessboard@4@2@1@1". Column -1
        // with row 0 does not get here and means no cell.
        return view->getGuideRect(boardCellsName(image.m_nCellX, image.m_nCellY, 1, 1));
    }
    return none;
}

void GuideScene::addGuideImage(const Guide_Image& image) {
    // Remembered because getImageRect asks the screen, which may move the guide on before it
    // returns.
    const Guide_Node* shown = m_pCurNode;
    eng::Vec2 place;
    const eng::Rect target = getImageRect(image);
    if (m_pCurNode != shown) {
        return;  // the screen passed the step over while it answered
    }
    // One side other than 0 is enough for a target. The portrait values are then offsets in points
    // from the target's centre, in landscape too, and the landscape values are not used.
    if (target.size.width != 0.0f || target.size.height != 0.0f) {
        const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(this, target);
        // Cut to whole points. A target box at x = 100 with width 78 and an offset of 10 gives
        // 149.
        place.x = static_cast<float>(
            static_cast<int>(static_cast<float>(image.m_nPortraitX) + box.origin.x + box.size.width / 2.0f));
        place.y = static_cast<float>(
            static_cast<int>(static_cast<float>(image.m_nPortraitY) + box.origin.y + box.size.height / 2.0f));
    } else {
        // Without a target the same fields are percentages of the overlay's size, and the
        // landscape pair may apply. On a width of 1136, 33 percent is 374.88 and becomes 374.
        const eng::Vec2 percent =
            percentPlace(getContentSize(), m_bLandscape, static_cast<float>(image.m_nPortraitX),
                         static_cast<float>(image.m_nPortraitY), static_cast<float>(image.m_nLandscapeX),
                         static_cast<float>(image.m_nLandscapeY));
        place =
            eng::Vec2(static_cast<float>(static_cast<int>(percent.x)), static_cast<float>(static_cast<int>(percent.y)));
    }
    const float scale = m_bLandscape ? kLandscapeScale : 1.0f;

    // A picture is a plain sprite that fades in. Every other kind, the narrowing one included,
    // goes on to the hand animation below.
    if (image.m_nKind == Guide_Image::kKindPicture) {
        eng::Sprite* picture = eng::Sprite::create(image.m_sImage + ".png");
        if (picture == nullptr) {
            return;
        }
        picture->setScale(scale);
        picture->setPosition(place);
        m_pTop->addChild(picture);
        picture->setOpacity(0);
        picture->runAction(eng::FadeIn::create(kFadeSeconds));
        return;
    }
    // The animation's data has to be registered before the armature is created, because create
    // finds it by name. The image name serves both as the file name and as the armature's name.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kHandTexture, kHandSheet,
                                                                 kHandFolder + image.m_sImage + ".ExportJson");
    eng::Armature* hand = eng::Armature::create(image.m_sImage);
    if (hand == nullptr) {
        return;
    }
    hand->setScale(scale);
    hand->setPosition(place);
    m_pTop->addChild(hand);
    // Hidden for the first 0.25 s, the pause a text panel also makes before it slides in; the
    // animation starts only once the hand is shown.
    hand->setVisible(false);
    hand->runAction(eng::Sequence::create(eng::DelayTime::create(kSlideSeconds), eng::Show::create(),
                                          eng::CallFuncN::create([](eng::Node* node) {
                                              if (auto* armature = dynamic_cast<eng::Armature*>(node)) {
                                                  // Plays the first animation in a loop.
                                                  armature->getAnimation()->playWithIndex(0, -1, 1);
                                              }
                                          }),
                                          nullptr));
}
