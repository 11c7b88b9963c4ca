#pragma once
// One entry of the display list a frame produces. Every drawable appends
// records from its render commands (Renderer::record); the headless tests
// query them and a windowed backend draws them. Kinds are plain strings so
// each drawable defines its own; data a backend needs beyond the common
// fields travels in a payload the drawable subclasses.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "object/Color3B.h"
#include "core/DrawPayload.h"
#include "object/Mat4.h"
#include "object/Rect.h"

namespace eng {

class Node;

struct DrawRecord {
    // The kind core itself draws: a filled rectangle (LayerColor).
    static constexpr const char* kColorRect = "color_rect";

    std::string kind;
    // Frame name, texture key or text: what the kind needs to identify it.
    std::string key;
    // The drawn rectangle in the node's space and the node-to-world matrix.
    Rect localRect;
    Mat4 transform;
    // The axis-aligned box of the drawn rectangle in world points.
    Rect worldRect;
    // Displayed opacity (0-255) and colour, after cascading.
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    float globalZOrder = 0.0f;
    // The effective clip (scissor and clipping nodes) in world points,
    // filled by Renderer::record.
    bool clipped = false;
    Rect clipRect;
    // Which node drew it; an identity only, never dereferenced.
    const void* source = nullptr;
    std::string nodeName;
    int nodeTag = -1;
    std::shared_ptr<const DrawPayload> payload;

    // A record of the node's content rectangle with its displayed colour
    // and opacity.
    // Field by field, cheaper than the three moves of std::swap.
    friend void swap(DrawRecord& a, DrawRecord& b) noexcept;

    static DrawRecord forNode(const std::string& kind, const Node& node, const Mat4& transform);
    static DrawRecord forNode(const std::string& kind, const Node& node, const Mat4& transform, const Rect& localRect);
    // The same written over this record: every field is set, the key
    // emptied and the payload dropped, the strings' storage reused.
    void setForNode(std::string_view kindName, const Node& node, const Mat4& nodeTransform);
    void setForNode(std::string_view kindName, const Node& node, const Mat4& nodeTransform, const Rect& rect);
};

}  // namespace eng
