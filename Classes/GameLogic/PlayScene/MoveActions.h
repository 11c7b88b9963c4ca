#pragma once
// Moves one piece node along the drop path the model computed for it, cell
// by cell, accelerating as it falls (the distance covered after s seconds
// of moving is (s / 0.12)^1.16 cells), waiting where a step carries a delay
// (one unit = 0.12 s), and passing through portals: it fades out toward one
// cell's edge clipped to that cell, and fades in from the paired cell's
// edge clipped to it.
//
// The geometry is that of 78-point cells, the centre of cell (x, y) at
// (78 x + 39, 78 y + 39) in the item root's space. Every path ends with the
// node on the centre of its last cell, unclipped and fully opaque.

#include <vector>

#include "GameLogic/GameMode/GameModel_ChessItemMoveStepInfo.h"
#include "core/ActionInterval.h"
#include "object/Vec2.h"

class GameWidget_ClipNode;

class MoveActions : public eng::ActionInterval {
public:
    // Null for an empty path.
    static MoveActions* create(std::vector<GameModel_ChessItemMoveStepInfo> path);

    ~MoveActions() override;
    MoveActions* clone() const override;
    // A path cannot be played backwards: null.
    MoveActions* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float progress) override;

    bool initWithPath(const std::vector<GameModel_ChessItemMoveStepInfo>& path);
    // (n^(1/1.16) + the sum of the delays) x 0.12 s for n steps.
    float getTimeToMove() const;
    // The step played at `elapsed` seconds and the fraction of it done.
    int getMoveActionIndex(float elapsed, float& fraction) const;
    // The cell under a point, and the centre of a cell (fractional
    // coordinates give points between centres: x + 0.5 is the right edge).
    static eng::Vec2 getItemXY(float px, float py);
    static eng::Vec2 getItemPos(float x, float y);

    const std::vector<GameModel_ChessItemMoveStepInfo>& getPath() const { return m_vPath; }

protected:
    MoveActions() = default;

    std::vector<GameModel_ChessItemMoveStepInfo> m_vPath;
    eng::Vec2 m_ptDelta;  // displacement of the current (half) step
    eng::Vec2 m_ptStart;  // where it starts
    int m_nCurStep = -1;
    int m_nPortalHalf = 0;  // 0 none yet, 1 leaving, 2 entering half

private:
    // getMoveActionIndex, also telling whether the time lies past the
    // path's end (the index is then 0).
    int findStep(float elapsed, float& fraction, bool& pastEnd) const;
    void updatePlainStep(int index, float fraction);
    void updatePortalStep(int index, float fraction);

    GameWidget_ClipNode* m_pClip = nullptr;  // the target when it is a clip node
};
