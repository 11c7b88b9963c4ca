#pragma once
// The shuffle functor over the framework random generator: called with n it
// gives 0 for n < 2, else Vesk_Helper::rndInt(0, n - 1).

#include <iterator>
#include <utility>

class Vesk_Helper_RandomNumberGenerator {
public:
    int operator()(int n) const;

    // The standard random shuffle: for each position i but the last, with
    // d positions from i to the end, swap i with i + gen(d).
    template <typename It, typename Gen>
    static void shuffle(It first, It last, Gen&& gen) {
        auto d = std::distance(first, last);
        for (It it = first; d > 1; ++it, --d) {
            using std::swap;
            swap(*it, *std::next(it, gen(static_cast<int>(d))));
        }
    }

    template <typename It>
    static void shuffle(It first, It last) {
        shuffle(first, last, Vesk_Helper_RandomNumberGenerator());
    }
};
