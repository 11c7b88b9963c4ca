#pragma once
// The invite-friends screen, as far as the map opens it today: the view
// and the claim callback its reward rows run. Its tiers and connect button
// come with the social screens; until then it shows nothing and its quit
// (the back key's default) removes it.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class InviteFriendsLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "InviteFriendsLayer";

    static InviteFriendsLayer* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

    // Run with the screen after a reward was claimed; empty unless the
    // opener sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit InviteFriendsLayer(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;
};
