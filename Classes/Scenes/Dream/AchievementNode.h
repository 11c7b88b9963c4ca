#pragma once
// One row of the achievements list: the achievement's name, its
// description with the current stage's target, one star per collected
// stage, and either the claim button with the stage's gold or the progress
// bar with "progress/target"; the trophy once three stages are collected
// and nothing is left to claim.

#include <functional>
#include <string>
#include <vector>

#include "object/Vec2.h"
#include "ui/extension/TableViewCell.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace eng
class AchieveData;

class AchievementNode : public eng::extension::TableViewCell {
public:
    static constexpr const char* kLayoutFile = "AchievementNode.json";
    static constexpr int kStars = 3;
    // The star pop of a claim.
    static constexpr float kStarPopScale = 2.52f;
    static constexpr float kStarPopSeconds = 1.0f;

    static AchievementNode* create();

    // The player's achievement records the list shows, in the component's
    // order: a record without its table row, or whose row has no target or
    // no award, is left out with one log line.
    static void readShownRecords(std::vector<AchieveData*>& list);
    // The progress bar's percent: progress x 100 / target in floating
    // point, 100 at or above 100 and when it is not a number.
    static float progressPercent(int progress, int target);

    void updateNodeState(int index, int achievementId, const std::string& title, const std::string& tips, int stage,
                         int progress, int stageTarget, int stageAward, bool canClaim);
    // The collect animation of the refreshed row.
    void starAni();

    int getAchievementId() const { return m_nAchievementId; }
    int getIndex() const { return m_nIndex; }
    eng::ui::Button* getAwardButton() const { return m_pAwardButton; }
    eng::ui::ImageView* getStar(int number) const;

    // Set by the list for every row it hands out: (row, index, achievement
    // id, the claim button's world position).
    std::function<void(eng::Ref* sender, int index, int achievementId, const eng::Vec2& point)> m_stateCallback;

protected:
    AchievementNode() = default;
    ~AchievementNode() override;
    bool init() override;

private:
    void onAwardTouch(int type);

    eng::ui::ImageView* m_pStars[kStars] = {nullptr, nullptr, nullptr};
    eng::ui::Text* m_pTitle = nullptr;
    eng::ui::Text* m_pTips = nullptr;
    eng::ui::ImageView* m_pProgressBg = nullptr;
    eng::ui::Text* m_pNum = nullptr;
    eng::ui::LoadingBar* m_pProgress = nullptr;
    eng::ui::Text* m_pAwardNum = nullptr;
    eng::ui::Text* m_pGetLabel = nullptr;
    eng::ui::Button* m_pAwardButton = nullptr;
    eng::ui::ImageView* m_pTrophy = nullptr;
    int m_nAchievementId = 0;
    int m_nIndex = 0;
};
