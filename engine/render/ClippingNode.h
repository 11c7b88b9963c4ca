#pragma once
// Shows its children only where its stencil draws (or, inverted, only
// where it does not). The stencil is not drawn itself; its drawn area is
// the union of the world rectangles of its drawing nodes (sprites, nine-
// slice sprites, colour layers). Pixels below the alpha threshold count as
// outside in a windowed back-end; the headless one uses the rectangles.
//
// Draw record kinds "stencil_begin" (key "", payload StencilDrawInfo) and
// "stencil_end" bracket the children's records.

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/RefPtr.h"

#include <vector>

namespace eng {

struct StencilDrawInfo : DrawPayload {
    std::vector<Rect> stencilRects;  // world rectangles
    bool inverted = false;
    float alphaThreshold = 1.0f;
};

class ClippingNode : public Node {
public:
    static constexpr const char* kBeginKind = "stencil_begin";
    static constexpr const char* kEndKind = "stencil_end";

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }

    // The stencil's drawn area in world points.
    std::vector<Rect> getStencilWorldRects() const;
    // Whether the children show at a world point.
    bool isPointVisible(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;
    bool initWithStencil(Node* stencil);

private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
    float m_alphaThreshold = 1.0f;
};

}  // namespace eng
