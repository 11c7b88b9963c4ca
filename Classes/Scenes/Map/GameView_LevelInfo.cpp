/*
 * Builds the dialog that introduces a level, with its stars, goal, pet and play button next to a
 * friends panel, and leads on to play or back to the map. The constructor settles the level and
 * where the dialog was opened from; init builds the parts, lays them out through changeSize and
 * then starts the entrance. The star and guide timeline waits for the first onEnter. m_bClosing is
 * set by the first successful play or close and blocks further play, close and pet taps.
 * m_bFromMap decides what both ways out do.
 */
#include "Scenes/Map/GameView_LevelInfo.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Guide/GuideScene.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/Layer.h"
#include "core/Sequence.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

// The hooks live in a function's static, so they exist from the first call on, even one made while
// other globals are still being set up.
GameView_LevelInfo::FriendsPanel& friendsPanel() {
    static GameView_LevelInfo::FriendsPanel panel;
    return panel;
}

// The longest start of `text` of at most `bytes` bytes that ends at a
// character boundary.
std::string cutUtf8(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    size_t end = bytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut steps back until it stands on a
    // first byte. With "ab" plus a three-byte character and a limit of 4, end goes 4, 3, 2 and
    // "ab" is returned. Reading text[end] is in range, as the text is longer than the limit here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::string language(const char* key) {
    return GameHelper::getLanguageString(GameView_LevelInfo::kLanguageSection, key, "");
}

}  // namespace

// The make hook counts for dialogs built afterwards, while resetPos is looked up at each
// changeSize and so also reaches dialogs already open.
void GameView_LevelInfo::setFriendsPanel(FriendsPanel panel) { friendsPanel() = std::move(panel); }

GameView_LevelInfo::GameView_LevelInfo(const std::string& parameter) {
    GameData* state = GameData::getInstance();
    if (parameter.empty()) {
        m_nLevel = state->getCurrentCheckpointId();
        m_nBossId = 0;
        m_bFromMap = true;
    } else {
        std::vector<std::string> pieces;
        Vesk_Helper::string_split(parameter, pieces, ",");
        const int number = Vesk_Helper::string_atoi(pieces.empty() ? std::string() : pieces[0], 0);
        // The sign tells where the dialog was opened from and the absolute value is the level:
        // "12" is level 12 from the map, "-12" is level 12 after a play. Pieces behind the first
        // comma are not used.
        m_bFromMap = number > 0;
        m_nLevel = std::abs(number);
        const BossConfigData* boss = ConfigData::getInstance()->getBossByLevel(m_nLevel);
        // 0 means no boss; initRequired shows the ordinary goal for ids below 1.
        m_nBossId = boss != nullptr ? boss->m_nId : 0;
    }
    // May be null for a level without stored data; initStars then counts zero stars.
    m_pCheckPoint = state->getCheckpointFromUserData(m_nLevel);
    if (m_pCheckPoint == nullptr) {
        ENG_LOG("-----------获取数据失败");
    }
}

GameView_LevelInfo::~GameView_LevelInfo() {
    PopupFrame::dropContent(m_pContentLayer);
    PopupFrame::dropContent(m_pFriendsPanel);
}

bool GameView_LevelInfo::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    m_pShader = Shader::create(eng::Color4B(0, 0, 0, 130));
    addChild(m_pShader);
    const FriendsPanel& maker = friendsPanel();
    // Both the hook and its result may be missing. An empty layer then takes the panel's place, so
    // the layout and edge animations have a node to work on.
    m_pFriendsPanel = maker.make ? maker.make(m_nLevel) : nullptr;
    if (m_pFriendsPanel == nullptr) {
        m_pFriendsPanel = eng::Layer::create();
    }
    // Above the content, which is added at 1.
    addChild(m_pFriendsPanel, 2);

    ViewLayout layout(kLayoutFile);
    if (eng::ui::Widget* root = layout.getRoot()) {
        addChild(root, 1);
        m_pContentLayer = PopupFrame::findContent(layout);
        PopupFrame::setText(layout.find<eng::ui::Text>("Level"),
                            cutUtf8(IntTemplate::fill(language("title_1"), m_nLevel), kTitleBytes),
                            TEXT_TYEP_BOLD_LANGUAGE);
        PopupFrame::setText(layout.find<eng::ui::Text>("Play"), language("play_button"), TEXT_TYEP_WHITE_SHADOW);
        const float scales[3] = {0.85f, 0.9f, 0.85f};
        eng::Node* places[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < 3; ++i) {
            if (auto* place = layout.find<eng::ui::Layout>("star_" + std::to_string(i + 1))) {
                place->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                place->ignoreAnchorPointForPosition(false);
                place->setScale(scales[i]);
                places[i] = place;
            }
        }
        // The star animation's data has to be registered before initStars creates armatures from
        // it.
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
        initStars(places);
        // Lends the local layout to initRequired. The pointer is cleared right after the call
        // because the layout ends with this block; initRequired returns early when it finds null.
        m_pBuildLayout = &layout;
        initRequired();
        m_pBuildLayout = nullptr;
        TapHandler::attach(layout.find<eng::ui::Button>("btnClose"), [this] { onClose(orientationEdge()); });
        m_pPlayButton = layout.find<eng::ui::Button>("btnPlay");
        TapHandler::attach(m_pPlayButton, [this] { onPlay(); });
        initPetEntrance();
        const eng::Size size = getContentSize();
        // Must come before the entrance animations: changeSize stops the actions of both panels,
        // so a later call here would cut the entrance short.
        changeSize(size.width, size.height, size.width < size.height, 1.0f);
        Vesk_App::getInstance()->postNotify("notify_map_bar_hide", "", true);
        // The returned time is how long startTimeline waits before the guides; a negative one
        // means no guides are started.
        m_fGuideDelay = GameHelper::doEnterAnimation(false, m_pContentLayer, this);
        GameHelper::doEdgeMoveInAnimation(orientationEdge(), m_pFriendsPanel, this, 0.0f, 0.0f, nullptr);
    }
    return true;
}

// Puts a star into each earned place and remembers it for the timeline. With two stars, places 0
// and 1 are filled and the third entry of m_pStarFx is left alone.
void GameView_LevelInfo::initStars(eng::Node* const places[3]) {
    static const struct {
        eng::Vec2 position;
        float rotation;
        float scale;
    } kPlaces[3] = {{{61.0f, 62.0f}, -20.0f, 0.9f}, {{70.0f, 65.0f}, 0.0f, 1.0f}, {{55.0f, 62.0f}, 20.0f, 0.9f}};
    const int stars = m_pCheckPoint != nullptr ? m_pCheckPoint->m_nStars : 0;
    for (int i = 0; i < 3; ++i) {
        eng::Node* place = places[i];
        if (place == nullptr || stars < i + 1) {
            continue;
        }
        // Without its animation (logged by the engine) the place stays empty.
        eng::Armature* star = eng::Armature::create(kStarArmature);
        if (star == nullptr) {
            continue;
        }
        star->setPosition(kPlaces[i].position);
        star->setRotation(kPlaces[i].rotation);
        star->setScale(kPlaces[i].scale);
        place->addChild(star);
        // Play followed by stop selects the movement without letting it run; startTimeline plays
        // it when the star's turn comes.
        star->getAnimation()->play(kStarMovement);
        star->getAnimation()->stop();
        m_pStarFx[i] = star;
    }
}

// Queues the three stars one after another in a single sequence, so the delays add up: the third
// star plays after three times kStarDelay, even when only it or none is there. The guides run on
// their own action beside it.
void GameView_LevelInfo::startTimeline() {
    // Each place keeps its delay, with or without a star.
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(eng::DelayTime::create(kStarDelay));
        steps.push_back(eng::CallFuncN::create([this, i](eng::Node*) {
            // An empty place holds null, which the cast passes on as null, so its step does
            // nothing.
            if (auto* star = dynamic_cast<eng::Armature*>(m_pStarFx[i])) {
                star->getAnimation()->play(kStarMovement);
            }
        }));
    }
    runAction(eng::Sequence::create(steps));
    if (m_fGuideDelay >= 0.0f) {
        runAction(eng::Sequence::create(eng::DelayTime::create(m_fGuideDelay),
                                        eng::CallFuncN::create([this](eng::Node*) { startGuides(); }), nullptr));
    }
}

// Places count from 1, the array from 0: place 3 reads entry 2. Null also comes back for a number
// out of range and for a star not earned.
eng::Node* GameView_LevelInfo::getStarEffect(int place) const {
    return place >= 1 && place <= 3 ? m_pStarFx[place - 1] : nullptr;
}

// Fills the goal area in one of three forms: target score, item to collect, or boss picture. Needs
// the content layer and the layout lent by init, so it cannot be called again later to refresh the
// goal.
void GameView_LevelInfo::initRequired() {
    GameModel_GoalInfo goal;
    GameModel_Chessboard::getCheckInfo(m_nLevel, goal);
    if (m_pContentLayer == nullptr || m_pBuildLayout == nullptr) {
        return;
    }
    const ViewLayout& layout = *m_pBuildLayout;
    auto* heading = layout.find<eng::ui::Text>("ContentLayer/txtRequired");
    PopupFrame::setText(heading, language("title_2"), TEXT_TYEP_NORMAL);
    auto* items = layout.find<eng::ui::Layout>("ContentLayer/CollectItemsLevelLayer");
    auto* score = layout.find<eng::ui::Layout>("ContentLayer/ScoreLevelLayer");
    auto* collect = layout.find<eng::ui::Text>("CollectItemsLevelLayer/CollectCake");
    auto* scoreLabel = layout.find<eng::ui::Text>("ScoreLevelLayer/Score");
    auto* scoreNum = layout.find<eng::ui::TextBMFont>("ScoreLevelLayer/ScoreNum");
    const bool itemGoal = goal.m_nKind != GOAL_SCORE;
    if (collect != nullptr) {
        // Just the first item goal is named, and its icon below is made from the same entry, so
        // text and picture agree.
        if (itemGoal && !goal.m_vItemGoals.empty()) {
            collect->setString(GameHelper::getCollectInfoString(goal.m_vItemGoals.front().m_nType));
        }
        PopupFrame::styleText(collect, TEXT_TYEP_NORMAL);
    }
    PopupFrame::setText(scoreLabel, language("tips_1"), TEXT_TYEP_NORMAL);

    auto show = [](eng::Node* node, bool visible) {
        if (node != nullptr) {
            node->setVisible(visible);
        }
    };
    if (m_nBossId < 1) {
        show(heading, true);
        if (!itemGoal) {
            show(items, false);
            show(score, true);
            if (scoreNum != nullptr) {
                // Set before the row is arranged, since the number's width depends on its digits.
                scoreNum->setString(std::to_string(goal.m_nTargetScore));
            }
            if (score != nullptr) {
                GameHelper::resetNodePositionCenter(score, scoreLabel, scoreNum, 20.0f, NODE_TYEP_EDGES);
            }
        } else {
            show(items, true);
            show(score, false);
            eng::Node* icon =
                goal.m_vItemGoals.empty() ? nullptr : GameWidget_GoalPiece::createPieceIcon(goal.m_vItemGoals.front());
            if (icon != nullptr && items != nullptr) {
                const eng::Size& box = items->getContentSize();
                icon->setPosition(box.width / 2.0f - 150.0f, box.height / 2.0f);
                items->addChild(icon, 1);
                GameHelper::resetNodePositionCenter(items, icon, collect, 20.0f, NODE_TYEP_CENTRE_LEFT);
            }
        }
        return;
    }
    // A boss level hides the heading and both goal rows, and a single picture 45 points below the
    // panel's centre stands in for them.
    show(heading, false);
    show(items, false);
    show(score, false);
    if (eng::Sprite* boss = eng::Sprite::createWithSpriteFrameName(kBossFrame)) {
        const eng::Size& box = m_pContentLayer->getContentSize();
        boss->setScale(0.9f);
        boss->setPosition(box.width / 2.0f, box.height / 2.0f - 45.0f);
        m_pContentLayer->addChild(boss, 1);
    }
}

void GameView_LevelInfo::initPetEntrance() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    // Without a current pet m_pPetAni stays null, and the methods that use it later check for
    // that.
    if (pet == nullptr || m_pContentLayer == nullptr || m_pPlayButton == nullptr) {
        return;
    }
    m_pPetAni = GameWidget_PetAni::createPet(pet->m_nId, pet->m_nLevel, 1, true);
    if (m_pPetAni == nullptr) {
        return;
    }
    m_pPetAni->updatePetScale(0.7f);
    m_pPetAni->ignoreAnchorPointForPosition(false);
    m_pPetAni->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Vec2 play = m_pPlayButton->getPosition();
    // Placed relative to the play button, in whose parent's coordinates the numbers are meant: a
    // 200 wide button at x 300 puts the pet at 455, 25 points higher than the button.
    m_pPetAni->setPosition(play.x + m_pPlayButton->getContentSize().width - 45.0f, play.y + 25.0f);
    m_pPetAni->addTouchEvent([this](GameWidget_PetAni*) { onPetTap(); });
    m_pContentLayer->addChild(m_pPetAni, 1);
    m_pPetLabel = eng::Sprite::createWithSpriteFrameName(kPetLabelFrame);
    if (m_pPetLabel != nullptr) {
        m_pPetLabel->setScale(0.75f);
        // Derived from the pet's position and size, so the label has to be placed after the pet.
        m_pPetLabel->setPosition(m_pPetAni->getPositionX() + 40.0f,
                                 m_pPetAni->getPositionY() - m_pPetAni->getContentSize().height / 2.0f);
        // One step above the pet, so that the pet doesn't cover its label.
        m_pContentLayer->addChild(m_pPetLabel, m_pPetAni->getLocalZOrder() + 1);
    }
}

void GameView_LevelInfo::startGuides() {
    GuideScene::showGuideScene(this, 2, GuideObjEnum_LevelInfo);
    GuideScene::showGuideScene(this, 17, GuideObjEnum_LevelInfo);
}

void GameView_LevelInfo::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    // The dialog's own timeline starts when it first shows: pending actions
    // would keep a dialog made and dropped unshown alive. Openers add it
    // in the frame it is built.
    if (!m_bTimelineStarted) {
        // onEnter runs again if the dialog is taken out of the tree and added back; the flag keeps
        // the stars and guides from starting a second time.
        m_bTimelineStarted = true;
        startTimeline();
    }
}

void GameView_LevelInfo::onExit() { Abs_Vesk_UI_View::onExit(); }

// The edge the friends panel slides over: bottom in portrait, right otherwise. It has to match the
// side on which changeSize places the panel.
int GameView_LevelInfo::orientationEdge() const {
    const eng::Size& size = getContentSize();
    return size.width < size.height ? EDGE_TYEP_BOTTOM : EDGE_TYEP_RIGHT;
}

void GameView_LevelInfo::onPlay() {
    if (m_bClosing) {
        return;
    }
    // The guide moves on before the lives are checked, so a tap that ends in the purchase view
    // counts as its step too.
    GuideScene::changeStepGuide();
    if (GameData::getInstance()->getCurrentLife() < 1) {
        // With no life left the purchase view opens next to the dialog, and m_bClosing stays unset
        // so that Play works again afterwards.
        PurchaseViews::open({PurchaseViews::kBuyLifes, "0"}, getParent(), getLocalZOrder());
        return;
    }
    m_bClosing = true;
    if (m_pPlayButton != nullptr) {
        m_pPlayButton->setEnabled(false);
    }
    const std::string level = std::to_string(m_nLevel);
    if (m_bFromMap) {
        Vesk_App::getInstance()->jumpView("GameView_Play", level, 0.0f);
        return;
    }
    // The level is sent without its sign: a dialog opened with "-12" posts "12".
    Vesk_App::getInstance()->postNotify("notify_chessboard_end_play_continue", level, false);
    // Can release the dialog, so no member may be touched after it.
    removeFromParent();
}

// Slides the friends panel out over the given edge while the content plays its own exit.
// closeAction hangs on the content's animation, so the panel's slide carries no callback.
void GameView_LevelInfo::onClose(int edge) {
    if (m_bClosing) {
        return;
    }
    m_bClosing = true;
    GameHelper::doEdgeMoveOutAnimation(edge, m_pFriendsPanel, this, 0.0f, nullptr);
    eng::CallFuncN* close = eng::CallFuncN::create([this](eng::Node*) { closeAction(); });
    if (m_pContentLayer == nullptr) {
        // With no content there is no animation to wait for, so the dialog runs the close action
        // itself.
        runAction(close);
        return;
    }
    GameHelper::doRemoveAnimation(false, m_pContentLayer, this, nullptr, close);
}

// From the map the dialog lies over a living scene: it brings back the bar that init hid and
// removes itself. Otherwise there is no map underneath and the whole view is changed.
void GameView_LevelInfo::closeAction() {
    if (m_bFromMap) {
        Vesk_App::getInstance()->postNotify("notify_map_bar_show", "", true);
        removeFromParent();
        return;
    }
    Vesk_App::getInstance()->jumpView("MapScene", "", 0.0f);
}

void GameView_LevelInfo::onKeyBack() {
    // The back key is ignored while a guide runs; doQuitEvent below has no such check and closes
    // regardless.
    if (GameData::getInstance()->m_bGuideRunning) {
        return;
    }
    onClose(EDGE_TYEP_BOTTOM);
}

void GameView_LevelInfo::doQuitEvent() { onClose(EDGE_TYEP_BOTTOM); }

void GameView_LevelInfo::onPetTap() {
    if (m_bClosing) {
        return;
    }
    Vesk_App::getInstance()->effect_play_click();
    GuideScene::changeStepGuide();
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    // Passes the id of the pet now in use, or "0" when there is none.
    SelectPetLayer* dialog = SelectPetLayer::createMe(std::to_string(pet != nullptr ? pet->m_nId : 0));
    if (dialog == nullptr || getParent() == nullptr) {
        return;
    }
    getParent()->addChild(dialog, getLocalZOrder());
    // The choice is a sibling and may outlive this dialog.
    dialog->m_callback = [this, alive = getLifeToken()](eng::Ref* /*sender*/, int petId) {
        // The token is tested before anything of this dialog is used. If the dialog is gone, the
        // choice is still stored and only the picture update falls away.
        if (!alive.expired()) {
            onPetChosen(petId);
        } else {
            GameData::getInstance()->setCurrentPet(petId);
        }
    };
}

void GameView_LevelInfo::onPetChosen(int petId) {
    GuideScene::showGuideScene(this, 19, GuideObjEnum_LevelInfo);
    GameData* state = GameData::getInstance();
    // Stored first, because the pet read back on the next line must already be the new one.
    state->setCurrentPet(petId);
    const PetData* pet = state->getCurrentPetData();
    if (pet != nullptr && m_pPetAni != nullptr) {
        // Changes the existing node in place, so its position, touch handler and label stay as
        // initPetEntrance set them.
        m_pPetAni->updatePetAni(pet->m_nId, pet->m_nLevel, true);
    }
}

// Gives a guide the world rectangle of the part it points at. An unknown name or a part that was
// not built gives an empty rectangle.
eng::Rect GameView_LevelInfo::getGuideRect(const std::string& name) {
    if (name == "levelinfo_play" && m_pPlayButton != nullptr) {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pPlayButton);
    }
    if (name == "levelinfo_pet" && m_pPetAni != nullptr) {
        return Vesk_UI_Helper::getNodeToWorldBox(m_pPetAni);
    }
    return eng::Rect();
}

void GameView_LevelInfo::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // A closing dialog keeps its remove animation: it carries the close
    // action.
    if (m_pContentLayer != nullptr && !m_bClosing) {
        // A movement begun for the old size would go on and overwrite the positions set below.
        m_pContentLayer->stopAllActions();
    }
    if (m_pFriendsPanel != nullptr && !m_bClosing) {
        m_pFriendsPanel->stopAllActions();
    }
    if (m_pShader != nullptr) {
        m_pShader->setContentSize(getContentSize());
        m_pShader->setPosition(width / 2.0f, height / 2.0f);
    }
    const float screen = height;
    if (width < height) {
        if (m_pContentLayer != nullptr) {
            m_pContentLayer->setPosition(width / 2.0f, height / 2.0f + 100.0f);
            m_pContentLayer->setScale(1.0f);
        }
        if (m_pFriendsPanel != nullptr) {
            // Scaled from its lower-left corner, and no wider than the screen.
            m_pFriendsPanel->setAnchorPoint(eng::Vec2::ZERO);
            m_pFriendsPanel->setContentSize(eng::Size(650.0f, 280.0f));
            // A 520 wide screen gives scale 0.8 and x 0; a 750 wide one keeps scale 1 and centres
            // the panel at x 50.
            m_pFriendsPanel->setScale(std::min(1.0f, width / 650.0f));
            m_pFriendsPanel->setPosition((width - 650.0f * m_pFriendsPanel->getScale()) / 2.0f, 0.0f);
        }
    } else {
        if (m_pContentLayer != nullptr) {
            m_pContentLayer->setPosition(width / 2.0f, height / 2.0f);
            const float panelHeight = m_pContentLayer->getContentSize().height;
            if (panelHeight / screen > 0.9f) {
                // Holds the panel to nine tenths of the screen: 800 high on a 640 screen gets 0.72
                // and shows 576 high.
                m_pContentLayer->setScale(0.9f * screen / panelHeight);
            }
        }
        if (m_pFriendsPanel != nullptr) {
            m_pFriendsPanel->setAnchorPoint(eng::Vec2::ZERO);
            m_pFriendsPanel->setContentSize(eng::Size(280.0f, 650.0f));
            if (650.0f / screen > 0.9f) {
                // On a 960 x 640 screen the scale is about 0.886, so the panel is 576 high, starts
                // 32 from the bottom and touches the right edge from x 712.
                m_pFriendsPanel->setScale(0.9f * screen / 650.0f);
            }
            const float s = m_pFriendsPanel->getScale();
            m_pFriendsPanel->setPosition(width - 280.0f * s, (height - 650.0f * s) / 2.0f);
        }
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, m_bClosing);
    const FriendsPanel& hooks = friendsPanel();
    if (hooks.resetPos && m_pFriendsPanel != nullptr) {
        // Called once the panel has its final size, scale and position. The hook also receives the
        // empty layer when that took the panel's place, so it must not count on a node of its own
        // making.
        hooks.resetPos(m_pFriendsPanel, 1.0f);
    }
}
