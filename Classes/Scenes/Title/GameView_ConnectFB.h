#pragma once
// The social-connect invitation, as far as the title screen opens it today:
// the view and its back key, which closes it (not while a tutorial guide
// runs). Its quit stays the base's, which does nothing. The popup's texts,
// buttons and layout come with the invitation screen; until then it shows
// nothing.

#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

class GameView_ConnectFB : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "GameView_ConnectFB";

    static GameView_ConnectFB* createMe(const std::string& parameter);
    static void registerView();

    void onKeyBack() override;

protected:
    explicit GameView_ConnectFB(const std::string& /*parameter*/) {}

private:
    friend class Vesk_Mgr_DynamicView;
};
