/*
 * Offers the two ways into a hidden level: fight it, or pay a bribe that counts it as done. The
 * constructor looks up the level and its price, and buildContent decides from them whether the
 * bribe button or a tip is shown and puts the current pet beside the challenge button. onChallenge
 * jumps to the play screen, while onBribe buys through the game state and passes the drawn reward
 * to m_fnBribeCallback, whose owner decides what follows. A tap on the pet opens the pet choice
 * next to the box, and the choice reports back through a callback.
 */
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"

#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelPoint.h"
#include "GameData/PetData.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Guide/GuideScene.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr float kWideHeightShare = 0.9f;

std::string language(const char* key) {
    return GameHelper::getLanguageString(HideLevelEntranceBoxLayer::kLanguageSection, key, "");
}

}  // namespace

HideLevelEntranceBoxLayer::HideLevelEntranceBoxLayer(const std::string& parameter)
    : PopupView(Rule(kLayoutFile).dim(kNoDim).tree(1).wideShare(kWideHeightShare, ShareSum::kShareFirst)),
      m_sParam(parameter) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    // Only the first piece names the level: "25_1" gives 25, and an empty parameter gives 0. The
    // whole text stays in m_sParam for the play screen.
    m_nLevelId = Vesk_Helper::string_atoi(pieces.empty() ? std::string() : pieces[0], 0);
    const LevelPoint* point =
        GameLogic::csp_instance != nullptr ? GameLogic::csp_instance->getLevelPoint(m_nLevelId) : nullptr;
    if (point != nullptr && point->m_pHideLevelInfo != nullptr) {
        m_nBribePrice = point->m_pHideLevelInfo->m_nPrice;
        // Without this flag the price label stays empty, the bribe button is hidden and onBribe
        // returns at once, but the challenge remains available.
        m_bHasHiddenLevel = true;
    } else {
        ENG_LOG_WARN("hidden-level box [%s]: level %d has no hidden level; no bribe is offered", parameter.c_str(),
                     m_nLevelId);
    }
}

HideLevelEntranceBoxLayer::~HideLevelEntranceBoxLayer() { PopupFrame::dropContent(m_pTopBar); }

void HideLevelEntranceBoxLayer::buildParts() {
    m_pTopBar = UpMenuLayer::create(2);
    if (m_pTopBar != nullptr) {
        addChild(m_pTopBar, 3);
    }
}

bool HideLevelEntranceBoxLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("BribeLabel"), language("rush_button"), TEXT_TYEP_WHITE_SHADOW);
    if (auto* value = layout.find<eng::ui::Text>("ValueLabel")) {
        // An empty string replaces whatever the layout holds, so that no price stands there for a
        // level that has none to offer.
        value->setString(m_bHasHiddenLevel ? std::to_string(m_nBribePrice) : std::string());
        GameHelper::updateTextLabelWithType(value, TEXT_TYEP_BOLD_SHADOW);
        value->setTextColor(eng::Color4B(255, 255, 255, 255));
    }
    PopupFrame::setText(layout.find<eng::ui::Text>("ChallengeLabel"), language("challenge_button"),
                        TEXT_TYEP_WHITE_SHADOW);
    m_pBribeButton = layout.find<eng::ui::Button>("BribeButton");
    if (m_pBribeButton != nullptr) {
        // Two conditions must hold: there is a hidden level to pay for, and the level lies past
        // the early ones where only the challenge is open.
        m_pBribeButton->setVisible(m_bHasHiddenLevel && m_nLevelId > kLastLevelWithoutBribe);
        TapHandler::attach(m_pBribeButton, [this] { onBribe(); });
    }
    if (m_nLevelId <= kLastLevelWithoutBribe && m_pContentLayer != nullptr) {
        m_pTips = eng::Label::createWithSystemFont(language("tips"), "", 30.0f);
        // The tip takes the place of the hidden button: centred across the content, 10 above the
        // button's position (120 gives 130) and at its z-order. If the layout has no such button,
        // it falls back to height 0 and z-order 0.
        const float y = m_pBribeButton != nullptr ? m_pBribeButton->getPositionY() + 10.0f : 0.0f;
        m_pTips->setPosition(m_pContentLayer->getContentSize().width / 2.0f, y);
        m_pTips->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        m_pContentLayer->addChild(m_pTips, m_pBribeButton != nullptr ? m_pBribeButton->getLocalZOrder() : 0);
        GameHelper::updateTextLabelWithType(m_pTips, TEXT_TYEP_NORMAL);
        GameHelper::updateTextLabelSize(m_pTips, eng::Size(500.0f, 100.0f), true);
    }
    m_pChallengeButton = layout.find<eng::ui::Button>("ChallengeButton");
    TapHandler::attach(m_pChallengeButton, [this] { onChallenge(); });
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    // The figure is made only when its neighbour and its parent both exist; that is why the block
    // below uses the challenge button and the content layer without testing them again.
    if (pet != nullptr && m_pChallengeButton != nullptr && m_pContentLayer != nullptr) {
        m_pPetAni = GameWidget_PetAni::createPet(pet->m_nId, pet->m_nLevel, 1, true);
    }
    if (m_pPetAni != nullptr) {
        m_pContentLayer->addChild(m_pPetAni, m_pChallengeButton->getLocalZOrder());
        m_pPetAni->ignoreAnchorPointForPosition(false);
        m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Vec2 at = m_pChallengeButton->getPosition();
        // A button at (300, 100) that is 200 wide puts the pet at (300 + 200 - 40, 115) = (460,
        // 115).
        m_pPetAni->setPosition(at.x + m_pChallengeButton->getContentSize().width - 40.0f, at.y + 15.0f);
        m_pPetAni->updatePetScale(0.75f);
        m_pPetAni->addTouchEvent([this](GameWidget_PetAni*) { onPetTap(); });
        if (eng::Sprite* label = eng::Sprite::createWithSpriteFrameName("btn_chongwukz1.png")) {
            label->setScale(0.75f);
            // Set from the pet's right edge: a pet 160 wide with a label 100 wide places it at 160
            // - 60 = 100, on the bottom line.
            label->setPosition(m_pPetAni->getContentSize().width - 0.6f * label->getContentSize().width, 0.0f);
            m_pPetAni->addChild(label, m_pPetAni->getLocalZOrder() + 1);
        }
    }
    return true;
}

void HideLevelEntranceBoxLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void HideLevelEntranceBoxLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void HideLevelEntranceBoxLayer::doEnterAni() { playEntrance(); }

float HideLevelEntranceBoxLayer::playEntrance() {
    const float enter = PopupView::playEntrance();
    // The bar is no part of the loaded layout, so it gets its own move in from the top, beside the
    // entrance of the content.
    GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, 0.0f, 0.0f, nullptr);
    return enter;
}

void HideLevelEntranceBoxLayer::fitContent(float width, float height) {
    fitBelowTopBar(m_pTopBar, width, height, true);
}

void HideLevelEntranceBoxLayer::doQuitEvent() {}

void HideLevelEntranceBoxLayer::onChallenge() {
    GuideScene::changeStepGuide();
    // The parameter is passed on in full, not just the level number, and the jump has no delay.
    Vesk_App::getInstance()->jumpView("GameView_Play", m_sParam, 0.0f);
}

void HideLevelEntranceBoxLayer::onBribe() {
    if (!m_bHasHiddenLevel) {
        return;
    }
    GameData* state = GameData::getInstance();
    // This call already makes the purchase, so everything below only reacts to its answer. A
    // reward kind such as 3 goes straight to the callback; a refusal is only logged. The guide
    // moves on after the attempt whatever the answer was.
    const int answer = state->buyHideLevel(m_nLevelId);
    GuideScene::changeStepGuide();
    if (answer == GameData::kHideLevelRefused) {
        ENG_LOG_WARN("hidden-level box: the bribe of level %d was refused (done already or not reached)", m_nLevelId);
        return;
    }
    if (answer == -1) {
        // -1 is also the answer of a paid bribe whose hidden level has no
        // reward to draw: the record tells the two apart.
        const CheckPoint* record = state->getCheckpointFromUserData(m_nLevelId);
        // Not done means that nothing was bought, and the silver shop opens over the same parent.
        // If the record says done, the bribe went through and -1 continues to the callback as "no
        // reward".
        if (record == nullptr || !record->m_bHideDone) {
            PurchaseViews::open(PurchaseViews::silverShop(), getParent(), getLocalZOrder());
            return;
        }
    }
    // Kept as the last step: nothing of the box is used after the callback, which receives the box
    // itself and may take it away.
    if (m_fnBribeCallback) {
        m_fnBribeCallback(this, answer);
    }
}

void HideLevelEntranceBoxLayer::onPetTap() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    // The choice is told which pet is current, or 0 when there is none.
    SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(pet != nullptr ? pet->m_nId : 0));
    if (dialog == nullptr || getParent() == nullptr) {
        return;
    }
    // One z-order above the box, so the choice covers it.
    getParent()->addChild(dialog, getLocalZOrder() + 1);
    // The choice is a sibling and may outlive the box.
    dialog->m_callback = [this, alive = getLifeToken()](eng::Ref* /*sender*/, int petId) {
        GameData* state = GameData::getInstance();
        // Done before asking whether the box still exists: the chosen pet is stored in the game
        // state either way, and only the figure depends on the box.
        state->setCurrentPet(petId);
        const PetData* current = state->getCurrentPetData();
        // The token has to be tested before m_pPetAni, because reading the member of a destroyed
        // box would be undefined behaviour.
        if (current != nullptr && !alive.expired() && m_pPetAni != nullptr) {
            m_pPetAni->updatePetAni(current->m_nId, current->m_nLevel, true);
            // The same scale as in buildContent, set again after the figure is changed to the new
            // pet.
            m_pPetAni->updatePetScale(0.75f);
        }
    };
}
