#pragma once
// The friends' results panel of a level, shown beside the level-start
// dialog and the result screen. Its opener creates it, names the level,
// gives it its size and lays it out:
//   FriendRankLayer* panel = FriendRankLayer::create();
//   panel->setCheckId(level);
//   panel->setContentSize(eng::Size(300, height));
//   panel->resetPos(1.0f);
// For now the panel is the empty strip: the rows of the friends' results
// come with the social screens.

#include "core/Layer.h"

class FriendRankLayer : public eng::Layer {
public:
    static FriendRankLayer* create();

    // The level whose friends' results the panel lists.
    void setCheckId(int level) { m_nCheckId = level; }
    int getCheckId() const { return m_nCheckId; }
    // Lays the panel out for its current content size at that scale.
    void resetPos(float scale);
    float getLayoutScale() const { return m_fScale; }

protected:
    FriendRankLayer() = default;
    ~FriendRankLayer() override = default;

private:
    int m_nCheckId = 0;
    float m_fScale = 1.0f;
};
