/*
 * Brackets the draw records of a node's children with a begin and an end record that describe the
 * stencil. The stencil is held apart from the child list, so this code itself passes on enter and
 * exit and composes its world matrices. visit() and isPointVisible() both take the area from
 * getStencilWorldRects(), so drawing and point tests agree on it.
 */
#include "render/ClippingNode.h"

#include "core/LayerColor.h"
#include "core/Renderer.h"
#include "render/RenderCreate.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

#include <memory>

namespace eng {
namespace {

bool drawsArea(const Node* node) {
    // A sprite without a texture draws nothing and adds no area.
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->getTexture() != nullptr;
    return dynamic_cast<const Scale9Sprite*>(node) || dynamic_cast<const LayerColor*>(node);
}

// The stencil tree hangs off no parent: its world matrices are composed
// from the clipping node's.
void collect(const Node* node, const Mat4& parentWorld, std::vector<Rect>* out) {
    // Hides the whole subtree, as a hidden node's children are not reached.
    if (!node->isVisible()) return;
    const Mat4 world = parentWorld * node->getNodeToParentTransform();
    if (drawsArea(node)) {
        const Rect r = world.transformRect(Rect(Vec2::ZERO, node->getContentSize()));
        if (r.size.width > 0 && r.size.height > 0) out->push_back(r);
    }
    // Children are visited even if this node draws nothing, so a plain node can group several
    // stencil shapes.
    for (const Node* child : node->getChildren()) collect(child, world, out);
}

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return autoreleaseOrNull(node, node->initWithStencil(stencil));
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    // The old stencil must exit before reset() lets go of it. The new one enters at once if this
    // node is already running; otherwise onEnter() does it later.
    if (m_stencil && isRunning()) m_stencil->onExit();
    m_stencil.reset(stencil);
    if (m_stencil && isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

std::vector<Rect> ClippingNode::getStencilWorldRects() const {
    std::vector<Rect> rects;
    if (!m_stencil) return rects;
    // The stencil is placed in this node's space.
    collect(m_stencil.get(), getNodeToWorldTransform(), &rects);
    return rects;
}

bool ClippingNode::isPointVisible(const Vec2& worldPoint) const {
    bool inside = false;
    for (const Rect& r : getStencilWorldRects()) inside = inside || r.containsPoint(worldPoint);
    // Inversion flips the answer: a point inside gives true != true, so it is hidden. With no
    // stencil nothing is inside, so points are hidden unless inverted.
    return inside != m_inverted;
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    auto info = std::make_shared<StencilDrawInfo>();
    // A snapshot for this visit; moving the stencil afterwards does not alter the queued record.
    info->stencilRects = getStencilWorldRects();
    info->inverted = m_inverted;
    info->alphaThreshold = m_alphaThreshold;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // Begin is queued before the children and end after them, both with this node's global z.
    // Since commands run in global-z order, the pair encloses children that share that value.
    DrawRecord& begin = renderer->addRecordCommand(getGlobalZOrder());
    begin.setForNode(kBeginKind, *this, transform);
    begin.payload = std::move(info);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->addRecordCommand(getGlobalZOrder()).setForNode(kEndKind, *this, transform);
}

}  // namespace eng
