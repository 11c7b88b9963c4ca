#pragma once
// The shuffle functor over a framework random stream: called with n it
// gives 0 for n < 2, else a draw in [0, n - 1] (rndInt(0, n - 1) of the
// stream). Made without a stream it draws Vesk_Helper::rndInt, the board's
// stream; every other user names its own stream.

#include <iterator>
#include <utility>

class Vesk_RandomStream;

class Vesk_Helper_RandomNumberGenerator {
public:
    Vesk_Helper_RandomNumberGenerator() = default;
    explicit Vesk_Helper_RandomNumberGenerator(Vesk_RandomStream& stream) : m_pStream(&stream) {}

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

private:
    Vesk_RandomStream* m_pStream = nullptr;
};
