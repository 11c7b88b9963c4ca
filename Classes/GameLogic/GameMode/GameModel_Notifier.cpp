/*
 * Keeps one shared pointer that post reads at each call. A dying notifier clears it only if still
 * current, so destroying a replaced one leaves its successor installed.
 */
#include "GameLogic/GameMode/GameModel_Notifier.h"

namespace {

GameModel_Notifier* s_current = nullptr;

}  // namespace

GameModel_Notifier::~GameModel_Notifier() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

void GameModel_Notifier::setCurrent(GameModel_Notifier* notifier) { s_current = notifier; }

GameModel_Notifier* GameModel_Notifier::getCurrent() { return s_current; }

void GameModel_Notifier::post(const std::string& name, const std::string& payload, bool immediate) {
    if (s_current != nullptr) {
        s_current->postNotify(name, payload, immediate);
    }
}
