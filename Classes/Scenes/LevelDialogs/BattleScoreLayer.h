#pragma once
// The result screen at the end of a level of the map. The play screen
// opens it by name with the level's boss id ("0" without a boss), or "-1"
// after a confirmed quit.
//
// The constructor decides the outcome once from the board that just ended:
// won (the board reports a win and the boss id is 0 or more), lost, or quit
// (a negative boss id, whatever the board says). A win is recorded through
// the game state (best score, stars, the silver for new stars, the next
// level); a loss or a quit takes one life. Nothing of that is undone when
// the screen closes. The screen then shows the title, the stars with a
// score count-up after a win, the goal progress after a loss; after a win
// it may offer a social share (BattleScoreLayer_Share.cpp): of the player's
// climb in the level's friends ranking, or of a first three-star result
// above level 20, which pays 1 gold once the platform reports it shared.
//
// Its buttons tell the play screen to replay the level or to leave it, by
// the play notifications posted inside the first action of the exit
// animation, before the screen is removed. The first closing wins: a
// second button or the back key during the exit posts nothing.

#include <string>

#include "GameData/Reward.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "UI/PopupView.h"

namespace eng {
class Armature;
namespace ui {
class Button;
class ImageView;
class Layout;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class FriendRankLayer;
class ViewLayout;

class BattleScoreLayer : public PopupView {
public:
    static constexpr const char* kViewName = "BattleScoreLayer";
    static constexpr const char* kLayoutFile = "GameFinish.json";
    // Frames of the score count-up, and the frames its constructor sets
    // (they only run down, showing "0", until the count-up starts).
    static constexpr int kCountFrames = 24;
    static constexpr int kIdleFrames = 180;
    // The share offers need a level above this one for three stars.
    static constexpr int kThreeStarShareLevel = 20;

    VESK_VIEW_CREATE_ME(BattleScoreLayer)

    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void onKeyBack() override;
    eng::Rect getGuideRect(const std::string& name) override;

    void doShowStarAnimation();

    // The handlers of "notify_checkpoint_3star" and
    // "mac_notify_Facebook_Share".
    void firstTherrStar(const std::string& payload);
    void shareSuccessCallBack(const std::string& payload);

    // ---- what the screen decided (for its tests and the tutorial)
    bool isWon() const { return m_bWon; }
    bool isQuit() const { return m_nBossId < 0; }
    int getLevelId() const { return m_nLevelId; }
    int getStars() const { return m_nStars; }
    int getBossId() const { return m_nBossId; }
    const Reward& getReward() const { return m_reward; }
    // The progress text of a loss or quit ("70%", a missing count, or "").
    const std::string& getProgressText() const { return m_sProgress; }
    bool isThreeStarShare() const { return m_bThreeStarShare; }
    bool isRankUp() const { return m_bRankUp; }
    int getMyRank() const { return m_nMyRank; }
    int getPassedRank() const { return m_nPassedRank; }
    const std::string& getPassedId() const { return m_sPassedId; }
    FriendRankLayer* getFriendPanel() const { return m_pFriendPanel; }
    // The star effect of slot 1 to 3; null before it was made.
    eng::Armature* getStarEffect(int star) const;

    // The progress text of a goal that was not met.
    static std::string progressText(const GameModel_GoalInfo& goal);

protected:
    explicit BattleScoreLayer(const std::string& parameter);
    ~BattleScoreLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;
    // The friends' ranking panel, above the layout.
    void finishBuild() override;
    float playEntrance() override;
    // The friends' panel along the bottom of a tall screen, against the
    // right edge of a wide one.
    void fitContent(float width, float height) override;
    // The friends' panel leaves with the result.
    void onClosing() override;

private:
    friend class Vesk_Mgr_DynamicView;

    // Building (BattleScoreLayer.cpp).
    void buildOutcome(const ViewLayout& layout);
    void buildLossProgress(const ViewLayout& layout);
    void buildQuitInfo(const ViewLayout& layout);
    void attachButtons(const ViewLayout& layout);
    void startCountUp();
    void closeWith(const char* notification);
    void showStar(int star);
    void loopStar(int star);

    // The share (BattleScoreLayer_Share.cpp).
    void takeOldPlace();
    void takeNewPlace();
    void buildRankUpPanel(const ViewLayout& layout);
    void addHeadIcon(eng::ui::Layout* panel, const std::string& url, const std::string& fileName);
    void onShare();

    // Widgets of the layout (which owns them) and the view's children.
    FriendRankLayer* m_pFriendPanel = nullptr;
    eng::ui::ImageView* m_pStarSlots[3] = {nullptr, nullptr, nullptr};
    eng::Armature* m_pStarEffects[3] = {nullptr, nullptr, nullptr};
    eng::ui::TextBMFont* m_pScoreLabel = nullptr;
    eng::ui::Button* m_pReplayButton = nullptr;
    eng::ui::Button* m_pShareButton = nullptr;

    Reward m_reward;
    GameModel_GoalInfo m_goal;
    int m_nBossId = 0;
    bool m_bWon = false;
    int m_nStars = 0;
    int m_nLevelId = 0;
    std::string m_sProgress;

    bool m_bThreeStarShare = false;
    bool m_bRankUp = false;
    int m_nOldRank = 0;
    int m_nMyRank = 0;
    std::string m_sMyName;
    int m_nMyScore = 0;
    std::string m_sMyIcon;
    int m_nPassedRank = 0;
    std::string m_sPassedName;
    int m_nPassedScore = 0;
    std::string m_sPassedIcon;
    std::string m_sPassedId;
    // A share was asked for and the platform has not answered yet.
    bool m_bShareWaiting = false;

    int m_nFinalScore = 0;
    float m_fShownValue = 0.0f;
    float m_fStep = 0.0f;
    int m_nFramesLeft = kIdleFrames;
};
