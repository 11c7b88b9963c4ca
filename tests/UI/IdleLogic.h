#pragma once
// A game logic that does nothing, for headless games whose screens the
// tests (or a benchmark) drive themselves; its first view is named but
// never registered.

#include <string>

#include "Vesk/I_Vesk_GameLogic.h"

class IdleLogic : public I_Vesk_GameLogic {
public:
    void onPause() override {}
    void onResume() override {}
    void onMsg(Vesk_Message* /*message*/) override {}
    void doRun(float /*dt*/) override {}
    void doPayResult(Vesk_Message* /*message*/) override {}
    std::string getFristViewName() const override { return "UIKitTestView"; }
    std::string getFristViewParameters() const override { return ""; }
};
