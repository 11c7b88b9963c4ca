#include "core/DrawRecord.h"

#include "core/Node.h"

namespace eng {

DrawRecord DrawRecord::forNode(const std::string& kind, const Node& node, const Mat4& transform) {
    return forNode(kind, node, transform, Rect(Vec2::ZERO, node.getContentSize()));
}

DrawRecord DrawRecord::forNode(const std::string& kind, const Node& node, const Mat4& transform,
                               const Rect& localRect) {
    DrawRecord r;
    r.kind = kind;
    r.localRect = localRect;
    r.transform = transform;
    r.worldRect = transform.transformRect(localRect);
    r.opacity = node.getDisplayedOpacity();
    r.color = node.getDisplayedColor();
    r.globalZOrder = node.getGlobalZOrder();
    r.source = &node;
    r.nodeName = node.getName();
    r.nodeTag = node.getTag();
    return r;
}

}  // namespace eng
