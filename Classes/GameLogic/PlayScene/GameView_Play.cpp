/*
 * Sets up and runs the play screen around the board. The constructor parses the parameter into a
 * game mode and a level; init then creates the model and widgets, loads the board and adds the
 * bars. From there update drives two state counters: m_nUIState takes the screen through slide in,
 * settling, play and leaving, and m_nStartTipsState steps the tips at the start. Both use
 * m_fStateTime as their clock. Events from the game arrive as named notifications, bound to
 * methods in registerListeners.
 */
#include "GameLogic/PlayScene/GameView_Play.h"

#include <cstdio>
#include <new>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/PetData.h"
#include "GameData/talkData.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/GameMode/BossConfigData.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "base/Log.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/EaseSineOut.h"
#include "core/MoveBy.h"
#include "core/Sequence.h"
#include "render/ArmatureDataManager.h"
#include "render/MenuItem.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace {

// A 0.4 s sine-eased move by `delta`, tagged as a HUD slide.
void slide(eng::Node* node, const eng::Vec2& delta, bool fromOpposite) {
    // To slide in, the node first steps back by delta, so the move ends where the layout had put
    // it: a node at x = 100 with a delta of 300 starts at -200 and ends at 100. To slide out, it
    // starts from its place and ends delta away.
    if (fromOpposite) {
        node->setPosition(node->getPosition() - delta);
    }
    eng::Action* move = eng::EaseSineOut::create(eng::MoveBy::create(GameView_Play::kSlideTime, delta));
    move->setTag(GameView_Play::kSlideTag);
    node->runAction(move);
}

// Size as it appears in the parent, which is the distance the node must move to clear its own
// extent: 200 wide at scale 1.5 gives 300.
float scaledWidth(const eng::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float scaledHeight(const eng::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

GameView_Play::GameView_Play() = default;

// parseInfo has to run before the level id and the dream flag are read. A level of 0, as in dream
// and ladder games, makes the current checkpoint the level under way. m_bSheetHeld records whether
// the sheet was loaded, so that the destructor releases only what was taken.
GameView_Play::GameView_Play(const std::string& parameter) : m_sParameter(parameter) {
    m_bSheetHeld = eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kSheetPicture);
    parseInfo(parameter);
    GameData* data = GameData::getInstance();
    data->setCurUnderwayLevelId(m_nLevelId != 0 ? m_nLevelId : data->getCurrentCheckpointId());
    if (m_bDream) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kDreamFlyFile);
    }
}

GameView_Play::~GameView_Play() {
    // A scene made and never shown still ran the HUD's refresh animations;
    // the action manager holds their targets until they are stopped.
    cleanup();
    // The model was made with new and is not part of the node tree, so it is deleted by hand. The
    // board widget keeps a plain pointer to it and must not use it from here on.
    delete m_pChessboardModel;
    m_pChessboardModel = nullptr;
    if (m_bSheetHeld) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    }
    // Matches the load in the constructor, so m_bDream must not change during the scene's life.
    if (m_bDream) {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDreamFlyFile);
    }
}

// "12" is level 12, "12_1" is hidden level 12, a negative first number such as "-1" is a ladder
// game, and "dream" is a dream game. An empty parameter sets none of the flags and leaves the
// level number as it was.
void GameView_Play::parseInfo(const std::string& parameter) {
    doTaskEvent();
    if (parameter == "dream") {
        m_bDream = true;
        m_nLevelId = 0;
    } else {
        std::vector<std::string> fields;
        Vesk_Helper::string_splitNoEmptyTail(parameter, fields, "_");
        if (!fields.empty()) {
            const int first = Vesk_Helper::string_atoi(fields[0]);
            if (first < 0) {
                m_bLadder = true;
                m_nLevelId = 0;
            } else {
                m_nLevelId = first;
            }
        }
        if (fields.size() >= 2) {
            m_bHideLevel = Vesk_Helper::string_atoi(fields[1]) > 0;
        }
    }
    // Dream and ladder games have level 0, so they skip both the boss lookup and the level's talk.
    // A boss id of 0 means no boss, which update relies on. The talk key for level 12 is "12", or
    // "hide_12" when the level is hidden.
    if (m_nLevelId != 0) {
        const BossConfigData* boss = ConfigData::getInstance()->getBossByLevel(m_nLevelId);
        m_nBossId = boss != nullptr ? boss->m_nId : 0;
        talkData::getInstance()->onLevelBegin(m_bHideLevel ? "hide_" + std::to_string(m_nLevelId)
                                                           : std::to_string(m_nLevelId));
    }
}

// Called at the start of parseInfo, so it runs once for each scene in every mode; without a
// current pet nothing is posted.
void GameView_Play::doTaskEvent() {
    const PetData* pet = GameData::getInstance()->getCurrentPetData();
    if (pet != nullptr) {
        Vesk_App::getInstance()->postNotify("notify_task_judge", taskEventCode(TASK_PET_LEVEL, pet->m_nId, 1), false);
    }
}

bool GameView_Play::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    // Stays set until update handles the slide-in state.
    m_bUIBusy = true;
    m_pPetAni.fill(nullptr);

    const eng::Size screen = getContentSize();
    m_pContentNode = eng::Node::create();
    m_pContentNode->setContentSize(screen);
    addChild(m_pContentNode);
    m_pCornerNode = eng::Node::create();
    m_pCornerNode->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    addChild(m_pCornerNode);

    registerListeners();

    // The non-throwing new gives null on failure, so the model can share the null test with the
    // widgets below.
    m_pChessboardModel = new (std::nothrow) GameModel_Chessboard();
    m_pChessboard = GameWidget_Chessboard::create();
    m_pBackground = createBackground();
    m_pGlassPanel = GameWidget_GlassPanel::createGlassPanel();
    if (m_pChessboardModel == nullptr || m_pChessboard == nullptr || m_pBackground == nullptr ||
        m_pGlassPanel == nullptr) {
        // The listeners hold the scene; without this it would never go.
        Vesk_App::getInstance()->removeNotifyListener(this);
        return false;
    }

    if (GameModel::csp_instance != nullptr) {
        GameModel::csp_instance->func_freshPropInfo();
    }
    // Must come before setModel, which sizes the board widget from the model's rows and columns.
    loadBoard();

    m_pBackground->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    m_pBackground->setPosition(eng::Vec2(screen.width / 2, 0.0f));
    m_pContentNode->addChild(m_pBackground);
    m_pContentNode->addChild(m_pGlassPanel, kZFrame);
    m_pChessboard->setVisible(false);
    m_pChessboard->setModel(m_pChessboardModel, kCellSize, kCellSize);
    m_pContentNode->addChild(m_pChessboard, kZBoard);

    widget_menu_init();
    widget_bar_init();
    // A ladder game builds no prop boxes, so code that uses m_pPropBoxs has to test it for null,
    // as slideHud does.
    if (!m_bLadder) {
        widget_propBoxs_init();
    }
    widget_petBoxs_init();

    // Called once all the widgets have been made; update calls it again before the slide in and
    // once the screen has settled.
    changeSize(screen.width, screen.height, true, 1.0f);
    return true;
}

// Each row binds a notification name to a method of this scene. A new notification needs only a
// row and a handler of the same signature, because removeNotifyListener(this) takes the scene
// alone and no names.
void GameView_Play::registerListeners() {
    struct Listener {
        const char* name;
        Vesk_NotifyHandler handler;
    };
    const Listener listeners[] = {
        {"notify_chessboard_step_change", vesk_notify_selector(GameView_Play::widget_bar_steps_refresh)},
        {"notify_chessboard_goal_change", vesk_notify_selector(GameView_Play::widget_bar_goal_refresh)},
        {"notify_chessboard_score_change", vesk_notify_selector(GameView_Play::widget_bar_score_refresh)},
        {"notify_chessboard_boss_change", vesk_notify_selector(GameView_Play::widget_bar_boss_hit)},
        {"notify_chessboard_add_steps_5", vesk_notify_selector(GameView_Play::fun_game_add_steps)},
        {"notify_chessboard_add_time", vesk_notify_selector(GameView_Play::fun_game_add_time)},
        {"notify_chessboard_end_play_win", vesk_notify_selector(GameView_Play::fun_game_end_win)},
        {"notify_chessboard_end_play_failure", vesk_notify_selector(GameView_Play::fun_game_end_failure)},
        {"notify_chessboard_end_play_retry", vesk_notify_selector(GameView_Play::fun_game_end_retry)},
        {"notify_chessboard_end_play_continue", vesk_notify_selector(GameView_Play::fun_game_end_continue)},
        {"notify_chessboard_end_play_quit", vesk_notify_selector(GameView_Play::fun_game_end_quit)},
        {"notify_chessboard_end_nochess", vesk_notify_selector(GameView_Play::fun_game_end_nochess)},
        {"notify_chessboard_play_ani_exit", vesk_notify_selector(GameView_Play::fun_game_play_ani_exit)},
        {"notify_chessboard_show_pause", vesk_notify_selector(GameView_Play::fun_game_show_pause)},
        {"notify_chessboard_finish_goal", vesk_notify_selector(GameView_Play::fun_game_finish_goal)},
        {"notify_chessboard_game_resume", vesk_notify_selector(GameView_Play::fun_game_resume)},
        {"notify_chessboard_game_pause", vesk_notify_selector(GameView_Play::fun_game_pause)},
        {"notify_goals_view_disappear", vesk_notify_selector(GameView_Play::fun_game_disappear_goal)},
        {"notify_chessboard_add_pet_energy", vesk_notify_selector(GameView_Play::fun_game_add_pet_energy)},
        {"notify_chessboard_update_pet_status", vesk_notify_selector(GameView_Play::fun_game_update_pet_status)},
        {"notify_chessboard_do_boss_skill", vesk_notify_selector(GameView_Play::fun_game_do_boss_skill)},
        {"notify_chessboard_do_role_ani", vesk_notify_selector(GameView_Play::fun_game_do_role_ani)},
        {"notify_chessboard_player_op_enable", vesk_notify_selector(GameView_Play::fun_game_player_op_enable)},
        {"notify_chessboard_enter_hero_mode", vesk_notify_selector(GameView_Play::fun_game_enter_hero_mode)},
        {"notify_pet_sp_full", vesk_notify_selector(GameView_Play::fun_game_showPetFullSpFx)},
        {"notify_arena_end_play", vesk_notify_selector(GameView_Play::fun_game_arena_end_play)},
        {"notify_chessboard_round_end", vesk_notify_selector(GameView_Play::fun_game_round_end)},
        {"notify_dream_start_ani_finish", vesk_notify_selector(GameView_Play::fun_topbox_dream_ani_finish)},
        {"notify_update_item_point_chessboard", vesk_notify_selector(GameView_Play::fun_game_update_item_point)},
    };
    Vesk_App* app = Vesk_App::getInstance();
    for (const Listener& listener : listeners) {
        app->addNotifyListener(listener.name, this, listener.handler);
    }
}

// Returns null when the picture cannot be loaded, and init then gives up on the scene.
eng::Sprite* GameView_Play::createBackground() const {
    if (m_bLadder) {
        return eng::Sprite::create(kLadderBackground);
    }
    if (m_bDream) {
        return eng::Sprite::create(kDreamBackground);
    }
    // Scene 0 is the fallback when there is no GameModel instance.
    const int scene =
        GameModel::csp_instance != nullptr ? GameModel::csp_instance->getBattleSceneIdByMapID(m_nLevelId) : 0;
    // snprintf cuts a name that does not fit, so a longer format or path needs a larger buffer or
    // the picture will not be found.
    char name[32];
    std::snprintf(name, sizeof name, kBackgroundFormat, scene);
    return eng::Sprite::create(name);
}

// The order of the tests matters for a parameter such as "-1_1", which sets both the ladder and
// the hidden flag: the ladder is tested first and wins. Only a dream game takes its steps from
// DreamComponent, added after its map is loaded.
void GameView_Play::loadBoard() {
    if (m_bDream) {
        m_pChessboardModel->loadDreamMapData();
        m_pChessboardModel->add_playSteps(DreamComponent::getInstance()->getOriginalSteps());
    } else if (m_bLadder) {
        m_pChessboardModel->loadArenaMapData();
    } else if (m_bHideLevel) {
        m_pChessboardModel->loadHideLevelMapData(m_nLevelId);
    } else {
        m_pChessboardModel->loadMapData(m_nLevelId);
    }
}

void GameView_Play::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    if (m_pChessboard != nullptr) {
        // Locks the board; update unlocks it when the settling time has run out.
        m_pChessboard->setGameOperatingMode(false);
    }
    if (!m_bDream) {
        // The delay runs as an action of this scene, so the captured pointer is valid whenever the
        // callback runs. Dream games skip this timer.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this]() {
                                            setGameUIAni_enter();
                                            // Arms stepStartTips. update does not call that during
                                            // the slide and settle states, so the tips wait until
                                            // those are over.
                                            m_nStartTipsState = 2;
                                            m_fStateTime = 0.0f;
                                        }),
                                        nullptr));
    }
}

// The slide-in and slide-out states last one frame each: they start the moves and pass on to a
// state that counts the time. kSettleTime and kLeaveTime should therefore be no shorter than
// kSlideTime, or the next step begins while nodes are still moving.
void GameView_Play::update(float dt) {
    Abs_Vesk_UI_View::update(dt);
    const eng::Size screen = getContentSize();
    // A square screen counts as wide.
    const bool wide = !(screen.width < screen.height);
    switch (m_nUIState) {
    case UI_SLIDE_IN:
        m_fStateTime = 0.0f;
        m_bUIBusy = false;
        m_nUIState = UI_SETTLE;
        // The layout has to be in place before slideHud, because slide takes each node's current
        // position as the end of its move.
        changeSize(screen.width, screen.height, true, 1.0f);
        if (m_pChessboard != nullptr) {
            m_pChessboard->setGameOperatingMode(false);
        }
        forEachPet([](GameWidget_PetAni* pet) { pet->hidePetAndProgressBar(true, true); });
        // Only hidden and boss levels play this sound. The delay belongs to the top bar, so it
        // ends with that node.
        if (m_pTopBox != nullptr && (m_bHideLevel || m_nBossId != 0)) {
            m_pTopBox->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2f),
                eng::CallFunc::create([]() { Vesk_App::getInstance()->effect_play("fx_40", false); }), nullptr));
        }
        slideHud(true, wide);
        break;
    case UI_SETTLE:
        m_fStateTime += dt;
        m_bUIBusy = false;
        if (m_fStateTime > kSettleTime) {
            m_fStateTime = 0.0f;
            m_nUIState = UI_PLAY;
            changeSize(screen.width, screen.height, false, 1.0f);
            // Logged only now because the board has come to rest and its rectangle is final.
            logBoardRect();
            if (m_pChessboard != nullptr) {
                m_pChessboard->setGameOperatingMode(true);
            }
            forEachPet([](GameWidget_PetAni* pet) { pet->hidePetAndProgressBar(false, true); });
        }
        break;
    case UI_SLIDE_OUT:
        m_fStateTime = 0.0f;
        m_nUIState = UI_LEAVING;
        m_bUIBusy = true;
        if (m_pChessboard != nullptr) {
            m_pChessboard->setGameOperatingMode(false);
        }
        forEachPet([](GameWidget_PetAni* pet) { pet->hidePetAndProgressBar(true, true); });
        slideHud(false, wide);
        break;
    case UI_LEAVING:
        m_fStateTime += dt;
        m_bUIBusy = true;
        if (m_fStateTime > kLeaveTime) {
            // The state changes before the view is opened, so the next frame cannot open it again.
            // With no name stored, the screen just stays in UI_LEFT.
            m_nUIState = UI_LEFT;
            if (!m_sNextViewName.empty()) {
                stackView(m_sNextViewName, m_sNextViewParam);
            }
        }
        break;
    case UI_NEW:
    case UI_PLAY:
    case UI_LEFT:
        // The tips can share m_fStateTime with the slides because they are stepped only in states
        // that do not use it themselves.
        stepStartTips(dt);
        break;
    }
}

void GameView_Play::logBoardRect() {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (m_bBoardRectLogged || m_pChessboard == nullptr || view == nullptr) {
        return;
    }
    // Set only when there is something to log, so a call made without a view leaves a later call
    // free to do it.
    m_bBoardRectLogged = true;
    const eng::Rect box = view->designToFrame(Vesk_UI_Helper::getNodeToWorldBox(m_pChessboard));
    ENG_LOG("GameView_Play: board of [%s] at frame pixels x=%d y=%d w=%d h=%d", m_sParameter.c_str(),
            static_cast<int>(box.origin.x), static_cast<int>(box.origin.y), static_cast<int>(box.size.width),
            static_cast<int>(box.size.height));
}

// In the wide layout the top bar enters from the left, the board with its frame from above and the
// prop boxes from the right; in the tall one the board, frame and top bar enter from the right and
// the prop boxes from below. Leaving reverses each direction.
void GameView_Play::slideHud(bool in, bool wide) {
    const eng::Size screen = getContentSize();
    const bool board = m_pGlassPanel != nullptr && m_pChessboard != nullptr;
    if (wide) {
        if (m_pTopBox != nullptr) {
            const float dx = scaledWidth(m_pTopBox);
            slide(m_pTopBox, eng::Vec2(in ? dx : -dx, 0.0f), in);
        }
        if (board) {
            // The frame and the board must get the same move, or they would drift apart. On the
            // way out they go 2 points further than a full screen height.
            const eng::Vec2 move = in ? eng::Vec2(0.0f, -screen.height) : eng::Vec2(0.0f, screen.height + 2.0f);
            slide(m_pGlassPanel, move, in);
            slide(m_pChessboard, move, in);
        }
        if (m_pPropBoxs != nullptr) {
            const float dx = scaledWidth(m_pPropBoxs) + 150.0f;
            slide(m_pPropBoxs, eng::Vec2(in ? -dx : dx, 0.0f), in);
        }
        return;
    }
    // In the tall layout the frame and the board slide with the top bar.
    if (board && m_pTopBox != nullptr) {
        const eng::Vec2 move = in ? eng::Vec2(-screen.width, 0.0f) : eng::Vec2(screen.width + 2.0f, 0.0f);
        slide(m_pGlassPanel, move, in);
        slide(m_pChessboard, move, in);
        if (m_bDream) {
            // In a dream game the top bar runs its own animation in place of the slide, given
            // kSlideTime so that it keeps pace with the board.
            m_pTopBox->showDreamWidget(in, true, kSlideTime);
        } else {
            slide(m_pTopBox, move, in);
        }
    }
    if (m_pPropBoxs != nullptr) {
        const float dy = 150.0f + scaledHeight(m_pPropBoxs);
        slide(m_pPropBoxs, eng::Vec2(0.0f, in ? dy : -dy), in);
    }
}

// Runs the states 2, 3, 4 and then 1, where nothing more happens. State 2 lasts one call; 3 and 4
// wait, and with the default 0.4 s each the end comes about 0.8 s after the tips. The limits are
// read on each call, so tuning them takes effect at once.
void GameView_Play::stepStartTips(float dt) {
    switch (m_nStartTipsState) {
    case 2:
        m_fStateTime = 0.0f;
        m_nStartTipsState = 3;
        if (m_bHideLevel) {
            GuideScene::showGuideScene(this, 7, GuideObjEnum_Play);
        }
        if (m_nLevelId == 1) {
            GuideScene::showGuideSceneOnBattle(this, 1);
        }
        // Read after the guide calls, so a guide that is running by then holds the tips back.
        if (!GameData::getInstance()->m_bGuideRunning) {
            showStartGameTips(false);
        }
        break;
    case 3:
        m_fStateTime += dt;
        if (m_fStateTime >= GameConfig_Play::s_fTime_dropTipsAni) {
            m_fStateTime = 0.0f;
            m_nStartTipsState = 4;
        }
        break;
    case 4:
        m_fStateTime += dt;
        if (m_fStateTime >= GameConfig_Play::s_fTime_removeTipsAni) {
            m_nStartTipsState = 1;
        }
        break;
    default:
        break;
    }
}

// A call from a guide counts only on a hidden level; for the other modes it returns at once.
void GameView_Play::showStartGameTips(bool fromGuide) {
    if (fromGuide && !m_bHideLevel) {
        return;
    }
    if (m_bDream) {
        if (DreamComponent::getInstance()->m_nLevelNum == 1) {
            stackView("DreamTargetLayer", "");
        }
    } else if (m_bLadder) {
        Vesk_App::getInstance()->effect_play("fx_1006", false);
        // The value returned for the banner is used as a delay, so on a timed ladder level the
        // countdown starts only after that time.
        const float banner = GameHelper::showPlayComb(7, this, kZBanner);
        if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
            runAction(eng::Sequence::create(eng::DelayTime::create(banner),
                                            eng::CallFunc::create([this]() { starLevelCountDown(); }), nullptr));
        }
    } else {
        // The intro gets the boss id as text, "0" for a level without a boss. If the view cannot
        // be made, play goes on without it.
        if (Abs_Vesk_UI_View* intro = Vesk_Mgr_DynamicView::createView("BattleGoalsLayer", bossText())) {
            m_pContentNode->addChild(intro, kZGoalIntro);
        }
    }
}

std::string GameView_Play::bossText() const { return std::to_string(m_nBossId); }

// Puts the view on the game layer at once, without a slide out; with no game layer the request is
// dropped.
void GameView_Play::stackView(const std::string& name, const std::string& parameter) {
    if (Vesk_GameLayer* root = Vesk_App::getInstance()->getGameLayer()) {
        root->addContentView(name, parameter, 0.0f);
    }
}

void GameView_Play::jumpView(const std::string& name, const std::string& parameter) {
    Vesk_App::getInstance()->jumpView(name, parameter, 0.0f);
}

// Unlike stackView and jumpView, this goes through the exit animation, and update opens the view
// stored in m_sNextViewName when the leaving time is over.
void GameView_Play::queueView(const std::string& name, const std::string& parameter) {
    setGameUIAni_exit(name, parameter);
}
