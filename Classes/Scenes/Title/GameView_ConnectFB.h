#pragma once
// The social-connect invitation: a title, four lines of explanation, the
// connect button with the gold hint while the one-time login reward is not
// taken (decided once, when the popup is made), and a close button. The
// connect button starts the social login and the popup stays; a successful
// login ("notify_fb_connect" reading true) closes it, any other answer
// leaves it as it is. The back key closes it unless a tutorial guide runs;
// its quit stays the base's, which does nothing; over the title the back
// key reaches it through closeOverScreen, which answers as onKeyBack.

#include <string>

#include "Scenes/Shop/ShopPopup.h"

class GameView_ConnectFB : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameView_ConnectFB";
    static constexpr const char* kLayoutFile = "ConnectFB.json";
    static constexpr const char* kSection = "fbbox";
    // The four explanation lines take this font size after their style.
    static constexpr int kTipsFontSize = 22;

    VESK_VIEW_CREATE_ME(GameView_ConnectFB)

    bool buildContent(const ViewLayout& layout) override;
    void onEnter() override;
    void onKeyBack() override;
    // Over the title the back key closes the invitation as its own does.
    void closeOverScreen() override;

    void fbConnectCallBack(const std::string& payload);

protected:
    explicit GameView_ConnectFB(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;
};
