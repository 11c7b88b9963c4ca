#pragma once
// The game's logic object, installed by Vesk_App::startWithLogic. The logic
// tick hands it every queued message, then lets it run once.

#include <string>

class Vesk_Message;

class I_Vesk_GameLogic {
public:
    virtual ~I_Vesk_GameLogic() = default;

    virtual void onPause() = 0;
    virtual void onResume() = 0;
    virtual void onMsg(Vesk_Message* message) = 0;
    virtual void doRun(float dt) = 0;
    virtual void doPayResult(Vesk_Message* message) = 0;
    // The view the application opens first, and its parameter.
    virtual std::string getFristViewName() const = 0;
    virtual std::string getFristViewParameters() const = 0;
};
