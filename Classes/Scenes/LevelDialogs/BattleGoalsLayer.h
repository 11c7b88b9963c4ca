#pragma once
// The goal intro: at the start of a level a small panel, built in code,
// shows the level's goal (a score goal's title and target, or the icon and
// description of the first item goal) for a moment. It closes by itself
// 2.0 s after it was built, or earlier at a tap once its 0.45 s entrance has
// ended. Its closing posts "notify_goals_view_disappear" in the first action
// of the 0.4 s exit; a closing by tap also posts
// "notify_chessboard_player_op_enable" "false" before the exit and "true"
// right after the removal. It closes once, whatever comes first.
//
// The play screen creates it by name with the boss id as parameter (which
// changes nothing shown) and adds it at kZOrder.

#include <string>

#include "Scenes/LevelDialogs/LevelDialogExit.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Layer;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class GameModel_GoalInfo;

class BattleGoalsLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "BattleGoalsLayer";
    // Where the play screen adds the intro.
    static constexpr int kZOrder = 32;
    // From the build to the closing by time-out.
    static constexpr float kTimeout = 2.0f;
    static constexpr float kPanelWidth = 500.0f;
    static constexpr float kPanelHeight = 200.0f;
    // The picture file of the invisible tap catcher over the screen.
    static constexpr const char* kCatcherPicture = "bg_1.jpg";

    VESK_VIEW_CREATE_ME(BattleGoalsLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;

    eng::Layer* getContentPanel() const { return m_pContentPanel; }
    eng::ui::Button* getTapCatcher() const { return m_pTapCatcher; }
    bool isClosing() const { return m_exit.isStarted(); }

protected:
    explicit BattleGoalsLayer(const std::string& /*parameter*/) {}
    ~BattleGoalsLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void buildGoal(const GameModel_GoalInfo& goal, eng::Node* area);
    void installTapHandler();
    void closeByTap();
    void closeByTimeout();

    eng::Layer* m_pContentPanel = nullptr;
    eng::ui::Button* m_pTapCatcher = nullptr;
    LevelDialogExit m_exit;
};
