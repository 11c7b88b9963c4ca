#pragma once
// The stack of pictures of the social friends who stand on one level of
// the map (a friend stands on the level its record count equals). The
// first friend lies on top; a tap spreads the stack for 3 s, after which
// it collapses by itself.

#include <vector>

#include "render/Sprite.h"

namespace eng {
class Layer;
}  // namespace eng

class ImageSprite : public eng::Sprite {
public:
    static constexpr float kLayerWidth = 90.0f;
    static constexpr float kLayerHeight = 110.0f;
    // Layers 20 apart while stacked; spread by their height less 35.
    static constexpr float kStackStep = 20.0f;
    static constexpr float kSpreadOverlap = 35.0f;
    static constexpr float kSpreadSeconds = 3.0f;

    explicit ImageSprite(int level);
    ~ImageSprite() override;

    bool init() override;
    // Rebuilds the stack from the friends who play the game.
    void initImage();
    // Spreads the stack for kSpreadSeconds; nothing while it is spread.
    void onSelImage();

    int getLevel() const { return m_nLevel; }
    bool isSpread() const { return m_bSpread; }
    const std::vector<eng::Layer*>& getFriendLayers() const { return m_vFriendLayers; }

private:
    void collapse();

    std::vector<eng::Layer*> m_vFriendLayers;  // children of the stack
    int m_nLevel = 0;
    bool m_bSpread = false;
};
