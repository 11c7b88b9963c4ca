#pragma once
// A random stream of its own: the framework generator's step
// (state = state * 214013 + 2531011) and draws over a state that belongs to
// the stream, so that one user's draws never move another's sequence.
//
// Vesk_Helper's rnd functions draw from board(), which only the board rules
// draw from: a seeded level deals and refills the same whatever the screens
// did before it. The screens (texts, tips, the jewel shine,
// shakes, pictures chosen at random, answers of the backend shown on
// screen) draw from screens(), the game state's own choices (today's tasks,
// the sale goods, a new record's head icon) from gameState().
//
// A stream is also a standard random bit generator (its operator() is
// nextInt()), for the shuffles of Vesk_DefaultEngine and
// Vesk_Helper_RandomNumberGenerator. All callers run on the main thread.

#include <cstdint>

class Vesk_RandomStream {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT32_MAX; }

    Vesk_RandomStream() = default;

    // The state becomes the seed; 0 takes the current time in whole
    // seconds instead.
    void seed(int value);
    uint32_t state() const { return m_nState; }
    void setState(uint32_t state) { m_nState = state; }

    // One step, then the state XOR (the state shifted right by 15).
    unsigned int nextInt() {
        const uint32_t s = step();
        return s ^ (s >> 15);
    }
    // In [a, b]. An empty range (b < a) gives a; the state still steps.
    int nextInt(int a, int b) { return mapIntoRange(a, b, nextInt()); }
    // One step, then a + r * (b - a) with r = (the state's top 16 bits)
    // times the float nearest to 1/65535.
    float nextFloat(float a, float b) {
        const float r = static_cast<float>(step() >> 16) * kUnit16;
        return a + r * (b - a);
    }
    // True with a chance of n in d; always false for d = 0.
    bool nextRate(unsigned int n, unsigned int d) {
        const unsigned int v = nextInt();
        return d != 0 && v % d < n;
    }
    result_type operator()() { return nextInt(); }

    // a + v mod (b - a + 1) without signed overflow: the mapping of
    // nextInt(a, b). A full 32-bit range has no modulo; an empty one
    // (b < a) gives a.
    static int mapIntoRange(int a, int b, uint32_t v) {
        if (b < a) {
            return a;
        }
        const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
        const uint32_t offset = span == 0 ? v : v % span;
        return static_cast<int>(static_cast<uint32_t>(a) + offset);
    }
    // The float nearest to 1/65535.
    static constexpr float kUnit16 = 1.0f / 65535.0f;

    // The board rules' stream, behind Vesk_Helper's rnd functions.
    static Vesk_RandomStream& board();
    // What the screens draw.
    static Vesk_RandomStream& screens();
    // What the game state's own choices draw.
    static Vesk_RandomStream& gameState();

private:
    uint32_t step() {
        m_nState = m_nState * 214013u + 2531011u;
        return m_nState;
    }

    uint32_t m_nState = 0;
};
