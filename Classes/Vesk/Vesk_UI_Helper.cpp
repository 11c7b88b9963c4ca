/*
 * Builds sprites from three kinds of source and converts boxes between node and world space. The
 * raw-bytes path reads the file itself, decodes it to an image and uploads that to a new texture
 * on every call. The fractional box methods all rest on getNodeToWorldBox, and null nodes give the
 * zero rectangle throughout.
 */
#include "Vesk/Vesk_UI_Helper.h"

#include <cstdio>
#include <vector>

#include "base/Log.h"
#include "object/AffineTransform.h"
#include "core/Node.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"

namespace {

// Takes the size by seeking to the end, then rewinds and reads everything in one call. A failed
// seek or a short read gives false; an empty file succeeds with no bytes, so the caller has to
// test for that.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Reached on success and failure alike, so the handle is closed either way.
    std::fclose(file);
    return ok;
}

// Each object made with new here is released on every path: the image once the texture has been
// made or refused, the texture once the sprite has been created.
eng::Sprite* spriteFromBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes) || bytes.empty()) {
        return nullptr;
    }
    auto* image = new eng::Image();
    const bool decoded = image->initWithImageData(bytes.data(), bytes.size());
    bytes.clear();
    if (!decoded) {
        image->release();
        return nullptr;
    }
    auto* texture = new eng::Texture2D();
    const bool made = texture->initWithImage(image);
    image->release();
    if (!made) {
        texture->release();
        return nullptr;
    }
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

}  // namespace

eng::Sprite* Vesk_UI_Helper::createSprite(const std::string& name, int kind) {
    switch (kind) {
    case kSpriteFromFile:
        return eng::Sprite::create(name);
    case kSpriteFromFrame: {
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // Tested here so that the log can name the missing frame.
        if (frame == nullptr) {
            ENG_LOG("Invalid spriteFrameName: %s", name.c_str());
            return nullptr;
        }
        return eng::Sprite::createWithSpriteFrame(frame);
    }
    case kSpriteFromBytes:
        return spriteFromBytes(name);
    default:
        return nullptr;
    }
}

eng::Rect Vesk_UI_Helper::getNodeToWorldBox(const eng::Node* node) {
    if (node == nullptr) {
        return eng::Rect::ZERO;
    }
    const eng::Size& size = node->getContentSize();
    // The result has only an origin and a size, so a rotated node's angle is not kept.
    return eng::RectApplyAffineTransform(eng::Rect(0.0f, 0.0f, size.width, size.height),
                                         node->getNodeToWorldAffineTransform());
}

eng::Rect Vesk_UI_Helper::getNodeToWorldBox_lb_wh(const eng::Node* node, float fx, float fy, float fw, float fh) {
    if (node == nullptr) {
        return eng::Rect::ZERO;
    }
    // A box at (100, 50) sized 200 x 80 with fractions 0.25, 0.5, 0.5, 0.25 gives origin (150, 90)
    // and size 100 x 20.
    const eng::Rect box = getNodeToWorldBox(node);
    return eng::Rect(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy, box.size.width * fw,
                     box.size.height * fh);
}

eng::Rect Vesk_UI_Helper::getNodeToWorldBox_lb_rt(const eng::Node* node, float fl, float fb, float fr, float ft) {
    // Edges become a size: left 0.25 and right 0.75 give a width fraction of 0.5. A null node is
    // handled by the called method.
    return getNodeToWorldBox_lb_wh(node, fl, fb, fr - fl, ft - fb);
}

eng::Rect Vesk_UI_Helper::getWorldToNodeBox(const eng::Node* node, const eng::Rect& rect) {
    if (node == nullptr) {
        return eng::Rect::ZERO;
    }
    return eng::RectApplyAffineTransform(rect, node->getWorldToNodeAffineTransform());
}

float Vesk_UI_Helper::getArmatureAniDuration(const eng::Armature* armature, int n) {
    // Refusing n below 1 also keeps the division below from dividing by zero.
    if (armature == nullptr || n < 1 || armature->getAnimation() == nullptr) {
        return 0.0f;
    }
    const eng::ArmatureAnimation* animation = armature->getAnimation();
    return animation->getSpeedScale() * static_cast<float>(animation->getRawDuration()) / static_cast<float>(n);
}
