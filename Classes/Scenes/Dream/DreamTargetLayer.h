#pragma once
// The goal intro of a dream run's first level: the title, the first item
// goal's icon and text centred as one line, the day's scene figure and
// Continue, which closes it upwards. The goal is a copy of the current
// board's, taken at construction. It posts nothing and the back key leaves
// it open. Without a current board, or on a board without an item goal,
// there is no goal line (one log line says why).

#include <string>

#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "Scenes/Dream/DreamPopup.h"

class Vesk_Mgr_DynamicView;

class DreamTargetLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamTargetLayer";
    static constexpr const char* kLayoutFile = "DreamTargetLayer.json";
    static constexpr const char* kSection = "level_goal_title";
    static constexpr float kGoalGap = 20.0f;

    VESK_VIEW_CREATE_ME(DreamTargetLayer)

    // Nothing: the intro goes only by Continue.
    void doQuitEvent() override;

    const GameModel_GoalInfo& getGoal() const { return m_goal; }
    void onContinue();

protected:
    explicit DreamTargetLayer(const std::string& parameter);
    ~DreamTargetLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initGoalLine(const ViewLayout& layout);

    GameModel_GoalInfo m_goal;
    bool m_bHasBoard = false;
};
