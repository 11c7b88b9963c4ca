#pragma once
// A booster's icon: its picture name from the tool table, and a sprite of
// that frame.

#include <string>

namespace eng {
class Sprite;
}

class GameMgr_Asset {
public:
    GameMgr_Asset() = delete;

    // The tool's icon name followed by ".png"; "icon_daojusuo.png" for a
    // tool without a table row.
    static std::string getPropIconPathByID(int toolId);
    // A sprite of that frame of the sprite-frame cache; null when the frame
    // is not loaded.
    static eng::Sprite* getPropIconSpriteByID(int toolId);
};
