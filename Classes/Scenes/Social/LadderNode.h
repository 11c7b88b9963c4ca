#pragma once
// One row of the ladder table: the place with a crown for places 1 to 3,
// a head picture, the name, the score, the rank's two macaron rewards and
// the prize-wheel mark. The row's background marks the player's own row
// and every odd place; even places have none. Built from "RankingNode.json".

#include "Scenes/Social/LadderNodeState.h"
#include "ui/extension/TableViewCell.h"

namespace eng {
class Sprite;
namespace ui {
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class LadderNode : public eng::extension::TableViewCell {
public:
    static constexpr const char* kLayoutFile = "RankingNode.json";
    // The head picture's scale in its box.
    static constexpr float kHeadScale = 0.6f;

    // Null when the initialisation fails.
    static LadderNode* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual LadderNodeState getState() const;
    // Stores the record without touching the widgets.
    virtual void setState(LadderNodeState state);
    // Stores the record and shows it in row `index`.
    void updateNodeState(int index, LadderNodeState state);

    eng::ui::ImageView* getBg() const { return m_pBg; }
    eng::ui::ImageView* getCrownIcon() const { return m_pCrownIcon; }
    eng::ui::ImageView* getWheelIcon() const { return m_pWheelIcon; }
    eng::Sprite* getHeadSprite() const { return m_pHeadSprite; }

protected:
    LadderNode() = default;
    ~LadderNode() override;

private:
    void showHead(const LadderNodeState& state);

    LadderNodeState m_state;
    eng::ui::ImageView* m_pBg = nullptr;
    eng::ui::Text* m_pRankLabel = nullptr;
    eng::ui::ImageView* m_pCrownIcon = nullptr;
    eng::ui::Layout* m_pHeadLayer = nullptr;
    eng::Sprite* m_pHeadSprite = nullptr;
    eng::ui::Text* m_pNameLabel = nullptr;
    eng::ui::Text* m_pAward1Label = nullptr;
    eng::ui::Text* m_pAward2Label = nullptr;
    eng::ui::ImageView* m_pWheelIcon = nullptr;
    eng::ui::Text* m_pScoreLabel = nullptr;
};
