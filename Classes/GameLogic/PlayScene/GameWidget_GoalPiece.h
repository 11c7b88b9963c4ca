#pragma once
// The picture of one item goal: the animated piece the board shows for the
// item type and sub-type ("play_ani_<type>" playing "<type>_<sub>_0"),
// framed in a 78 x 78 holder. Every screen that shows a level's item goals
// builds them with createPieceIcon.
//
// The class is also a node of its own: the icon over a label counting
// collected against needed pieces, with a tick that pops up each time the
// goal becomes met and a short pulse when a piece arrives.

#include "GameLogic/GameMode/GameModel_ItemGoal.h"
#include "core/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GameWidget_GoalPiece : public eng::Node {
public:
    static constexpr float kHolderSize = 78.0f;
    static constexpr float kPieceScale = 0.92f;

    // The holder (anchor in the middle, 78 x 78) with the piece at its
    // centre; an empty holder when no armature can be made; null only when
    // the holder itself cannot be made. Callers scale it themselves.
    static eng::Node* createPieceIcon(int type, int subType);
    static eng::Node* createPieceIcon(const GameModel_ItemGoal& goal);

    static GameWidget_GoalPiece* create();
    bool init() override;

    // Replaces the icon and lays the node out: the icon on top, the count
    // centred under it.
    void setType(int type, int subType);
    void setModel(const GameModel_ItemGoal& goal);
    void refresh(const GameModel_ItemGoal& goal);
    // The count in yellow while have < need, white once met; the tick pops
    // (scale 2.0 to 1.0 in 0.2 s, sound "fx_8") each time the goal becomes
    // met. Nothing is shown once the count is switched off.
    void refresh(int have, int need);
    void hideLabelOfCount();
    // A collected piece arrives: -1 for either number counts one more than
    // the stored count; the icon pulses.
    void hitGoal(int have, int need);

    eng::Node* getIcon() const { return m_pIcon; }
    eng::Sprite* getTick() const { return m_pTick; }
    eng::Label* getCountLabel() const { return m_pCountLabel; }
    bool isDone() const { return m_bDone; }

protected:
    GameWidget_GoalPiece() = default;
    ~GameWidget_GoalPiece() override = default;

private:
    eng::Node* m_pIcon = nullptr;
    eng::Sprite* m_pTick = nullptr;
    eng::Label* m_pCountLabel = nullptr;
    bool m_bHideCount = false;
    bool m_bDone = false;
    int m_nNeed = 0;
    int m_nHave = 0;
};
