#pragma once

#include "GameLogic/GameMode/GameModel_Notifier.h"

// Forwards to an application object with a static getInstance() and
// postNotify(name, payload, immediate), such as the framework's Vesk_App.
template <class App>
class GameModel_AppNotifier : public GameModel_Notifier {
public:
    void postNotify(const std::string& name, const std::string& payload, bool immediate) override {
        App* app = App::getInstance();
        if (app != nullptr) {
            app->postNotify(name, payload, immediate);
        }
    }
};
