#pragma once
// The friends' results panel of a level, shown by the level-start dialog
// and the result screen: one card per result of the player's social
// friends and the player, best score first, with the place and a crown on
// the first three. While the player is not logged in to the social network
// it shows a connect box instead (two headings and a connect button, with
// the 20-gold badge while the one-time login reward is due).
//
// Its host creates it, names the level, adds it, gives it its size and
// lays it out:
//   FriendRankLayer* panel = FriendRankLayer::create();
//   panel->setCheckId(level);
//   host->addChild(panel, z);
//   panel->setContentSize(eng::Size(650, 280));
//   panel->resetPos(1.0f);
// The wide arrangement (a horizontal list) is used when the visible width
// is below the height, the tall one (a rotated backdrop, a vertical list)
// otherwise. A login result ("notify_fb_connect") is heard while the panel
// is on the stage. When a level has no result at all the whole panel is
// hidden for good.

#include <string>

#include "core/Layer.h"

namespace eng {
class Label;
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace eng

class FriendRankLayer : public eng::Layer {
public:
    static FriendRankLayer* create();

    // The level whose friends' results the panel lists; builds nothing.
    void setCheckId(int level) { checkId = level; }
    int getCheckId() const { return checkId; }
    // Lays the panel out for the screen shape inside its content size (a
    // panel smaller than its backdrop takes the whole arrangement, backdrop
    // included, at its scale), sets the headings and chooses what it
    // shows. The argument is not used.
    void resetPos(float scale);
    // The connect box while logged out, else the level's cards.
    void initPanel();
    // Rebuilds the cards of the level.
    void initFriendList();
    // "notify_fb_connect": "1" a login, "0" a failed one, "" nothing.
    void fbConnectCallBack(const std::string& payload);

    eng::Layer* getConnectBox() const { return connectBox; }
    eng::Scale9Sprite* getBackground() const { return background; }
    eng::ui::ListView* getFriendList() const { return friendList; }
    eng::Label* getTitleLabel() const { return titleLabel; }
    eng::Label* getTipsLabel() const { return tipsLabel; }
    eng::ui::Button* getConnectButton() const { return connectButton; }
    eng::Sprite* getRewardBadge() const { return rewardBadge; }

protected:
    FriendRankLayer();
    ~FriendRankLayer() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;

private:
    void buildConnectButton();

    eng::Layer* connectBox = nullptr;
    eng::Scale9Sprite* background = nullptr;
    eng::ui::ListView* friendList = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Label* tipsLabel = nullptr;
    eng::ui::Button* connectButton = nullptr;
    eng::Sprite* rewardBadge = nullptr;
    int checkId = 1;
};
