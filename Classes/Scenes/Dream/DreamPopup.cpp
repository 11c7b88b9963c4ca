#include "Scenes/Dream/DreamPopup.h"

#include <utility>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Layout.h"
#include "ui/Text.h"

DreamPopup::~DreamPopup() { PopupFrame::dropContent(m_pContentLayer); }

eng::Armature* DreamPopup::createSceneFigure() {
    const int scene = DreamComponent::getInstance()->m_nSceneId;
    return GameWidget_AniHelper::createArmatureIfRegistered(Vesk_Helper::string_formatInt("dream_ani_%d", scene));
}

eng::Armature* DreamPopup::addSceneFigure(int zOrder, float rise, const std::string& movement) {
    eng::Armature* figure = createSceneFigure();
    if (figure == nullptr || m_pContentLayer == nullptr) {
        return nullptr;
    }
    const eng::Size panel = m_pContentLayer->getContentSize();
    m_pContentLayer->addChild(figure, zOrder);
    figure->setPosition(eng::Vec2(panel.width / 2.0f, panel.height / 2.0f + rise));
    figure->getAnimation()->play(movement, -1, -1);
    return figure;
}

std::string DreamPopup::rewardText() { return "\u00d7" + std::to_string(GameData::getInstance()->getCurRewardCount()); }

void DreamPopup::leaveForMap() { Vesk_App::getInstance()->jumpView(kMapView, kMapParameter, 0.0f); }

void DreamPopup::buildFrame(const ViewLayout& layout) {
    m_pShader = PopupFrame::addDim(this, 0, kDimAlpha);
    if (eng::ui::Widget* root = layout.getRoot()) {
        addChild(root, 1);
        m_pContentLayer = PopupFrame::findContent(layout);
    }
}

void DreamPopup::setLabel(eng::ui::Text* label, const std::string& section, const std::string& key, int style,
                          bool fitted) {
    setLabelText(label, GameHelper::getLanguageString(section, key, ""), style, fitted);
}

void DreamPopup::setLabelText(eng::ui::Text* label, const std::string& text, int style, bool fitted) {
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    GameHelper::updateTextLabelWithType(label, style);
    if (fitted) {
        GameHelper::updateTextLabelSize(label, eng::Size(0.0f, 0.0f), true);
    }
}

bool DreamPopup::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    ViewLayout layout(m_szLayoutFile);
    buildFrame(layout);
    if (layout.getRoot() != nullptr) {
        buildContent(layout);
    }
    applyOwnSize();
    GameHelper::doEnterAnimation(m_bVertical, m_pContentLayer, this);
    return true;
}

void DreamPopup::buildContent(const ViewLayout& /*layout*/) {}

void DreamPopup::applyOwnSize() {
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
}

void DreamPopup::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // A closing popup keeps its remove animation: it carries the removal.
    PopupFrame::centre(this, m_pContentLayer, m_pShader, width, height, isClosing());
    if (m_pContentLayer == nullptr) {
        return;
    }
    if (width < height) {
        m_pContentLayer->setScale(1.0f);
    } else {
        const float panel = m_pContentLayer->getContentSize().height;
        if (height > 0.0f && panel > kWideHeightShare * height) {
            m_pContentLayer->setScale(kWideHeightShare * height / panel);
        }
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, isClosing());
}

bool DreamPopup::closeAnimated(std::function<void()> first, std::function<void()> afterRemoval) {
    if (!m_closing.claim()) {
        return false;
    }
    eng::CallFuncN* firstStep = eng::CallFuncN::create([first = std::move(first)](eng::Node* /*node*/) {
        if (first) {
            first();
        }
    });
    eng::CallFuncN* lastStep = eng::CallFuncN::create([this, after = std::move(afterRemoval)](eng::Node* /*node*/) {
        // The parent may hold the last reference: the popup lives to the
        // end of this step.
        eng::RefPtr<DreamPopup> keep(this);
        removeFromParent();
        if (after) {
            after();
        }
    });
    if (m_pContentLayer == nullptr) {
        runAction(eng::Sequence::create(firstStep, lastStep, nullptr));
        return true;
    }
    GameHelper::doRemoveAnimation(m_bVertical, m_pContentLayer, this, firstStep, lastStep);
    return true;
}

CustomAlert* DreamPopup::openConfirmation(const std::string& messageKey, std::function<void(CustomAlert*)> onOk) {
    if (isClosing() || getParent() == nullptr) {
        return nullptr;
    }
    CustomAlert* alert = CustomAlert::createMe("");
    if (alert == nullptr) {
        return nullptr;
    }
    alert->updateAlertView_ButtonColor(ButtonColor_Ok, ButtonColor_Play);
    // The alert may answer after the popup left its parent.
    eng::RefPtr<DreamPopup> self(this);
    alert->updateAlertView(
        GameHelper::getLanguageString(kAlertSection, messageKey, ""),
        GameHelper::getLanguageString(kAlertSection, "ok_button", ""),
        [self, onOk = std::move(onOk)](CustomAlert* box) {
            if (onOk && self) {
                onOk(box);
            }
        },
        GameHelper::getLanguageString(kAlertSection, "cancel_button", ""), nullptr);
    getParent()->addChild(alert);
    return alert;
}
