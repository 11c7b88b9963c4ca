#pragma once
// The process-wide "standard default engine": one default-constructed
// std::minstd_rand0 (seed 1) that the game never seeds, so its sequence
// repeats in every run, with our own Fisher-Yates shuffle (the standard
// library's distributions differ between implementations). Only the board
// rules draw from it; other shuffles pass an engine of their own (a
// Vesk_RandomStream). Tests reset or seed it, or pass their own engine.

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

class Vesk_DefaultEngine {
public:
    Vesk_DefaultEngine() = delete;

    using Engine = std::minstd_rand0;

    static Engine& engine();
    // Back to the default-constructed state (the one seeding point).
    static void reset();
    static void seed(Engine::result_type value);

    // A uniform integer in [0, n) drawn from `e` without modulo bias; 0 for n < 2.
    template <typename E>
    static uint32_t below(E& e, uint32_t n) {
        if (n < 2) {
            return 0;
        }
        const uint64_t range = static_cast<uint64_t>(E::max() - E::min()) + 1;
        const uint64_t limit = range - range % n;
        uint64_t v;
        do {
            v = static_cast<uint64_t>(e() - E::min());
        } while (v >= limit);
        return static_cast<uint32_t>(v % n);
    }

    // Fisher-Yates: from the last position down, swap with a position at or below it.
    template <typename It, typename E>
    static void shuffle(It first, It last, E& e) {
        auto n = std::distance(first, last);
        for (auto i = n - 1; i > 0; --i) {
            auto j = below(e, static_cast<uint32_t>(i + 1));
            using std::swap;
            swap(*std::next(first, i), *std::next(first, j));
        }
    }

    template <typename It>
    static void shuffle(It first, It last) {
        shuffle(first, last, engine());
    }
};
