#pragma once
// The node of a cell's sky cover: one armature "play_ani_<type>" per sky
// type, whose movement "<type>_<level>_0" shows the cover's stage.

#include <cstdint>

#include "core/CreateFunc.h"
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"

namespace eng {
class Armature;
}

class GameWidget_SkyNode : public GameWidget_ClipNode {
public:
    ENG_CREATE_FUNC(GameWidget_SkyNode)

    bool init() override;
    void update(float dt) override;

    // Shows sky `type` at `level`: a new type replaces the armature, the
    // level only switches its movement. A type without an armature leaves
    // the node empty.
    void changeSky(int type, int level);

    int getSkyType() const { return m_nSkyType; }
    eng::Armature* getSkyAni() const { return m_pSkyAni; }

protected:
    GameWidget_SkyNode() = default;
    ~GameWidget_SkyNode() override;

    eng::Armature* m_pSkyAni = nullptr;  // child of the node
    uint8_t m_nSkyType = 0;
};
