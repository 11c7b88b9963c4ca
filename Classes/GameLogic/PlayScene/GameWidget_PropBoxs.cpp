/*
 * Builds and lays out the row or column of booster buttons and turns a tap into a notification or
 * a purchase dialog. The model's list of ids and counts is rebuilt into child buttons, whose taps
 * come back to cb_chose() with the id in the button's tag. A later screen size change only moves
 * the existing buttons and rescales the bar. Player input is switched by a notification that is
 * listened to while the bar is in the scene.
 */
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"

#include <algorithm>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_PropButton.h"
#include "Guide/GuideScene.h"
#include "UI/I_Game_FinishHandler.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "core/LayerColor.h"

namespace {

// The gap of the first build, and that of the screen layout.
constexpr int kBuildGap = 60;
constexpr int kLayoutGap = 65;
// The part of the screen's height the landscape column may take.
constexpr float kLandscapeShare = 0.5f;

// Picks the buttons out of the bar's children in child order, so the layout needs no list of its
// own that a rebuild could leave stale.
std::vector<GameWidget_PropButton*> buttonsOf(const eng::Node* bar) {
    std::vector<GameWidget_PropButton*> buttons;
    for (eng::Node* child : bar->getChildren()) {
        if (auto* button = dynamic_cast<GameWidget_PropButton*>(child)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

}  // namespace

bool GameWidget_PropBoxs::init() {
    if (!eng::Menu::init()) {
        return false;
    }
    // Placed by its anchor point like any widget (a menu ignores it): the
    // landscape column hangs from its top, the portrait row stands on its
    // bottom-left corner as before.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void GameWidget_PropBoxs::onEnter() {
    eng::Menu::onEnter();
    Vesk_App::getInstance()->addNotifyListener(s_szPlayerOpEnable, this,
                                               vesk_notify_selector(GameWidget_PropBoxs::fun_game_player_op_enable));
}

void GameWidget_PropBoxs::onExit() {
    Vesk_App::getInstance()->removeNotifyListener(this);
    eng::Menu::onExit();
}

bool GameWidget_PropBoxs::setModel(GameModel_Chessboard* model) {
    if (model == nullptr) {
        return false;
    }
    m_pModel = model;
    changePropBoxStatus(model->getPropInfo());
    return true;
}

void GameWidget_PropBoxs::changePropBoxStatus(const std::vector<int>& list) {
    removeAllChildren();
    int cursor = kBuildGap;
    eng::Size last;
    int made = 0;
    const auto place = [this, &cursor](GameWidget_PropButton* button) {
        const eng::Size size = button->getContentSize();
        // The button's size must be known by now; it comes from the background that setPropID()
        // creates. With buttons 100 wide the first is centred at 110, the cursor moves from 60 to
        // 220, and the second is centred at 270, which leaves a gap of 60.
        button->setPosition(static_cast<float>(cursor) + size.width / 2, size.height / 2);
        cursor = static_cast<int>(static_cast<float>(cursor + kBuildGap) + size.width);
        addChild(button, 1);
    };
    const auto callback = [this](eng::Ref* item) { cb_chose(item); };
    // Testing i + 1 drops an unpaired last id and keeps an empty list from being read.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        GameWidget_PropButton* button = GameWidget_PropButton::create(callback);
        if (button == nullptr) {
            continue;
        }
        const int id = list[i];
        const int count = list[i + 1];
        button->setPropID(id);
        button->setCounts(count);
        std::string refusal;
        // With none held, the refusal text is passed on as a status payload, which statusChange()
        // reads as id and count split by "_".
        if (count < 1 && !GameData::getInstance()->canUseTool(id, refusal)) {
            button->statusChange(refusal);
        }
        button->setEnabled(true);
        place(button);
        last = button->getContentSize();
        ++made;
    }
    // Buttons that could not be created were not counted, so spares take their places too.
    for (; made < kMinButtons; ++made) {
        GameWidget_PropButton* spare = GameWidget_PropButton::create(callback);
        if (spare == nullptr) {
            break;
        }
        spare->setPropID(GameWidget_PropButton::kSpareId);
        spare->setEnabled(false);
        place(spare);
    }
    setContentSize(eng::Size(kBuildGap + 2 * last.width, last.height));
}

void GameWidget_PropBoxs::cb_chose(eng::Ref* item) {
    auto* button = dynamic_cast<GameWidget_PropButton*>(item);
    // The enabled test also refuses a callback that arrives after player input was switched off.
    // Tags of 0 or less mark buttons without a usable booster.
    if (!isEnabled() || button == nullptr || button->getTag() <= 0) {
        return;
    }
    button->showDisplayAni(GameWidget_PropButton::kDisplayRest);
    Vesk_App* app = Vesk_App::getInstance();
    // canUsingProp() also refreshes the button's count when it refuses, so the badge is up to date
    // before the dialog opens.
    if (!button->canUsingProp()) {
        app->postNotify(s_szPropChose, "-1", false);
        Abs_Vesk_UI_View* dialog = Vesk_Mgr_DynamicView::createView(
            s_szBuyToolsView, Vesk_Helper::string_joinInt({button->getTag(), kBuyKind}, ","));
        if (dialog == nullptr) {
            return;
        }
        if (auto* finishing = dynamic_cast<I_Game_FinishHandler*>(dialog)) {
            // Lets the dialog enable this button again through enableHit(), without waiting for
            // the tap lock to run out.
            finishing->setCallbackFunc(button, static_cast<eng::SEL_CallFuncN>(&GameWidget_PropButton::enableHit));
        }
        if (Vesk_GameLayer* root = app->getGameLayer()) {
            root->getContentLayer()->addChild(dialog);
        }
        return;
    }
    GuideScene::changeStepGuide();
    app->postNotify(s_szPropChose, std::to_string(button->getTag()), false);
}

void GameWidget_PropBoxs::fun_game_player_op_enable(const std::string& payload) {
    setEnabled(Vesk_Helper::string_atob(payload));
}

void GameWidget_PropBoxs::screenChangeSize(float width, float height) {
    const std::vector<GameWidget_PropButton*> buttons = buttonsOf(this);
    if (width >= height) {
        if (buttons.empty()) {
            setContentSize(eng::Size::ZERO);
            setScale(1.0f);
            return;
        }
        const int columnWidth = static_cast<int>(buttons.front()->getContentSize().width);
        int cursor = 0;
        // y grows upwards, so going backwards puts the first booster on top. Two buttons 100 high
        // are centred at 50 and 215, and the cursor ends at 330 because the gap above the top
        // button is counted.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            const float h = (*it)->getContentSize().height;
            (*it)->setPosition(static_cast<float>(columnWidth / 2), static_cast<float>(cursor) + h / 2);
            cursor += static_cast<int>(h + kLayoutGap);
        }
        setContentSize(eng::Size(static_cast<float>(columnWidth), static_cast<float>(cursor)));
        // The pet figure stands in the lower half of the same column: a
        // taller column is shrunk to the upper half, never grown.
        const float room = height * kLandscapeShare;
        // For that column of 330 on a screen 640 high the room is 320, so the scale is about 0.97.
        setScale(cursor > room ? room / static_cast<float>(cursor) : 1.0f);
        return;
    }
    // Undoes the shrinking a landscape layout may have left.
    setScale(1.0f);
    int rowHeight = 0;
    for (const GameWidget_PropButton* button : buttons) {
        rowHeight = std::max(rowHeight, static_cast<int>(button->getContentSize().height));
    }
    float cursor = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float w = buttons[i]->getContentSize().width;
        buttons[i]->setPosition(cursor + w / 2, static_cast<float>(rowHeight / 2));
        // No gap follows the last button: two buttons 100 wide give centres at 50 and 215 and a
        // row width of 265.
        cursor += w + (i + 1 < buttons.size() ? kLayoutGap : 0);
    }
    setContentSize(eng::Size(cursor, static_cast<float>(rowHeight)));
}
