// GameView_Play: the HUD's set-up (the top bar, the pause strip with its
// button, the booster bar and the pet figure), the pet tap and the pause
// button's action.

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideScene.h"
#include "UI/TapHandler.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"

namespace {

// Amount given to addPetSp at set-up for a pet whose record has m_bTalent1 set.
constexpr float kFullEnergy = 99999.0f;
// The in-level figure with its energy bar.
constexpr int kPetStyleInLevel = 3;

bool guideRunning() { return GameData::getInstance()->m_bGuideRunning; }

}  // namespace

void GameView_Play::widget_menu_init() {}

// The top bar and the pause strip are built independently: without a top bar the strip is still
// made, but without the strip layout the method ends before the pause button is created.
void GameView_Play::widget_bar_init() {
    const eng::Size screen = getContentSize();
    m_pTopBox = GameWidget_TopBox::create();
    if (m_pTopBox != nullptr) {
        // The reported point is ignored; the call serves only as a signal to run
        // updateItemPointForChessboard, as the pet's mouth point does in widget_petBoxs_init.
        m_pTopBox->m_fnPointChanged = [this](const eng::Vec2& /*point*/) { updateItemPointForChessboard(); };
        m_pTopBox->setPosition(eng::Vec2(screen.width / 2, screen.height));
        m_pContentNode->addChild(m_pTopBox, kZTopBar);
    }

    m_pBarLayout = eng::ui::Layout::create();
    if (m_pBarLayout == nullptr) {
        return;
    }
    m_pBarLayout->setLayoutType(eng::ui::LayoutType::RELATIVE);
    m_pBarLayout->setBackGroundColorType(eng::ui::BackGroundColorType::SOLID);
    // Zero opacity keeps the solid background invisible, so only the button shows on the strip.
    m_pBarLayout->setBackGroundColorOpacity(0);
    m_pBarLayout->setContentSize(eng::Size(screen.width, kPauseStripHeight));
    m_pBarLayout->setPosition(eng::Vec2(0.0f, screen.height - kPauseStripHeight));
    m_pContentNode->addChild(m_pBarLayout, kZPauseStrip);

    m_pPauseButton = eng::ui::Button::create(kPauseNormal, kPausePressed, "", eng::ui::TextureResType::PLIST);
    if (m_pPauseButton == nullptr) {
        return;
    }
    // The strip uses the RELATIVE layout type, so the button's place comes from this parameter
    // (right edge, vertically centred) and not from a setPosition call.
    auto* right = eng::ui::RelativeLayoutParameter::create();
    right->setAlign(eng::ui::RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL);
    right->setMargin(eng::ui::Margin(0.0f, 0.0f, 0.0f, 0.0f));
    m_pPauseButton->setLayoutParameter(right);
    m_pBarLayout->addChild(m_pPauseButton);
    eng::ui::Button* button = m_pPauseButton;
    TapHandler::attach(button, [this, button]() { cb_menu_setting(button); });
}

void GameView_Play::widget_propBoxs_init() {
    m_pPropBoxs = GameWidget_PropBoxs::create();
    if (m_pPropBoxs == nullptr) {
        return;
    }
    m_pPropBoxs->setModel(GameModel_Chessboard::csp_instance);
    m_pContentNode->addChild(m_pPropBoxs, kZPropBoxs);
    m_pPropBoxs->setPosition(eng::Vec2(0.0f, 0.0f));
}

// Fills the pet slots from the current pet alone, so ids holds at most one entry and only slot 0
// can be filled. With no current pet, or an id of 0 or less, the loop body never runs and
// m_nPetCount stays 0.
void GameView_Play::widget_petBoxs_init() {
    m_nPetCount = 0;
    std::vector<int> ids;
    if (const PetData* current = GameData::getInstance()->getCurrentPetData()) {
        ids.push_back(current->m_nId);
    }
    for (size_t i = 0; i < m_pPetAni.size() && i < ids.size() && ids[i] > 0; ++i) {
        const PetData* record = GameData::getInstance()->getPetData(ids[i]);
        // A pet without a record is still shown, at level 1 and without the starting energy below.
        const int level = record != nullptr ? record->m_nLevel : 1;
        GameWidget_PetAni* pet = GameWidget_PetAni::createPet(ids[i], level, kPetStyleInLevel, true);
        if (pet == nullptr) {
            // A figure that cannot be made leaves its slot untouched and is not counted in
            // m_nPetCount.
            continue;
        }
        pet->m_fnMouthPoint = [this](const eng::Vec2& /*point*/) { updateItemPointForChessboard(); };
        const int slot = static_cast<int>(i);
        pet->addTouchEvent([this, slot](GameWidget_PetAni* touched) { onPetTouched(touched, slot); });
        m_pPetAni[i] = pet;
        pet->hidePetAndProgressBar(true, true);
        m_pContentNode->addChild(pet, kZPet);
        if (record != nullptr && record->m_bTalent1) {
            pet->addPetSp(kFullEnergy);
        }
        ++m_nPetCount;
    }
}

// Any running guide is hidden first, even when the tap is then refused because there is no board,
// no pet or it is not the player's turn to operate.
void GameView_Play::onPetTouched(GameWidget_PetAni* pet, int slot) {
    GuideScene::hideGuideScene();
    if (m_pChessboard == nullptr || !m_pChessboard->isPlayerOperatingMode() || pet == nullptr) {
        return;
    }
    GameWidget_Chessboard* board = m_pChessboard;
    // The skill reaches the board through the callback, which takes the pet's id and level when it
    // runs, not at the tap. The board is locked only if usePetSkill accepts, so a refused tap
    // leaves the player in control.
    const bool accepted =
        pet->usePetSkill([board, pet, slot]() { board->petUsingSkills(pet->getPetId(), pet->getPetLevel(), slot); });
    if (accepted) {
        board->setGameOperatingMode(false);
    }
}

// Does nothing while a guide is running; otherwise the pause view is added on this view itself,
// not on m_pContentNode, under kPauseTag.
void GameView_Play::cb_menu_setting(eng::Ref* /*sender*/) {
    if (guideRunning()) {
        return;
    }
    Abs_Vesk_UI_View* pause = Vesk_Mgr_DynamicView::createView(kPauseView, "");
    if (pause != nullptr) {
        addChild(pause, kZPause, kPauseTag);
    }
}

void GameView_Play::cb_menu_debug(eng::Ref* /*sender*/) {}

void GameView_Play::cb_menu_cheatWin(eng::Ref* /*sender*/) {
    if (m_pChessboardModel == nullptr) {
        return;
    }
    // The model is put into its won state before the notification goes out, so listeners find the
    // model already changed.
    m_pChessboardModel->cheat_win(nullptr);
    Vesk_App::getInstance()->postNotify("notify_chessboard_end_play_win", "", true);
}
