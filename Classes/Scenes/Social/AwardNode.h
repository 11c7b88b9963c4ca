#pragma once
// One sector of the prize wheel: a radial wedge from angle 0 to the
// sector's end angle (the sectors added before it hide all but its own
// part) and, in the middle of the sector, the prize icon with its amount
// of macarons of kind 2, kept upright whatever the wheel's rotation. The
// drawn sector's icon pulses when the wheel stops.

#include "core/Node.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

class AwardNode : public eng::Node {
public:
    // The middle of the sectors lies on a circle of this radius.
    static constexpr float kRadius = 170.0f;
    // The sector drawn over its own picture.
    static constexpr int kMarkedSector = 2;

    // Null when the node's initialisation fails.
    static AwardNode* create(int index, int count, float endAngle, float startAngle, float wheelRotation);

    void onEnter() override;
    void onExit() override;

    // Pulses the prize icon when `index` is this sector's.
    void turntableEndCallBack(int index);

    int getIndex() const { return m_nIndex; }
    eng::Sprite* getAwardIcon() const { return m_pAwardIcon; }
    eng::ProgressTimer* getSectorTimer() const { return m_pSectorTimer; }

protected:
    AwardNode() = default;
    ~AwardNode() override;

private:
    bool initSector(int index, int count, float endAngle, float startAngle, float wheelRotation);

    eng::Sprite* m_pAwardIcon = nullptr;
    eng::ProgressTimer* m_pSectorTimer = nullptr;
    int m_nIndex = 0;
};
