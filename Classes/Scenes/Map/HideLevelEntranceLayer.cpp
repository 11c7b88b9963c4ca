/*
 * Stages the arrival at a hidden level, from the constructor's reading of the parameter to the
 * hand-over after a bribe. The picture parts are built first, then init adds the button panel and
 * hides it together with the boss. The first onEnter starts guide 6 or, failing that, the walk,
 * and the end of the walk brings up the panel unless a running guide holds it back. A resize cuts
 * the walk short and puts everything in its final place. m_bBuilding keeps a fit during
 * construction from showing the panel or a guide.
 */
#include "Scenes/Map/HideLevelEntranceLayer.h"

#include <algorithm>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "Guide/GuideScene.h"
#include "Scenes/Map/EdgeShades.h"
#include "Scenes/Map/HideDirectlyByAniLayer.h"
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "core/CallFuncN.h"
#include "core/Director.h"
#include "core/FadeIn.h"
#include "core/MoveTo.h"
#include "core/Sequence.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "ui/Button.h"

namespace {

// The entrance covers the map in black.
constexpr int kDimAlpha = 255;

// The emblem keeps this far above the bottom edge.
constexpr float kEmblemMargin = 4.0f;

}  // namespace

// Just the level is taken from the parameter here; the whole string stays in m_sParam, because
// createButtonPanel passes it on unchanged.
HideLevelEntranceLayer::HideLevelEntranceLayer(const std::string& parameter)
    : PopupView(Rule().dim(kDimAlpha)), m_sParam(parameter) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    // The leading decimal number of the first field.
    const std::string first = pieces.empty() ? std::string() : pieces[0];
    // Counts the leading digits by hand, so "12_3" gives 12 and "12a_3" gives 12 too. The stop at
    // nine digits keeps the number at 999999999 or less, which fits a 32-bit int.
    size_t digits = 0;
    while (digits < first.size() && digits < 9 && first[digits] >= '0' && first[digits] <= '9') {
        ++digits;
    }
    m_nLevel = Vesk_Helper::string_atoi(first.substr(0, digits), 0);
}

HideLevelEntranceLayer::~HideLevelEntranceLayer() {
    // Fades and the walk of a scene dropped unshown never ran.
    for (eng::Node* node : {static_cast<eng::Node*>(m_pBackground), static_cast<eng::Node*>(m_pEmblem),
                            static_cast<eng::Node*>(m_pBoss)}) {
        // A part that could not be created arrives here as null.
        PopupFrame::dropContent(node);
    }
}

// Stacks the parts upward from the shader: background at +1, boss at +2, edge bands at +3 and
// emblem at +4. Positions are left to fitContent, as they depend on the view's size. m_bBuilding
// stays set until the end of init.
void HideLevelEntranceLayer::buildParts() {
    m_bBuilding = true;
    m_pBackground = eng::Sprite::create(kBackground);
    if (m_pBackground != nullptr) {
        addChild(m_pBackground, m_pShader->getLocalZOrder() + 1);
        m_pBackground->ignoreAnchorPointForPosition(false);
        m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pBackground->setOpacity(0);
        m_pBackground->runAction(eng::FadeIn::create(kFadeSeconds));
    }
    const int backgroundZ = m_pShader->getLocalZOrder() + 1;
    m_pBoss = GameWidget_BossAni::createWithBossID(1, false, 1);
    if (m_pBoss != nullptr) {
        addChild(m_pBoss, backgroundZ + 1);
    }
    EdgeShades::create(this, backgroundZ + 2, m_pBands);
    m_pEmblem = eng::Sprite::createWithSpriteFrameName(kEmblemFrame);
    if (m_pEmblem != nullptr) {
        addChild(m_pEmblem, backgroundZ + 3);
        m_pEmblem->setOpacity(0);
        m_pEmblem->runAction(eng::FadeIn::create(kFadeSeconds));
    }
}

// The flag is cleared last, so that a fit which runs before this point leaves the panel hidden and
// guide 11 unstarted.
bool HideLevelEntranceLayer::init() {
    if (!PopupView::init()) {
        return false;
    }
    // The box of buttons comes once the scene has its size.
    createButtonPanel();
    if (m_pButtonPanel != nullptr) {
        m_pButtonPanel->setVisible(false);
    }
    if (m_pBoss != nullptr) {
        m_pBoss->setVisible(false);
    }
    m_bBuilding = false;
    return true;
}

void HideLevelEntranceLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    // Guide 6 (or else the walk) starts when the scene first shows: the
    // tutorial overlay guides only a screen that is on the stage, and the
    // map adds the scene in the frame it is built.
    if (!m_bStarted) {
        // Set before the guide is tried, so a later entry restarts the music but neither the guide
        // nor the walk.
        m_bStarted = true;
        if (!GuideScene::showGuideScene(this, 6, GuideObjEnum_HideLevel)) {
            doBossAni();
        }
    }
    Vesk_App::getInstance()->sound_play(kMusic, -1);
}

void HideLevelEntranceLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    // Takes the background picture out of the texture cache, which would otherwise go on holding
    // it after the scene has left the stage.
    eng::Director::getInstance()->getTextureCache()->removeTextureForKey(kBackground);
}

void HideLevelEntranceLayer::createButtonPanel() {
    if (m_pButtonPanel != nullptr) {
        return;
    }
    m_pButtonPanel = HideLevelEntranceBoxLayer::createMe(m_sParam);
    if (m_pButtonPanel == nullptr) {
        return;
    }
    // One above the emblem, the topmost part; 5 is the same height when the shader lies at 0 and
    // there is no emblem.
    addChild(m_pButtonPanel, m_pEmblem != nullptr ? m_pEmblem->getLocalZOrder() + 1 : 5);
    m_pButtonPanel->m_fnBribeCallback = [this](eng::Ref* /*box*/, int kind) { onBribed(kind); };
}

// Starts the boss just outside the right edge: on a view 640 wide, a boss 200 wide has its centre
// at 740 and walks to 320. Reached from onEnter when guide 6 does not start, or from the button of
// that guide's first step.
void HideLevelEntranceLayer::doBossAni() {
    if (m_pBoss == nullptr) {
        return;
    }
    m_pBoss->setVisible(true);
    const eng::Size& size = getContentSize();
    const float y = size.height / 2.0f - 100.0f;
    m_pBoss->setPosition(size.width + m_pBoss->getContentSize().width / 2.0f, y);
    m_pBoss->runAction(eng::Sequence::create(eng::MoveTo::create(kWalkSeconds, eng::Vec2(size.width / 2.0f, y)),
                                             eng::CallFuncN::create([this](eng::Node*) { onBossArrived(); }), nullptr));
}

// Moves guide 6 on to its next step if it was waiting for the walk. The panel comes up at once
// when guide 11 starts or no guide runs; otherwise it waits for the button of step 2 in
// doGuideButtonAction.
void HideLevelEntranceLayer::onBossArrived() {
    GuideScene::changeStepGuide();
    const bool started = GuideScene::showGuideScene(this, 11, GuideObjEnum_HideLevel);
    if (started || !GameData::getInstance()->m_bGuideRunning) {
        showButtonPanel(true);
    }
}

// Does nothing on a panel already visible, so the walk's end, a resize and a guide button may each
// call it. Under a running guide the panel appears without its entrance animation, even when
// animate is true.
void HideLevelEntranceLayer::showButtonPanel(bool animate) {
    if (m_pButtonPanel == nullptr || m_pButtonPanel->isVisible()) {
        return;
    }
    m_pButtonPanel->setVisible(true);
    if (!GameData::getInstance()->m_bGuideRunning && animate) {
        m_pButtonPanel->doEnterAni();
    }
}

bool HideLevelEntranceLayer::guideAt(int id, int step) {
    GuideScene* overlay = GuideScene::getInstance();
    return overlay != nullptr && GameData::getInstance()->m_bGuideRunning && overlay->getCurrentGuideId() == id &&
           overlay->getCurrentGuideStepIndex() == step;
}

// Step 1 of guide 6 starts the walk and hides the overlay; step 2 shows the panel. Any other step
// goes to the base class.
bool HideLevelEntranceLayer::doGuideButtonAction() {
    if (guideAt(6, 1)) {
        doBossAni();
        GuideScene::hideGuideScene();
        return false;
    }
    if (guideAt(6, 2)) {
        showButtonPanel(true);
        return true;
    }
    return Abs_Vesk_UI_View::doGuideButtonAction();
}

// An unknown name, a missing panel or a missing button gives an empty rectangle. The bribe button
// is missing on levels up to 10.
eng::Rect HideLevelEntranceLayer::getGuideRect(const std::string& name) {
    eng::Node* button = nullptr;
    if (m_pButtonPanel != nullptr) {
        if (name == "hidelevel_play") {
            button = m_pButtonPanel->getChallengeButtonNode();
        } else if (name == "hidelevel_bribe") {
            button = m_pButtonPanel->getBribeButtonNode();
        }
    }
    return button != nullptr ? Vesk_UI_Helper::getNodeToWorldBox(button) : eng::Rect();
}

void HideLevelEntranceLayer::doQuitEvent() {}

// For level 12 and kind 3 the animation's parameter is "buyHide_12_1_3". The animation is added at
// this scene's z-order before the scene goes; removal comes last because it clears the parent and
// may free this object.
void HideLevelEntranceLayer::onBribed(int kind) {
    eng::Node* parent = getParent();
    if (parent != nullptr) {
        const std::string parameter = "buyHide_" + std::to_string(m_nLevel) + "_1_" + std::to_string(kind);
        if (HideDirectlyByAniLayer* animation = HideDirectlyByAniLayer::createMe(parameter)) {
            parent->addChild(animation, getLocalZOrder());
        }
    }
    removeFromParent();
}

void HideLevelEntranceLayer::fitContent(float width, float height) {
    if (m_pBoss != nullptr) {
        // Stopping the walk also drops the callback to onBossArrived. The lines below therefore do
        // its work: they advance guide 6, show the panel without animation and try guide 11.
        m_pBoss->stopAllActions();
        if (m_pBoss->isVisible() && guideAt(6, 1)) {
            GuideScene::changeStepGuide();
        }
    }
    if (!GameData::getInstance()->m_bGuideRunning && !m_bBuilding) {
        showButtonPanel(false);
    }
    if (m_pBackground != nullptr) {
        m_pBackground->setPosition(width / 2.0f, height / 2.0f + 200.0f);
        const eng::Size& picture = m_pBackground->getContentSize();
        if (picture.width > 0.0f && picture.height > 0.0f) {
            // The larger ratio makes the picture at least as wide and as tall as the view. A 1280
            // by 720 picture on a 640 by 960 view has ratios 0.5 and 1.33, and takes 1.33.
            m_pBackground->setScale(std::max(width / picture.width, height / picture.height));
        }
    }
    if (m_pBoss != nullptr) {
        m_pBoss->setPosition(width / 2.0f, height / 2.0f);
    }
    const bool portrait = width < height;
    const float bossY = height / 2.0f;
    // On a view 300 high and wider than that, the wanted height is 150 - 120 = 30; an emblem 100
    // high at scale 1 is lifted to 50 + 4 = 54.
    if (m_pEmblem != nullptr) {
        eng::Vec2 at =
            portrait ? eng::Vec2(width / 2.0f - 50.0f, bossY - 170.0f) : eng::Vec2(width / 2.0f, bossY - 120.0f);
        // Never below the bottom edge: a low screen lifts it.
        at.y = std::max(at.y, m_pEmblem->getContentSize().height * m_pEmblem->getScaleY() / 2.0f + kEmblemMargin);
        m_pEmblem->setPosition(at);
    }
    EdgeShades::place(m_pBands, width, height, 3.1f);
    if (!m_bBuilding && !GameData::getInstance()->m_bGuideRunning) {
        GuideScene::showGuideScene(this, 11, GuideObjEnum_HideLevel);
    }
}
