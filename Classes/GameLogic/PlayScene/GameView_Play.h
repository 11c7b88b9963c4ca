#pragma once
// The level scene, opened by the view name "GameView_Play" with a parameter
// that names the level and the mode:
//
//   "12"     normal level 12 (moves)
//   "12_1"   the hidden level attached to level 12 (seconds)
//   "-1"     a ladder match on the arena board (any first field below 0)
//   "dream"  the current level of the dream run (moves)
//
// It owns the board model of the one level, puts the board view and the
// frame behind it into its content node, and runs a per-frame state
// machine: the HUD slides in, settles, the start step shows the tutorial
// or the goal intro, the level is played, and at its end the HUD slides
// out and the queued screen opens. During the level it is driven by
// notifications: GameView_Play.cpp holds creation and the start sequence,
// GameView_Play_Notify.cpp the notification handlers and the routing at a
// level's end, GameView_Play_Hud.cpp the slide triggers, the countdown of
// timed levels, the bonus phase's end and the points handed to the board.
//
// The views that follow a level are reached by name only: "stack" adds the
// view over the scene at once, "jump" replaces the screen, "queue" slides
// the HUD out and stacks the view 0.4 s later.

#include <array>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Node;
class ParticleSystemQuad;
class Armature;
class Sprite;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class GameModel_Chessboard;
class GameWidget_Chessboard;
class GameWidget_GlassPanel;
class GameWidget_PetAni;
class GameWidget_PlayTips;
class GameWidget_PropBoxs;
class GameWidget_TopBox;

class GameView_Play : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "GameView_Play";
    static constexpr const char* kSheet = "play_ui0.plist";
    static constexpr const char* kSheetPicture = "play_ui0.png";
    static constexpr const char* kDreamFlyFile = "play_ani.bundle/dream_fly_ani.ExportJson";
    static constexpr const char* kLadderBackground = "jjc_bg.jpg";
    static constexpr const char* kDreamBackground = "play_bg_dream.jpg";
    static constexpr const char* kBackgroundFormat = "play_bg_%d.jpg";
    static constexpr const char* kHeroBackground = "play_bg_heromode.jpg";
    static constexpr const char* kBonusStars = "play_ani.bundle/fx_bonus_time_stars_02.plist";
    static constexpr const char* kBonusStarsInner = "play_ani.bundle/fx_bonus_time_stars_03.plist";
    static constexpr const char* kFiveMovesFrame = "icon_5moveszs.png";
    // The HUD's slide moves carry this tag.
    static constexpr int kSlideTag = 1001;
    static constexpr float kSlideTime = 0.4f;
    // The settle after the slide-in, and the wait after the slide-out
    // before the queued view opens.
    static constexpr float kSettleTime = 0.8f;
    static constexpr float kLeaveTime = 0.4f;
    static constexpr int kCellSize = 78;
    // Z-orders inside the content node. The top bar shares the frame's and
    // the pause strip's order and is added between them: on boards smaller
    // than 9 x 9 the frame, scaled with the board, reaches up under the
    // bar, which is drawn over it; the pause button is drawn over the bar.
    static constexpr int kZTopBar = 2;
    static constexpr int kZPet = 1;
    static constexpr int kZFrame = 2;
    static constexpr int kZPauseStrip = 2;
    static constexpr int kZBoard = 3;
    static constexpr int kZPropBoxs = 4;
    static constexpr int kZPetFullSpFx = 10;
    static constexpr int kZGoalIntro = 32;
    static constexpr int kZPlayTips = 132;
    // Z-order of banners and dialogs added to the scene itself.
    static constexpr int kZBanner = 64;
    // The invisible strip across the top that holds the pause button.
    static constexpr float kPauseStripHeight = 74.0f;
    static constexpr const char* kPauseNormal = "btn_zdzhanting1.png";
    static constexpr const char* kPausePressed = "btn_zdzhanting2.png";
    // The pause panel is added to the scene with this z-order and tag.
    static constexpr const char* kPauseView = "PauseLayer";
    static constexpr int kZPause = 2;
    static constexpr int kPauseTag = 4;
    // The board's side margin and its gap to the bars.
    static constexpr float kBoardMargin = 9.0f;
    static constexpr float kBoardGap = 20.0f;

    // The slide state of the per-frame step (m_nUIState). The two requests
    // last one frame each.
    enum UIState : int {
        UI_NEW = 0,        // made, not yet slid in
        UI_PLAY = 1,       // the level is played
        UI_SLIDE_IN = 2,   // asked for by setGameUIAni_enter
        UI_SETTLE = 3,     // the slid-in HUD settles
        UI_SLIDE_OUT = 4,  // asked for by setGameUIAni_exit
        UI_LEAVING = 5,    // sliding out, then the wait before the queued view
        UI_LEFT = 6,       // the queued view was opened
    };
    // What a booster suggestion near the end of a level answers.
    enum PropTipsKind : int {
        TIPS_FEW_ITEMS_LEFT = 1,   // under 3 of the first item goal left: booster 1, one cell
        TIPS_SOME_ITEMS_LEFT = 2,  // 3 to 9 left: booster 2, the 3 x 3 area
        TIPS_SCORE_NEAR = 3,       // the score above 60 % and below 80 % of its goal: booster 2
    };

    // Null when the initialisation fails (the current screen stays).
    VESK_VIEW_CREATE_ME(GameView_Play)

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // Lays the scene out for a portrait (width < height) or landscape
    // screen; `first` and `scale` pass to the base view's handler.
    void changeSize(float width, float height, bool first, float scale) override;
    eng::Rect getGuideRect(const std::string& name) override;
    bool doGuideButtonAction() override;
    void onKeyBack() override;

    // ---- HUD set-up (GameView_Play_Widgets.cpp)
    void widget_menu_init();
    // The top bar, the pause strip and its pause button.
    void widget_bar_init();
    // The booster bar (not made in the ladder).
    void widget_propBoxs_init();
    // The current pet's figure in slot 0.
    void widget_petBoxs_init();
    // A tap on a pet figure: fires its skill when its energy is full and
    // the board takes input.
    void onPetTouched(GameWidget_PetAni* pet, int slot);
    // The pause button's action and the back key's fallback: the pause
    // panel, unless a tutorial guide runs.
    void cb_menu_setting(eng::Ref* sender);
    // Reached by no control.
    void cb_menu_debug(eng::Ref* sender);
    void cb_menu_cheatWin(eng::Ref* sender);

    // ---- layout (GameView_Play_Layout.cpp), called by changeSize only
    void widget_bar_changeSize(float width, float height);
    void widget_propBoxs_changeSize(float width, float height);
    void widget_petBoxs_changeSize(float width, float height);
    // The width of the right column of a wide screen (boosters and pets):
    // the top bar's, or on a dream board (whose bar lies across the top) a
    // column of its own.
    float sideColumnWidth() const;

    // ---- creation and start sequence (GameView_Play.cpp)
    // Reads the level and the mode from a parameter (and posts the
    // start-of-level task event first).
    void parseInfo(const std::string& parameter);
    // With a current pet: "notify_task_judge" "10_<pet id>_1", deferred.
    void doTaskEvent();
    // The goal intro of the mode; from the tutorial's button only on a
    // hidden level.
    void showStartGameTips(bool fromGuide);

    // ---- HUD, countdown and board points (GameView_Play_Hud.cpp)
    // Slide in (UI_SLIDE_IN) / slide out (UI_SLIDE_OUT) and open the view
    // after.
    void setGameUIAni_enter();
    void setGameUIAni_exit(const std::string& name, const std::string& parameter);
    // The per-second step of a timed level: scheduled every 1.0 s unless it
    // is already or the level is paused; unscheduled by the stop.
    void starLevelCountDown();
    void stopLevelCountDown();
    void doLevelCountDown(float delta);
    bool isLevelCountDownRunning() const;
    // The bonus phase's decoration fades out over the payload's seconds.
    void fun_game_exit_hero_mode(const std::string& payload);
    // Hands the board view the points its flights aim at, in its own space.
    void updateItemPointForChessboard();
    // Near the end of a level: suggests a booster for the goal left.
    void checkToShowTipsPanel();
    void showPorpTipsPanel(PropTipsKind kind);

    // ---- notification handlers (GameView_Play_Notify.cpp)
    void widget_bar_steps_refresh(const std::string& payload);
    void widget_bar_goal_refresh(const std::string& payload);
    void widget_bar_score_refresh(const std::string& payload);
    void widget_bar_boss_hit(const std::string& payload);
    void fun_game_add_steps(const std::string& payload);
    void fun_game_add_time(const std::string& payload);
    void fun_game_end_win(const std::string& payload);
    void fun_game_end_failure(const std::string& payload);
    void fun_game_end_retry(const std::string& payload);
    void fun_game_end_continue(const std::string& payload);
    void fun_game_end_quit(const std::string& payload);
    void fun_game_end_nochess(const std::string& payload);
    void fun_game_play_ani_exit(const std::string& payload);
    void fun_game_show_pause(const std::string& payload);
    void fun_game_finish_goal(const std::string& payload);
    void fun_game_resume(const std::string& payload);
    void fun_game_pause(const std::string& payload);
    void fun_game_disappear_goal(const std::string& payload);
    void fun_game_add_pet_energy(const std::string& payload);
    void fun_game_update_pet_status(const std::string& payload);
    void fun_game_do_boss_skill(const std::string& payload);
    void fun_game_do_role_ani(const std::string& payload);
    void fun_game_player_op_enable(const std::string& payload);
    void fun_game_enter_hero_mode(const std::string& payload);
    void fun_game_showPetFullSpFx(const std::string& payload);
    void fun_game_arena_end_play(const std::string& payload);
    void fun_game_round_end(const std::string& payload);
    void fun_topbox_dream_ani_finish(const std::string& payload);
    void fun_game_update_item_point(const std::string& payload);

    // ---- what the scene holds, for the screens around it and the tests
    GameModel_Chessboard* getChessboardModel() const { return m_pChessboardModel; }
    GameWidget_Chessboard* getChessboard() const { return m_pChessboard; }
    GameWidget_GlassPanel* getGlassPanel() const { return m_pGlassPanel; }
    GameWidget_PlayTips* getPlayTips() const { return m_pPlayTips; }
    GameWidget_TopBox* getTopBox() const { return m_pTopBox; }
    GameWidget_PropBoxs* getPropBoxs() const { return m_pPropBoxs; }
    eng::ui::Layout* getBarLayout() const { return m_pBarLayout; }
    eng::ui::Button* getPauseButton() const { return m_pPauseButton; }
    GameWidget_PetAni* getPet(int slot) const { return m_pPetAni[static_cast<size_t>(slot)]; }
    int getPetCount() const { return m_nPetCount; }
    eng::Armature* getPetFullSpFx() const { return m_pPetFullSpFx; }
    eng::Node* getPropTips() const { return m_pPropTips; }
    eng::Node* getContentNode() const { return m_pContentNode; }
    eng::Node* getCornerNode() const { return m_pCornerNode; }
    eng::Sprite* getBackground() const { return m_pBackground; }
    eng::Sprite* getHeroBackground() const { return m_pHeroBackground; }
    eng::ParticleSystemQuad* getBonusStars(int i) const { return m_pBonusStars[static_cast<size_t>(i)]; }
    eng::Sprite* getFiveMovesIcon() const { return m_pFiveMovesIcon; }
    int getLevelId() const { return m_nLevelId; }
    bool isHideLevel() const { return m_bHideLevel; }
    bool isLadder() const { return m_bLadder; }
    bool isDream() const { return m_bDream; }
    int getBossId() const { return m_nBossId; }
    UIState getUIState() const { return m_nUIState; }
    int getStartTipsState() const { return m_nStartTipsState; }
    float getStateTime() const { return m_fStateTime; }
    bool isUIBusy() const { return m_bUIBusy; }
    const std::string& getNextViewName() const { return m_sNextViewName; }
    const std::string& getNextViewParam() const { return m_sNextViewParam; }
    bool isCountDownPaused() const { return m_bCountDownPaused; }
    int getLastSteps() const { return m_nLastSteps; }

protected:
    // Only for the class's completeness; nothing uses it.
    GameView_Play();
    explicit GameView_Play(const std::string& parameter);
    ~GameView_Play() override;

    // The pet figures that exist, in slot order.
    template <class F>
    void forEachPet(F&& f) const {
        for (GameWidget_PetAni* pet : m_pPetAni) {
            if (pet != nullptr) {
                f(pet);
            }
        }
    }

    GameWidget_GlassPanel* m_pGlassPanel = nullptr;
    GameWidget_Chessboard* m_pChessboard = nullptr;
    GameModel_Chessboard* m_pChessboardModel = nullptr;  // owned
    // The HUD's widgets are made by its set-up; every use checks for null.
    GameWidget_TopBox* m_pTopBox = nullptr;
    eng::ui::Layout* m_pBarLayout = nullptr;
    GameWidget_PropBoxs* m_pPropBoxs = nullptr;
    eng::ui::Button* m_pPauseButton = nullptr;
    eng::Node* m_pContentNode = nullptr;
    eng::Node* m_pCornerNode = nullptr;
    int m_nLevelId = 1;
    bool m_bHideLevel = false;
    bool m_bLadder = false;
    bool m_bDream = false;
    int m_nBossId = 0;
    float m_fStateTime = 0.0f;
    int m_nStartTipsState = 0;
    UIState m_nUIState = UI_NEW;
    bool m_bUIBusy = false;
    std::string m_sNextViewName;
    std::string m_sNextViewParam;
    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pHeroBackground = nullptr;
    GameWidget_PlayTips* m_pPlayTips = nullptr;
    std::array<GameWidget_PetAni*, 3> m_pPetAni{};
    int m_nPetCount = 0;
    std::array<eng::ParticleSystemQuad*, 2> m_pBonusStars{};
    eng::Armature* m_pPetFullSpFx = nullptr;
    eng::Sprite* m_pFiveMovesIcon = nullptr;
    int m_nLastSteps = 0;
    eng::Node* m_pPropTips = nullptr;
    std::string m_sParameter;
    bool m_bCountDownPaused = false;
    bool m_bBoardRectLogged = false;
    bool m_bSheetHeld = false;  // the play sheet was loaded for this screen

private:
    friend class Vesk_Mgr_DynamicView;

    void registerListeners();
    eng::Sprite* createBackground() const;
    void loadBoard();
    // The start sub-state, run while the HUD is not sliding.
    void stepStartTips(float dt);
    // Logs where the board is in frame pixels, once per scene (smoke runs
    // and their scripts read it).
    void logBoardRect();
    // The HUD's slide moves, in or out; `wide` when the width is not below
    // the height.
    void slideHud(bool in, bool wide);
    // The win's continuation, run when the goal tip has gone.
    void continueWin();
    // A dream win whose first goal is item type 25 adds its collected
    // count to the run's reward.
    void addDreamReward();
    // The level's boss as text ("0" without one).
    std::string bossText() const;
    // The three ways a view follows a level.
    void stackView(const std::string& name, const std::string& parameter);
    void jumpView(const std::string& name, const std::string& parameter);
    void queueView(const std::string& name, const std::string& parameter);
    // "hide_<level>_<won>" for "MapScene".
    std::string hiddenLevelMapParameter(bool won) const;
    void postPropAniOff();
    // The five-moves badge slides in and out again.
    void showFiveMovesIcon();
};
