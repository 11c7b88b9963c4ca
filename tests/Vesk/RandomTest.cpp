/*
 * Checks the random sources of the game against known numbers, reference generators and each
 * other. Each source keeps its own state, and equal seeds must give equal sequences, so the tests
 * seed first and then count draws: one draw too many or too few shifts everything after it. The C
 * library, std::minstd_rand0 and hand-written swap loops serve as references. Much of the state is
 * static and outlives a test, which is why each test seeds or resets what it uses.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>

#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Helper_RandomNumberGenerator.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Clock.h"
#include "support/TestSupport.h"

namespace {

using H = Vesk_Helper;

class FrameworkGenerator : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
    // The state before any seed: rndSeed(0) at epoch 0.
    static void unseeded() {
        // Seed 0 takes the time from the clock, so the clock has to be at 0 before the seeding for
        // the state to become 0.
        eng::Clock::setNow(0);
        H::rndSeed(0);
    }
};

TEST_F(FrameworkGenerator, SeededSequence) {
    H::rndSeed(1);
    EXPECT_EQ(H::rndInt(), 2744979u);
    EXPECT_EQ(H::rndInt(), 3357697732u);
    EXPECT_EQ(H::rndInt(), 415151687u);
    unseeded();
    EXPECT_EQ(H::rndInt(), 2530958u);
}

// Only whole seconds count: 1700000000.75 seeds like 1700000000.
TEST_F(FrameworkGenerator, SeedZeroTakesTheClock) {
    eng::Clock::setNow(1700000000.75);
    H::rndSeed(0);
    unsigned int fromClock = H::rndInt();
    H::rndSeed(1700000000);
    EXPECT_EQ(fromClock, H::rndInt());
}

TEST_F(FrameworkGenerator, FloatsUseTheTopSixteenBitsOfTheState) {
    H::rndSeed(1);
    // State 2745024; 2745024 >> 16 = 41.
    EXPECT_FLOAT_EQ(H::rndFloat(0, 1), 41.0f * (1.0f / 65535.0f));
    H::rndSeed(1);
    // 41 / 65535 is about 0.000626, so the result is about 10.00626. The divisor is 65535, not
    // 65536, so the upper end of the range can be reached.
    EXPECT_FLOAT_EQ(H::rndFloat(10, 20), 10.0f + 41.0f * (1.0f / 65535.0f) * 10.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = H::rndFloat(-2, 3);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST_F(FrameworkGenerator, RangesAndRates) {
    H::rndSeed(1);
    // The draw is reduced modulo the number of values, both ends included: 2744979 % 10 = 9, and
    // next -5 + 3357697732 % 11 = -5 + 4 = -1.
    EXPECT_EQ(H::rndInt(0, 9), static_cast<int>(2744979u % 10));
    EXPECT_EQ(H::rndInt(-5, 5), -5 + static_cast<int>(3357697732u % 11));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(H::rndInt(5, 5), 5);
        ASSERT_FALSE(H::rndRate(0, 7));
        ASSERT_TRUE(H::rndRate(7, 7));
    }
    H::rndSeed(1);
    // The full range holds 2^32 values, which is 0 in 32 bits and cannot serve as a divisor, so
    // the raw draw is added to the start.
    EXPECT_EQ(H::rndInt(INT_MIN, INT_MAX), INT_MIN + 2744979);  // full range: no modulo
    // Faulty ranges neither divide by zero nor leave the range's start.
    EXPECT_EQ(H::rndInt(9, 3), 9);
    EXPECT_FALSE(H::rndRate(3, 0));
    // Each draw steps the state once, also for the faulty forms.
    H::rndSeed(1);
    H::rndInt(9, 3);
    H::rndRate(3, 0);
    // This is the third number of seed 1. The two calls before it used up the first two, so bad
    // arguments do not shift a replay.
    EXPECT_EQ(H::rndInt(), 415151687u);
}

TEST_F(FrameworkGenerator, DefinedDrawsLeaveTheStateAlone) {
    H::rndSeed(1);
    // The result depends on the last argument and not on the shared state. It is also not what
    // seeding with 1 and drawing gives, which would be 2744979 % 100 = 79.
    EXPECT_EQ(H::rndDefineInt(0, 99, 1), 36);
    EXPECT_EQ(H::rndDefineInt(0, 99, 1), 36);
    EXPECT_EQ(H::rndInt(), 2744979u);
    float last = H::rndFloat(0, 1);
    EXPECT_FLOAT_EQ(H::rndDefineFloat(0, 1, 12345), last);
}

// The last argument picks the shape: 1 averages two draws, 0 returns a single draw, and -1 takes
// the root of the product of two draws, less half the width. A negative result there moves up by
// the width: draws of 4 and 1 give 2 - 5 = -3, then 7.
TEST_F(FrameworkGenerator, NormalShapes) {
    H::rndSeed(7);
    float x = H::rndFloat(0, 10);
    float y = H::rndFloat(0, 10);
    H::rndSeed(7);
    EXPECT_FLOAT_EQ(H::rndFloat_normal(0, 10, 1), (x + y) / 2);
    H::rndSeed(7);
    EXPECT_FLOAT_EQ(H::rndFloat_normal(0, 10, 0), x);
    H::rndSeed(7);
    float v = static_cast<float>(std::sqrt(static_cast<double>(x * y)) - 5.0);
    EXPECT_FLOAT_EQ(H::rndFloat_normal(0, 10, -1), v >= 0 ? v : v + 10);
}

// The streams of the game: each steps alone, with the framework
// generator's sequence or the 48-bit one.
TEST(RandomStreams, EachFrameworkStreamStepsAloneWithTheFrameworkSequence) {
    Vesk_RandomStream* const others[] = {&Vesk_RandomStream::screens(), &Vesk_RandomStream::gameState()};
    for (Vesk_RandomStream* other : others) {
        H::rndSeed(1);
        other->seed(1);
        // The other stream's draws of every kind leave the board's alone.
        EXPECT_EQ(other->nextInt(), 2744979u);
        EXPECT_EQ(other->nextInt(-5, 5), -5 + static_cast<int>(3357697732u % 11));
        other->nextFloat(0.0f, 1.0f);
        other->nextRate(1, 2);
        // The first number of seed 1 still comes out here, though the other stream has drawn four
        // times since the seeding.
        EXPECT_EQ(H::rndInt(), 2744979u);
        // And the board's draws leave the other's.
        const uint32_t before = other->state();
        H::rndInt(0, 9);
        H::rndFloat(0.0f, 1.0f);
        H::rndRate(1, 2);
        EXPECT_EQ(other->state(), before);
    }
    Vesk_RandomStream::screens().seed(1);
    EXPECT_FLOAT_EQ(Vesk_RandomStream::screens().nextFloat(0, 1), 41.0f * (1.0f / 65535.0f));
    eng::Clock::setNow(1700000000.5);
    Vesk_RandomStream::screens().seed(0);
    EXPECT_EQ(Vesk_RandomStream::screens().state(), 1700000000u) << "0 takes the clock";
    // This test has no fixture to restore the clock, so it has to do that itself.
    eng::Clock::useSystem();
}

TEST(RandomStreams, TheGameStatesFortyEightBitStreamLeavesTheBoardsAlone) {
    Vesk_Rand48::seed(3);
    Vesk_Rand48Stream::gameState().seed(3);
    ::srand48(3);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Vesk_Rand48Stream::gameState().next(), ::lrand48()) << "draw " << i;
    }
    // The seed sits above the fixed low 16 bits 0x330E, so seed 3 gives 0x3330E.
    EXPECT_EQ(Vesk_Rand48::state(), 0x3330Eu) << "the board's state untouched";
    // The board now draws between two draws of the stream. The C library has only one state, so it
    // is seeded again and run forward 20 draws to compare the stream's 21st.
    Vesk_Rand48::lrand48();
    ::srand48(3);
    for (int i = 0; i < 20; ++i) {
        ::lrand48();
    }
    EXPECT_EQ(Vesk_Rand48Stream::gameState().next(), ::lrand48());
}

TEST(RandomStreams, AShuffleOverAStreamDrawsFromThatStream) {
    // The functor made with a stream.
    H::rndSeed(1);
    Vesk_RandomStream::gameState().seed(5);
    std::vector<int> expected = {10, 11, 12, 13, 14};
    // A separate stream with the same seed predicts the swaps. Five elements take four draws,
    // since the last position has nothing left to swap with.
    Vesk_RandomStream reference;
    reference.seed(5);
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        std::swap(expected[i],
                  expected[i + static_cast<size_t>(reference.nextInt(0, static_cast<int>(expected.size() - i) - 1))]);
    }
    std::vector<int> shuffled = {10, 11, 12, 13, 14};
    Vesk_Helper_RandomNumberGenerator::shuffle(shuffled.begin(), shuffled.end(),
                                               Vesk_Helper_RandomNumberGenerator(Vesk_RandomStream::gameState()));
    EXPECT_EQ(shuffled, expected);
    // The default engine's shuffle with a stream as its engine.
    Vesk_DefaultEngine::reset();
    Vesk_RandomStream::screens().seed(9);
    std::vector<int> cells(12);
    std::iota(cells.begin(), cells.end(), 0);
    Vesk_DefaultEngine::shuffle(cells.begin(), cells.end(), Vesk_RandomStream::screens());
    EXPECT_NE(Vesk_RandomStream::screens().state(), 9u);
    std::minstd_rand0 fresh;
    // The engine was reset before the shuffle, so it can only match a fresh one if the shuffle
    // drew nothing from it.
    EXPECT_EQ(Vesk_DefaultEngine::engine()(), fresh()) << "the board's engine untouched";
    EXPECT_EQ(H::rndInt(), 2744979u) << "the board's generator untouched";
}

// The result lies strictly below the argument, so 101 gives 97. The exceptions are at the bottom:
// 2 gives itself, and 0 and 1 give 1.
TEST(PrimeHelper, LargestPrimeBelow) {
    const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1},    {2, 2},    {3, 2},     {4, 3},      {5, 3},
                                                   {6, 5}, {100, 97}, {101, 97}, {102, 101}, {7920, 7919}};
    for (const auto& c : cases) {
        EXPECT_EQ(H::prime_maxInRange(c.first), c.second) << c.first;
    }
}

TEST(RandomNumberGenerator, GivesZeroBelowTwoAndRndIntOtherwise) {
    Vesk_Helper_RandomNumberGenerator gen;
    H::rndSeed(1);
    EXPECT_EQ(gen(0), 0);
    EXPECT_EQ(gen(1), 0);
    EXPECT_EQ(gen(-3), 0);
    EXPECT_EQ(gen(10), static_cast<int>(2744979u % 10));  // the first draw: nothing drawn above
}

TEST(RandomNumberGenerator, ShuffleSwapsEachPositionWithOneAtOrAfterIt) {
    std::vector<int> drawn;
    // The functor receives the number of positions left and returns an offset from the current
    // one. Returning d - 1 makes the swaps predictable: 0123 becomes 3120, then 3021, then 3012.
    auto recorder = [&drawn](int d) {
        drawn.push_back(d);
        return d - 1;  // always the last position
    };
    std::vector<int> v = {0, 1, 2, 3};
    Vesk_Helper_RandomNumberGenerator::shuffle(v.begin(), v.end(), recorder);
    EXPECT_EQ(drawn, (std::vector<int>{4, 3, 2}));
    // i=0 swaps with 3, i=1 with 3, i=2 with 3.
    EXPECT_EQ(v, (std::vector<int>{3, 0, 1, 2}));

    H::rndSeed(5);
    std::vector<int> expected = {10, 11, 12, 13, 14};
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        std::swap(expected[i],
                  expected[i + static_cast<size_t>(H::rndInt(0, static_cast<int>(expected.size() - i) - 1))]);
    }
    H::rndSeed(5);
    std::vector<int> shuffled = {10, 11, 12, 13, 14};
    Vesk_Helper_RandomNumberGenerator::shuffle(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, expected);
}

TEST(Rand48, MatchesTheCLibraryPair) {
    // The C library takes only the low 32 bits of the seed, so 0x123456789 must act like
    // 0x23456789, and -5 covers the sign.
    for (long seed : {0L, 1L, 1700000000L, -5L, 0x123456789L}) {
        Vesk_Rand48::seed(seed);
        ::srand48(seed);
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(Vesk_Rand48::lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Rand48, KnownStateAndReplay) {
    Vesk_Rand48::seed(1);
    EXPECT_EQ(Vesk_Rand48::state(), 0x1330Eu);
    uint64_t saved = Vesk_Rand48::state();
    long a = Vesk_Rand48::lrand48();
    long b = Vesk_Rand48::lrand48();
    // The state alone determines what follows, so putting it back replays both draws.
    Vesk_Rand48::setState(saved);
    EXPECT_EQ(Vesk_Rand48::lrand48(), a);
    EXPECT_EQ(Vesk_Rand48::lrand48(), b);
    // ((0x5DEECE66D * 0x1330E + 0xB) mod 2^48) >> 17
    EXPECT_EQ(a, static_cast<long>(((0x5DEECE66Dull * 0x1330Eull + 0xBull) & 0xFFFFFFFFFFFFull) >> 17));
}

#ifdef __GLIBC__
// Compiled only with the GNU library, because other C libraries give different numbers. That
// library treats seed 0 as 1, and 400 draws run well past its 31-word table.
TEST(PlatformRand, MatchesTheGnuCLibrary) {
    for (unsigned seed : {1u, 0u, 42u, 4294967295u}) {
        Vesk_PlatformRand::seed(seed);
        std::srand(seed);
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(Vesk_PlatformRand::rand(), std::rand()) << "seed " << seed << " draw " << i;
        }
    }
}
#endif

TEST(PlatformRand, ReseedingRepeatsTheSequence) {
    Vesk_PlatformRand::seed(9);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(Vesk_PlatformRand::rand());
    }
    Vesk_PlatformRand::seed(9);
    for (int v : first) {
        EXPECT_EQ(Vesk_PlatformRand::rand(), v);
        // The maximum itself is a possible value.
        EXPECT_LE(v, Vesk_PlatformRand::kMax);
    }
}

TEST(DefaultEngine, DefaultConstructedAndResettable) {
    Vesk_DefaultEngine::reset();
    std::minstd_rand0 reference;
    EXPECT_EQ(Vesk_DefaultEngine::engine()(), reference());
    // A default engine starts at 1 and multiplies by 16807, so the second value is 16807 * 16807 =
    // 282475249, still below the modulus 2^31 - 1.
    EXPECT_EQ(Vesk_DefaultEngine::engine()(), 282475249u);
}

TEST(DefaultEngine, ShuffleIsAPermutationAndRepeatsAfterReset) {
    std::vector<int> base(50);
    std::iota(base.begin(), base.end(), 0);
    Vesk_DefaultEngine::reset();
    std::vector<int> a = base;
    Vesk_DefaultEngine::shuffle(a.begin(), a.end());
    // Without this second reset the engine would continue its sequence, and the two orders could
    // differ.
    Vesk_DefaultEngine::reset();
    std::vector<int> b = base;
    Vesk_DefaultEngine::shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, base);
    // Sorting back to the start shows that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);
}

TEST(DefaultEngine, EveryOrderOfThreeAppears) {
    std::minstd_rand0 engine(3);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v = {1, 2, 3};
        Vesk_DefaultEngine::shuffle(v.begin(), v.end(), engine);
        ++seen[v];
    }
    // Three elements have 3! = 6 orders. The engine's seed is fixed, so the counts are the same in
    // every run and the lower bound cannot fail by chance.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& entry : seen) {
        EXPECT_GT(entry.second, 60);  // about 100 each
    }
}

}  // namespace
