#pragma once
// Runs a check once per seed of the shared shuffle engine, so a rule that
// must hold whatever order the random neighbours or candidates come in is
// seen under several orders.

#include <gtest/gtest.h>

#include "Vesk/Vesk_DefaultEngine.h"

namespace seeded_runs {

template <class Check>
void forEachSeed(int seeds, Check check) {
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "engine seed " << seed);
        Vesk_DefaultEngine::seed(static_cast<Vesk_DefaultEngine::Engine::result_type>(seed));
        check();
    }
    Vesk_DefaultEngine::reset();
}

}  // namespace seeded_runs
