/*
 * Gives the dream popups their common steps: a label goes from language key to text, style and
 * fit, the scene figure is created and set on the panel, and a confirmation is hung beside the
 * popup in its parent. State is read from the dream and game data at each call and nothing is kept
 * here.
 */
#include "Scenes/Dream/DreamPopup.h"

#include <utility>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Layout.h"
#include "ui/Text.h"

eng::Armature* DreamPopup::createSceneFigure() {
    // Scene 3 asks for "dream_ani_3".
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
    // On a panel of 600 by 800 with a rise of 60 the figure stands at (300, 460).
    figure->setPosition(eng::Vec2(panel.width / 2.0f, panel.height / 2.0f + rise));
    figure->getAnimation()->play(movement, -1, -1);
    return figure;
}

std::string DreamPopup::rewardText() { return "\u00d7" + std::to_string(GameData::getInstance()->getCurRewardCount()); }

// Checks no closing state itself, being static: the popups call it after claimClosing succeeded.
void DreamPopup::leaveForMap() { Vesk_App::getInstance()->jumpView(kMapView, kMapParameter, 0.0f); }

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
        // The fit comes last, since both the text and its style decide how much room the label
        // takes.
        GameHelper::updateTextLabelSize(label, eng::Size(0.0f, 0.0f), true);
    }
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
