#pragma once
// Static node helpers shared by the screens: sprites from an image file, a
// cached sprite frame or a file's raw bytes; node boxes in world
// coordinates, whole or narrowed by fractions of the box; a world rectangle
// in a node's space; the duration of an armature's current movement.

#include <string>

#include "object/Rect.h"

namespace eng {
class Armature;
class Node;
class Sprite;
}  // namespace eng

class Vesk_UI_Helper {
public:
    Vesk_UI_Helper() = delete;

    // Sprite kinds of createSprite.
    enum { kSpriteFromFile = 0, kSpriteFromFrame = 1, kSpriteFromBytes = 2 };

    // Kind 0: from the image file `name`; kind 1: from the frame `name` of
    // the shared sprite-frame cache (a missing frame logs "Invalid
    // spriteFrameName: <name>"); kind 2: from the raw bytes of the file at
    // the file-system path `name`. Null when it cannot be made, and for any
    // other kind.
    static eng::Sprite* createSprite(const std::string& name, int kind);

    // The node's (0, 0, width, height) through its node-to-world transform;
    // the zero rectangle for a null node.
    static eng::Rect getNodeToWorldBox(const eng::Node* node);
    // The world box narrowed by fractions of its size: x + w * fx,
    // y + h * fy, w * fw, h * fh.
    static eng::Rect getNodeToWorldBox_lb_wh(const eng::Node* node, float fx, float fy, float fw, float fh);
    // The same with left, bottom, right and top fractions.
    static eng::Rect getNodeToWorldBox_lb_rt(const eng::Node* node, float fl, float fb, float fr, float ft);
    // A world rectangle in the node's space; zero for a null node.
    static eng::Rect getWorldToNodeBox(const eng::Node* node, const eng::Rect& rect);

    // Speed scale x frames of the current movement / n; 0 for a null
    // armature or n below 1.
    static float getArmatureAniDuration(const eng::Armature* armature, int n);
};
