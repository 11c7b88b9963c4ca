/*
 * Makes the edge shades and fits them to a screen size. create() runs once and fills the caller's
 * array; place() can run again at each size change, because it sets rotation, scale and position
 * outright and adds nothing to earlier values.
 */
#include "Scenes/Map/EdgeShades.h"

#include "object/Vec2.h"
#include "render/Sprite.h"

void EdgeShades::create(eng::Node* parent, int zOrder, eng::Sprite* shades[kCount]) {
    for (int i = 0; i < kCount; ++i) {
        shades[i] = eng::Sprite::createWithSpriteFrameName(kFrame);
        if (shades[i] != nullptr && parent != nullptr) {
            parent->addChild(shades[i], zOrder);
            shades[i]->ignoreAnchorPointForPosition(false);
            shades[i]->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        }
    }
}

void EdgeShades::place(eng::Sprite* const shades[kCount], float width, float height, float bottomDepthPortrait) {
    // A square screen counts as landscape.
    const bool portrait = width < height;
    const struct {
        float rotation;
        float depthPortrait, depthLandscape;
        bool alongWidth;
        eng::Vec2 position;
    } kPlaces[kCount] = {
        {90.0f, 0.3f, 0.1f, true, {width / 2.0f, height}},
        {-90.0f, bottomDepthPortrait, 0.4f, true, {width / 2.0f, 0.0f}},
        {180.0f, 0.6f, 3.0f, false, {width, height / 2.0f}},
        {0.0f, 0.6f, 3.0f, false, {0.0f, height / 2.0f}},
    };
    for (int i = 0; i < kCount; ++i) {
        eng::Sprite* shade = shades[i];
        // Shades whose frame was missing are null in the array and are passed over.
        if (shade == nullptr) {
            continue;
        }
        const float h = shade->getContentSize().height;
        shade->setRotation(kPlaces[i].rotation);
        shade->setScaleX(portrait ? kPlaces[i].depthPortrait : kPlaces[i].depthLandscape);
        // Stretches the frame to the length of its edge: a 320 high frame on a 640 wide top edge
        // gets 2. A frame without height keeps 1, which avoids dividing by zero.
        shade->setScaleY(h > 0.0f ? (kPlaces[i].alongWidth ? width : height) / h : 1.0f);
        shade->setPosition(kPlaces[i].position);
    }
}
