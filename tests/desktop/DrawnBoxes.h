#pragma once
// What the last frame's draw records say about a node's texts and pictures:
// the identities a node draws under, the part of a record's box that is
// drawn, whether two boxes overlap, and a record told for a failure.

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/Rect.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace drawn {

// The node and everything under it, as the identities draw records carry
// (a text widget draws through a label of its own that is not a child).
inline void subtree(const eng::Node* node, std::set<const void*>& out) {
    out.insert(node);
    if (const auto* text = dynamic_cast<const eng::ui::TextBMFont*>(node)) {
        out.insert(text->getVirtualRenderer());
    }
    if (const auto* text = dynamic_cast<const eng::ui::Text*>(node)) {
        out.insert(text->getVirtualRenderer());
    }
    for (const eng::Node* child : node->getChildren()) {
        subtree(child, out);
    }
}

// The node and all its ancestors are visible.
inline bool shows(const eng::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The part of a record's box that is drawn (its clip applied).
inline eng::Rect box(const eng::DrawRecord& record) {
    if (!record.clipped) {
        return record.worldRect;
    }
    const eng::Rect& a = record.worldRect;
    const eng::Rect& c = record.clipRect;
    const float x0 = std::max(a.getMinX(), c.getMinX());
    const float y0 = std::max(a.getMinY(), c.getMinY());
    const float x1 = std::min(a.getMaxX(), c.getMaxX());
    const float y1 = std::min(a.getMaxY(), c.getMaxY());
    return x1 > x0 && y1 > y0 ? eng::Rect(x0, y0, x1 - x0, y1 - y0) : eng::Rect();
}

// Overlap of more than a point each way (rims that only touch do not count).
inline bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 1.0f && h > 1.0f;
}

// `outer` holds `inner` (to a point).
inline bool holds(const eng::Rect& outer, const eng::Rect& inner) {
    return outer.getMinX() <= inner.getMinX() + 1.0f && outer.getMinY() <= inner.getMinY() + 1.0f &&
           outer.getMaxX() >= inner.getMaxX() - 1.0f && outer.getMaxY() >= inner.getMaxY() - 1.0f;
}

// Records that draw nothing of their own.
inline bool drawsNothing(const eng::DrawRecord& record) {
    return record.opacity == 0 || record.kind == "stencil_begin" || record.kind == "stencil_end";
}

inline std::string describe(const eng::DrawRecord& record) {
    std::ostringstream text;
    const eng::Rect& r = record.worldRect;
    text << record.kind << " \"" << record.key << "\" of node [" << record.nodeName << "] tag " << record.nodeTag
         << " at (" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
    return text.str();
}

}  // namespace drawn
