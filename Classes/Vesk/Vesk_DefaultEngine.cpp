/*
 * Keeps the one shared engine, built on first use; reset and seed change it in place.
 */
#include "Vesk/Vesk_DefaultEngine.h"

Vesk_DefaultEngine::Engine& Vesk_DefaultEngine::engine() {
    static Engine e;
    return e;
}

void Vesk_DefaultEngine::reset() { engine() = Engine(); }

void Vesk_DefaultEngine::seed(Engine::result_type value) { engine().seed(value); }
