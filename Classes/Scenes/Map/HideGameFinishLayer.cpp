/*
 * Shows how a hidden level ended and, after a battle, also books the outcome. The constructor does
 * the reading and booking, so victory and reward kind are fixed before the view is built;
 * buildContent then picks the texts and creates the item box for a win. The first onEnter of a won
 * result schedules revealReward, which hangs the reward and its count on that box. Both buttons
 * and the quit request end in doRemoveAction, which brings back the map's bar and music that the
 * entrance and onEnter had taken away.
 */
#include "Scenes/Map/HideGameFinishLayer.h"

#include <algorithm>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/LevelPoint.h"
#include "GameData/PetData.h"
#include "GameData/talkData.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Scenes/Map/EdgeShades.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Director.h"
#include "core/EaseElasticOut.h"
#include "core/MoveTo.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "core/Spawn.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// The result covers the map in black.
constexpr int kDimAlpha = 255;
constexpr float kWideHeightShare = 0.9f;

std::string language(const char* key) {
    return GameHelper::getLanguageString(HideGameFinishLayer::kLanguageSection, key, "");
}

// Tests the game's current level, not the level of this result. It is asked on the entrance and
// again on closing, so the bar's hide and show notices pair up only while the current level stays
// the same in between.
bool hidesTheBar() {
    return GameData::getInstance()->getCurrentCheckpointId() != HideGameFinishLayer::kLevelWithoutBar;
}

}  // namespace

// "hide_12_1" has three pieces and gives level 12, won, and a settlement; "buyHide_12_1_3" has
// four and gives level 12, won, reward kind 3, with no settlement. Other text leaves level -1,
// lost, kind -1. Because the first form changes the player's data, such a view must be made only
// once per battle.
HideGameFinishLayer::HideGameFinishLayer(const std::string& parameter)
    : PopupView(
          Rule(kLayoutFile).dim(kDimAlpha).tree(3).vertical().wideShare(kWideHeightShare, ShareSum::kShareFirst)) {
    std::vector<std::string> pieces;
    Vesk_Helper::string_split(parameter, pieces, "_");
    if (pieces.size() == 3 && pieces[0] == "hide") {
        m_nLevelId = Vesk_Helper::string_atoi(pieces[1], 0);
        m_bWon = Vesk_Helper::string_atob(pieces[2]);
        // Needs the level and the victory flag set above, and replaces the reward kind.
        settleBattle();
    } else if (pieces.size() == 4 && pieces[0] == "buyHide") {
        m_nLevelId = Vesk_Helper::string_atoi(pieces[1], 0);
        m_bWon = Vesk_Helper::string_atob(pieces[2]);
        m_nRewardKind = Vesk_Helper::string_atoi(pieces[3], 0);
    }
    // This report runs for every parameter form, also for a bribe; without a recognised form it is
    // a failure named "hide_-1".
    const std::string name = "hide_" + std::to_string(m_nLevelId);
    if (m_bWon) {
        talkData::getInstance()->onLevelCompleted(name);
    } else {
        talkData::getInstance()->onLevelFailed(name, "隐藏关卡-战斗失败");
    }
    // May stay null, when the start-up logic is absent or does not know the level; revealReward
    // checks for that.
    m_pLevelPoint = GameLogic::csp_instance != nullptr ? GameLogic::csp_instance->getLevelPoint(m_nLevelId) : nullptr;
}

void HideGameFinishLayer::settleBattle() {
    GameData* state = GameData::getInstance();
    const LevelPoint* point =
        GameLogic::csp_instance != nullptr ? GameLogic::csp_instance->getLevelPoint(m_nLevelId) : nullptr;
    // Both conditions are tested before cleanHideLevel touches anything, so a bad level leaves the
    // player's data as it was and the reward kind at -1.
    if (state->getCheckpointFromUserData(m_nLevelId) == nullptr || point == nullptr ||
        point->m_pHideLevelInfo == nullptr) {
        ENG_LOG_WARN("hidden-level result: level %d has no record or no hidden level; nothing is recorded", m_nLevelId);
        return;
    }
    m_nRewardKind = state->cleanHideLevel(m_nLevelId, m_bWon);
}

bool HideGameFinishLayer::init() {
    // Registered before the layout loads.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kItemBoxFile);
    return PopupView::init();
}

void HideGameFinishLayer::buildParts() {
    m_pBackground = eng::Sprite::create(kBackground);
    if (m_pBackground != nullptr) {
        // Added without position or scale; fitContent sets both, as it does for the shades, which
        // go one step higher at 2.
        addChild(m_pBackground, 1);
    }
    EdgeShades::create(this, 2, m_pShades);
}

bool HideGameFinishLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("ContinueLabel"), language("continue_button"),
                        TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("Text"), language(m_bWon ? "tips_win" : "tips_lose"),
                        TEXT_TYEP_NORMAL);
    // Looked up as optional, since a layout may do without this picture; it shows only after a
    // loss.
    if (auto* boss = layout.findOptional<eng::ui::ImageView>("FailedBossImage")) {
        boss->setVisible(!m_bWon);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doRemoveAction(); });
    TapHandler::attach(layout.find<eng::ui::Button>("ContinueButton"), [this] { doRemoveAction(); });
    if (m_bWon) {
        auto* show = layout.find<eng::ui::Layout>("ShowLayer");
        m_pItemBox = eng::Armature::create(kItemBox);
        if (show != nullptr && m_pItemBox != nullptr) {
            const eng::Size& box = show->getContentSize();
            m_pItemBox->setPosition(box.width / 2.0f, box.height / 2.0f);
            show->addChild(m_pItemBox, 1);
            m_pItemBox->getAnimation()->play("ItemBox_2_0");
        } else {
            // A non-null m_pItemBox means a box that hangs in the layout. revealReward depends on
            // this, because it adds its children to the box and gives up when the pointer is null.
            m_pItemBox = nullptr;
        }
    }
    return true;
}

float HideGameFinishLayer::playEntrance() {
    const float enter = PopupView::playEntrance();
    if (hidesTheBar()) {
        Vesk_App::getInstance()->postNotify("notify_map_bar_hide", "", true);
    }
    return enter;
}

int HideGameFinishLayer::amountOfKind(const LevelPoint* point, int kind) {
    if (point == nullptr || point->m_pHideLevelInfo == nullptr) {
        return 0;
    }
    const std::vector<int32_t>& rewards = point->m_pHideLevelInfo->m_vRewards;
    int amount = 0;
    // The list is read as kind, amount, kind, amount. With {1, 100, 3, 2, 1, 250}, kind 1 gives
    // 250 since a later pair overwrites an earlier one, kind 3 gives 2 and kind 5 gives 0. The i +
    // 1 test skips an unpaired last value.
    for (size_t i = 0; i + 1 < rewards.size(); i += 2) {
        if (rewards[i] == kind) {
            amount = rewards[i + 1];
        }
    }
    return amount;
}

// Kinds 1 and 2 share one coin armature and differ in the movement played. Kinds 3 to 6 index the
// frame table by kind - 3, so kind 5 takes entry 2, "zd_mofabang.png"; the order of the table is
// therefore bound to the kind numbers. Other kinds, -1 among them, give null, and the range test
// also keeps the index inside the table.
eng::Node* HideGameFinishLayer::createRewardItem(int kind) {
    static const char* const kFrames[] = {"icon_hbdg1.png", "zd_chuizi.png", "zd_mofabang.png", "icon_hbdg2.png"};
    if (kind == 1 || kind == 2) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kCoinFile);
        eng::Armature* coin = eng::Armature::create(kCoinArmature);
        if (coin != nullptr) {
            coin->getAnimation()->play(kind == 1 ? "1_0_1" : "1_0_2");
        }
        return coin;
    }
    if (kind >= 3 && kind <= 6) {
        return eng::Sprite::createWithSpriteFrameName(kFrames[kind - 3]);
    }
    return nullptr;
}

void HideGameFinishLayer::revealReward() {
    if (m_pLevelPoint == nullptr || m_pLevelPoint->m_nHideKind <= 0 || m_pLevelPoint->m_pHideLevelInfo == nullptr ||
        m_pLevelPoint->m_pHideLevelInfo->m_vRewards.empty() || m_pItemBox == nullptr) {
        return;
    }
    const int amount = amountOfKind(m_pLevelPoint, m_nRewardKind);
    // Measured in the box's own coordinates: a box 200 high puts the target at (0, 80) and the
    // count at (50, 80). The count is anchored at its left edge, so longer numbers grow away from
    // the item.
    const eng::Vec2 target(0.0f, m_pItemBox->getContentSize().height / 2.0f - 20.0f);
    m_pRewardItem = createRewardItem(m_nRewardKind);
    m_pCountLabel = eng::ui::TextBMFont::create("×" + std::to_string(amount), "super-30_1.fnt");
    m_pCountLabel->ignoreAnchorPointForPosition(false);
    m_pCountLabel->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    m_pCountLabel->setPosition(eng::Vec2(target.x + 50.0f, target.y));
    m_pCountLabel->setScale(1.1f);
    m_pCountLabel->setVisible(false);
    m_pItemBox->addChild(m_pCountLabel, 3);
    // The count appears 0.25 s into the reveal and the sound follows at 0.25 + 0.65 = 0.9 s. This
    // is started before the item is checked, so a kind without a picture still shows its count.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.25f), eng::CallFuncN::create([this](eng::Node*) { m_pCountLabel->setVisible(true); }),
        eng::DelayTime::create(0.65f),
        eng::CallFuncN::create([](eng::Node*) { Vesk_App::getInstance()->effect_play("fx_7", false); }), nullptr));
    if (m_pRewardItem == nullptr) {
        return;
    }
    m_pItemBox->addChild(m_pRewardItem, 3);
    // The item starts invisibly small just below and right of its goal, then grows to 1.1 and
    // moves to the target together over 2 s, both with an elastic overshoot.
    m_pRewardItem->setScale(0.0f);
    m_pRewardItem->setPosition(target.x + 25.0f, -10.0f);
    m_pRewardItem->runAction(eng::Spawn::create(eng::EaseElasticOut::create(eng::ScaleTo::create(2.0f, 1.1f)),
                                                eng::EaseElasticOut::create(eng::MoveTo::create(2.0f, target)),
                                                nullptr));
}

void HideGameFinishLayer::doRemoveAction() {
    closeAnimated(
        [this] {
            Vesk_App* app = Vesk_App::getInstance();
            app->postNotify("notify_hide_level_finish", "", true);
            if (hidesTheBar()) {
                app->postNotify("notify_map_bar_show", "", true);
            }
        },
        [] {
            // The view may be gone by now: only the application is used.
            Vesk_App* app = Vesk_App::getInstance();
            app->sound_play("bg_1", -1);
            // Ends the pause that onEnter put on the music.
            app->sound_resume();
        });
}

void HideGameFinishLayer::doQuitEvent() { doRemoveAction(); }

void HideGameFinishLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    // The reveal is timed from the first showing (the opener adds the view
    // in the frame it is built): a pending action would keep a view made
    // by name and dropped unshown alive.
    if (m_bWon && !m_bTimelineStarted) {
        m_bTimelineStarted = true;
        runAction(eng::Sequence::create(eng::DelayTime::create(kRevealDelay),
                                        eng::CallFuncN::create([this](eng::Node*) { revealReward(); }), nullptr));
    }
    Vesk_App::getInstance()->sound_pause();
    showPetSuggestion(this);
}

void HideGameFinishLayer::showPetSuggestion(eng::Node* parent) {
    GameData* state = GameData::getInstance();
    const int up = state->showPetUpPushBox();
    const int buy = state->showPetBuyPushBox();
    // Levelling up goes before buying: with 3 to level up and 7 to buy, pet 3 is shown with the
    // level-up text. Two zeros mean no toast.
    const int pet = up != 0 ? up : buy;
    if (pet == 0) {
        return;
    }
    // A pet to buy is not owned: it shows at level 1.
    const PetData* owned = state->getPetData(pet);
    GameWidget_PetAni* figure = GameWidget_PetAni::createPet(pet, owned != nullptr ? owned->m_nLevel : 1, 1, true);
    GameHelper::showPushTips(
        figure, GameHelper::getLanguageString("recommend_box", up != 0 ? "pet_up_recommend" : "pet_buy_recommend", ""),
        parent, true, nullptr, 64);
    if (up != 0) {
        state->setIsShowPetUpPushBox();
    }
    if (buy != 0) {
        state->setIsShowPetBuyPushBox();
    }
}

void HideGameFinishLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    eng::Director::getInstance()->getTextureCache()->removeTextureForKey(kBackground);
    // Counterpart of the registration in init.
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kItemBoxFile);
}

void HideGameFinishLayer::fitContent(float width, float height) {
    PopupView::fitContent(width, height);
    if (m_pBackground != nullptr) {
        m_pBackground->setPosition(width / 2.0f, height / 2.0f);
        const eng::Size& picture = m_pBackground->getContentSize();
        if (picture.width > 0.0f && picture.height > 0.0f) {
            // The larger ratio makes the picture cover the screen without gaps: 500 x 200 on a
            // 1000 x 800 screen gives max(2, 4) = 4, and the extra width hangs over the sides. The
            // size test above prevents a division by zero.
            m_pBackground->setScale(std::max(width / picture.width, height / picture.height));
        }
    }
    EdgeShades::place(m_pShades, width, height, 3.0f);
}
