#pragma once
// The button of one level on the map: the art by lock state and boss, the
// level number (shown while the level is open) and the player's stars.
// Taps are not handled here: the map finds the button under a tap.

#include <string>

#include "object/Vec2.h"
#include "render/Sprite.h"

class LevelPoint;

namespace eng {
class Label;
}  // namespace eng

class buttonSprite : public eng::Sprite {
public:
    static constexpr const char* kNumberFont = "super-30_2.fnt";
    static constexpr const char* kStarImage = "xx1.png";

    buttonSprite(const LevelPoint& point, bool unlocked, int stars);
    ~buttonSprite() override;

    bool init() override;

    // The art of the new state (unchanged when the art or its texture is
    // missing); the number shows only while open.
    void setUnlock(bool unlocked);
    int getLevel() const { return m_nLevel; }
    // The hidden-level id, 0 for none.
    int getType() const { return m_nHideKind; }
    bool isUnlocked() const { return m_bUnlocked; }
    bool isBoss() const { return m_bBoss; }
    int getStars() const { return m_nStars; }
    eng::Sprite* getArt() const { return m_pArt; }
    eng::Label* getNumberLabel() const { return m_pNumberLabel; }

    // The picture for a state: "but_1.png" to "but_4.png".
    static std::string artFor(bool unlocked, bool boss);

private:
    void addStars();

    eng::Sprite* m_pArt = nullptr;
    eng::Label* m_pNumberLabel = nullptr;
    eng::Vec2 m_vPoint;
    int m_nLevel = 0;
    bool m_bBoss = false;
    bool m_bUnlocked = false;
    int m_nStars = 0;
    int m_nHideKind = 0;
};
