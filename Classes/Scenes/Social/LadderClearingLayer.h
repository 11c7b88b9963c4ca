#pragma once
// The result of a ladder match, stacked by the play screen with the match
// score. Making it records the match in the ladder state (the score added,
// the player ranked again). It shows the ladder score from before the
// match and the match score, and one second later counts the score over
// into the total in 31 quick steps, the last of which shows the exact
// total. With a rank reward pending an award panel shows the rank's
// macarons with Get (it pulses once the count-up ends); otherwise a
// picture and Continue. The button claims the reward: with a wheel spin
// due it opens the prize wheel ("1") in place of the result, else it
// returns to the map, which opens the ladder screen again. The back key
// does nothing.

#include <string>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class ImageView;
class Layout;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class LadderClearingLayer : public PopupView {
public:
    static constexpr const char* kViewName = "LadderClearingLayer";
    static constexpr const char* kLayoutFile = "RankingClearingLayer.json";
    static constexpr const char* kMusic = "bg_5";
    static constexpr int kSteps = 31;
    static constexpr float kCountDelay = 1.0f;
    static constexpr float kStepInterval = 0.016f;

    VESK_VIEW_CREATE_ME(LadderClearingLayer)

    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;

    // The count-up tick.
    void updateScore(float elapsed);

    int getRank() const { return m_nRank; }
    bool isRewardPending() const { return m_bRewardPending; }
    int getTotalScore() const { return m_nTotalScore; }
    int getMatchScore() const { return m_nMatchScore; }
    int getStepsLeft() const { return m_nStepsLeft; }
    int getStep() const { return m_nStep; }
    eng::ui::Layout* getAwardPanel() const { return m_pAwardPanel; }

protected:
    explicit LadderClearingLayer(const std::string& parameter);
    ~LadderClearingLayer() override = default;

    // The clearing's music.
    void buildParts() override;
    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onButton();
    // "×" and the rank's reward of a kind; "×0" without a configured rank.
    std::string rewardText(int kind) const;

    eng::ui::Layout* m_pAwardPanel = nullptr;
    eng::ui::TextBMFont* m_pTotalScoreLabel = nullptr;
    eng::ui::TextBMFont* m_pMatchScoreLabel = nullptr;
    eng::ui::Text* m_pTitleLabel = nullptr;
    eng::ui::ImageView* m_pPictureImage = nullptr;
    eng::ui::Text* m_pGetLabel = nullptr;
    int m_nRank = 0;
    bool m_bRewardPending = false;
    int m_nTotalScore = 0;
    int m_nMatchScore = 0;
    int m_nShownTotal = 0;
    int m_nShownScore = 0;
    int m_nStepsLeft = kSteps;
    int m_nStep = 0;
};
