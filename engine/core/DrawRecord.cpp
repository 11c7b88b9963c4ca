/*
 * Fills display-list records from a node and swaps them cheaply. The forNode and setForNode
 * overloads all end in the last setForNode, which snapshots the node's displayed state, so later
 * changes to the node do not alter the record.
 */
#include "core/DrawRecord.h"

#include "core/Node.h"

#include <utility>

namespace eng {

// Has to list every field: one left out would stay behind with the wrong record.
void swap(DrawRecord& a, DrawRecord& b) noexcept {
    using std::swap;
    a.kind.swap(b.kind);
    a.key.swap(b.key);
    swap(a.localRect, b.localRect);
    swap(a.transform, b.transform);
    swap(a.worldRect, b.worldRect);
    swap(a.opacity, b.opacity);
    swap(a.color, b.color);
    swap(a.globalZOrder, b.globalZOrder);
    swap(a.clipped, b.clipped);
    swap(a.clipRect, b.clipRect);
    swap(a.source, b.source);
    a.nodeName.swap(b.nodeName);
    swap(a.nodeTag, b.nodeTag);
    a.payload.swap(b.payload);
}

DrawRecord DrawRecord::forNode(const std::string& kind, const Node& node, const Mat4& transform) {
    DrawRecord r;
    r.setForNode(kind, node, transform);
    return r;
}

DrawRecord DrawRecord::forNode(const std::string& kind, const Node& node, const Mat4& transform,
                               const Rect& localRect) {
    DrawRecord r;
    r.setForNode(kind, node, transform, localRect);
    return r;
}

void DrawRecord::setForNode(std::string_view kindName, const Node& node, const Mat4& nodeTransform) {
    // Without a rectangle of its own, the record covers the content size from the node's local
    // origin.
    setForNode(kindName, node, nodeTransform, Rect(Vec2::ZERO, node.getContentSize()));
}

void DrawRecord::setForNode(std::string_view kindName, const Node& node, const Mat4& nodeTransform, const Rect& rect) {
    kind.assign(kindName.data(), kindName.size());
    key.clear();
    localRect = rect;
    transform = nodeTransform;
    worldRect = nodeTransform.transformRect(rect);
    opacity = node.getDisplayedOpacity();
    color = node.getDisplayedColor();
    globalZOrder = node.getGlobalZOrder();
    // The record may be a reused one, so the old clip is cleared here; Renderer::record fills in
    // the new one.
    clipped = false;
    clipRect = Rect::ZERO;
    source = &node;
    nodeName = node.getName();
    nodeTag = node.getTag();
    payload.reset();
}

}  // namespace eng
