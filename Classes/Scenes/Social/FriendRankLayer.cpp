#include "Scenes/Social/FriendRankLayer.h"

FriendRankLayer* FriendRankLayer::create() {
    auto* panel = new FriendRankLayer();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

void FriendRankLayer::resetPos(float scale) { m_fScale = scale; }
