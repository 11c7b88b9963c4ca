#pragma once
// The node that shows the piece of one cell: an armature "play_ani_<type>"
// playing the movement of its status (special kind, hit stage or counter),
// a number on counting pieces, the selected and hinted looks, a short
// effect when a plain jewel becomes special, and an occasional shine.
//
// It is a clip node, so that it can be cut at a cell's edge while it
// travels along a drop path. Its anchor is its centre and its content size
// that of its armature.

#include <cstdint>
#include <vector>

#include "core/CreateFunc.h"
#include "GameLogic/PlayScene/GameWidget_ClipNode.h"

class GameModel_ChessCell;

namespace eng {
class Armature;
class Label;
}  // namespace eng

class GameWidget_ChessPiece : public GameWidget_ClipNode {
public:
    ENG_CREATE_FUNC(GameWidget_ChessPiece)

    bool init() override;

    // Shows a piece of `type` in `status`. A type outside 1 to the piece
    // animation count changes nothing; a type without an armature logs
    // "load failure: <name>" and still stores type and status.
    void changeStatus(int type, int status);
    // changeStatus with the cell's item type and special byte.
    void change(GameModel_ChessCell* cell);
    // The effect of a plain jewel turning special (at most one at a time).
    void playStatusChangingFx(int type, int status, bool force);
    // Looks: 0 plain, 1 selected, 2 hint (other values are stored only).
    void updateItemAniMode(int mode);
    int getAniStatus() const { return m_nAniMode; }
    // Starts one shine at a random moment of the next seconds; false when
    // the piece cannot shine now.
    bool playRndJewelFx();

    int getType() const { return m_nType; }
    int getStatus() const { return m_nStatus; }
    eng::Armature* getArmature() const { return m_pArmature; }
    eng::Label* getCountLabel() const { return m_pCountLabel; }
    eng::Armature* getSelectAni() const { return m_pSelectAni; }
    eng::Armature* getHintAni() const { return m_pHintAni; }
    eng::Armature* getShine() const { return m_pShine; }
    bool isStatusFxPlaying() const { return m_bStatusFx; }

    // For a colour piece being removed: the (x, y) pairs of the cells its
    // bolts go to.
    std::vector<int> m_vColorTargets;

protected:
    GameWidget_ChessPiece() = default;
    ~GameWidget_ChessPiece() override;

    void showCount(int type, int status);

    eng::Armature* m_pArmature = nullptr;  // child at z-order 0
    eng::Label* m_pCountLabel = nullptr;   // child at z-order 2, made once
    eng::Armature* m_pSelectAni = nullptr;
    eng::Armature* m_pHintAni = nullptr;
    eng::Node* m_pShineBox = nullptr;  // 78 x 78, child at z-order 2
    uint8_t m_nType = 0;
    int8_t m_nStatus = -1;  // -1: none yet
    uint8_t m_nAniMode = 0;
    eng::Armature* m_pShine = nullptr;  // "jewel_fx" inside the shine box
    bool m_bStatusFx = false;
};
