#pragma once
// A node that can cut its own drawing and its children's to a rectangle of
// the screen: the on-screen box of one cell's grid tile. Pieces and sky
// covers derive from it, so that a piece passing a portal or entering the
// board is seen only inside the cell it leaves or enters.
//
// The clip is applied through the GL view's scissor when the renderer runs
// the node's commands: a scissor already active (a clipped ancestor) is
// narrowed to the overlap and put back afterwards. A clip that misses the
// active scissor draws nothing of the node.

#include <cstdint>

#include "core/CreateFunc.h"
#include "core/CustomCommand.h"
#include "core/Node.h"
#include "object/Rect.h"

class GameWidget_Chessboard;

class GameWidget_ClipNode : public eng::Node {
public:
    // Clip modes: both non-zero modes clip in the same way.
    enum : int8_t { CLIP_OFF = 0, CLIP_OUT = 1, CLIP_IN = 2 };

    ENG_CREATE_FUNC(GameWidget_ClipNode)

    bool init() override;
    void visit(eng::Renderer* renderer, const eng::Mat4& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;
    // Sets this node's opacity and passes it to every direct child.
    void setOpacity(uint8_t opacity) override;

    // The clip rectangle becomes the world box of the board's grid tile of
    // cell (x, y); nothing changes when the node lies in no board.
    void setClipIn(int x, int y);
    void setClipOut(int x, int y);
    void setClipIn(const eng::Rect& worldRect);
    void setClipOut(const eng::Rect& worldRect);
    void setClipClose();

    // The first board among the node's ancestors, kept once found.
    GameWidget_Chessboard* getCurrentChessboard();

    int getClipMode() const { return m_nClipMode; }
    const eng::Rect& getClipRect() const { return m_rcClip; }

protected:
    GameWidget_ClipNode() = default;
    ~GameWidget_ClipNode() override = default;

    void onBeforeDraw();
    void onAfterDraw();

    int8_t m_nClipMode = CLIP_OFF;
    // During one drawing pass: a scissor was active before this node and is
    // put back after it.
    bool m_bScissorRestore = false;
    eng::Rect m_rcClip;  // world points, taken when the clip was set
    eng::Rect m_rcSavedScissor;
    eng::CustomCommand m_beforeDrawCommand;
    eng::CustomCommand m_afterDrawCommand;
    GameWidget_Chessboard* m_pBoard = nullptr;  // not owned
};
