#pragma once
// The invite screen the map's friends button opens: six reward tiers for
// invited social friends above a bottom panel that offers the social
// connect button (not connected) or the invite button with the number of
// friends invited so far (connected). Close and the back key slide the
// bottom panel out and play the popup's exit.

#include <functional>
#include <string>

#include "UI/PopupView.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng
class InviteFriendsNode;

class InviteFriendsLayer : public PopupView {
public:
    static constexpr const char* kViewName = "InviteFriendsLayer";
    static constexpr const char* kLayoutFile = "InviteFriends.json";
    static constexpr int kTierCount = 6;
    // The z-order of the connect result's alert on the screen.
    static constexpr int kAlertZOrder = 2;

    VESK_VIEW_CREATE_ME(InviteFriendsLayer)

    ~InviteFriendsLayer() override;
    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;

    // "notify_fb_connect": "1" when the social login succeeded.
    void fbConnectCallBack(const std::string& payload);
    // "notify_invite_friend" and "notify_get_invite_list".
    void inviteFriendsCallBack(const std::string& payload);
    void initNode();
    // Every tier refreshed, the screen laid out again.
    void updateViewState();

    // The tier with tag 0 to 5 (tier id - 1), or null.
    InviteFriendsNode* getTier(int tag) const;

    // Run with the screen after a tier was claimed; empty unless the
    // opener sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit InviteFriendsLayer(const std::string& parameter);

    bool buildContent(const ViewLayout& layout) override;
    float playEntrance() override;
    // The invitation panel along the bottom of a tall screen, against the
    // right edge of a wide one.
    void fitContent(float width, float height) override;
    void onClosing() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void showConnectState();
    void renewBottomTexts();

    eng::ui::Layout* m_pNodeLayer = nullptr;
    eng::ui::Layout* m_pBottomLayer = nullptr;
    eng::ui::ImageView* m_pBottomBg = nullptr;
    eng::ui::Layout* m_pTextArea = nullptr;
    eng::ui::Text* m_pConnectText = nullptr;
    eng::ui::Text* m_pInvitedText = nullptr;
    eng::ui::Button* m_pConnectButton = nullptr;
    eng::ui::Button* m_pInviteButton = nullptr;
};
