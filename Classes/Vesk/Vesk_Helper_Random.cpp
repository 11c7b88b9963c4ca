// The framework random generator and its deterministic relatives.

#include "Vesk/Vesk_Helper.h"

#include <cmath>
#include <vector>

namespace {

// One process-wide state; all callers run on the main thread.
uint32_t g_rndState = 0;

uint32_t step() {
    g_rndState = g_rndState * 214013u + 2531011u;
    return g_rndState;
}

// The float nearest to 1/65535.
const float kUnit16 = 1.0f / 65535.0f;

// a + v mod (b - a + 1) without signed overflow. A full 32-bit range has
// no modulo; an empty one (b < a) gives a.
int mapIntoRange(int a, int b, uint32_t v) {
    if (b < a) {
        return a;
    }
    uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
    uint32_t offset = span == 0 ? v : v % span;
    return static_cast<int>(static_cast<uint32_t>(a) + offset);
}

}  // namespace

void Vesk_Helper::rndSeed(int seed) { g_rndState = static_cast<uint32_t>(seed == 0 ? time_now() : seed); }

unsigned int Vesk_Helper::rndInt() {
    uint32_t s = step();
    return s ^ (s >> 15);
}

int Vesk_Helper::rndInt(int a, int b) { return mapIntoRange(a, b, rndInt()); }

float Vesk_Helper::rndFloat(float a, float b) {
    uint32_t s = step();
    float r = static_cast<float>(s >> 16) * kUnit16;
    return a + r * (b - a);
}

float Vesk_Helper::rndFloat_normal(float a, float b, float shape) {
    if (shape > 0.0f) {
        float x = rndFloat(a, b);
        float y = rndFloat(a, b);
        return (x + y) / 2.0f;
    }
    if (!(shape < 0.0f)) {  // zero or not a number
        return rndFloat(a, b);
    }
    float x = rndFloat(a, b);
    float y = rndFloat(a, b);
    float product = x * y;
    float halfSum = (a + b) / 2.0f;
    float v = static_cast<float>(std::sqrt(static_cast<double>(product)) - static_cast<double>(halfSum));
    return v >= 0.0f ? v + a : v + b;
}

bool Vesk_Helper::rndRate(unsigned int n, unsigned int d) {
    unsigned int v = rndInt();
    return d != 0 && v % d < n;
}

int Vesk_Helper::rndDefineInt(int a, int b, int seed) {
    uint32_t v = static_cast<uint32_t>(seed) * 1103515245u + 24691u;
    return mapIntoRange(a, b, v);
}

float Vesk_Helper::rndDefineFloat(float a, float b, int /*seed*/) {
    // Reads the shared state without stepping it.
    float r = static_cast<float>(g_rndState >> 16) * kUnit16;
    return a + r * (b - a);
}

unsigned int Vesk_Helper::prime_maxInRange(unsigned int n) {
    if (n < 2) {
        return 1;
    }
    unsigned int result = 2;
    // Remainders of the current candidate by every odd prime found so far,
    // kept up to date by additions only.
    std::vector<unsigned int> primes;
    std::vector<unsigned int> remainders;
    for (unsigned int candidate = 3; candidate < n; candidate += 2) {
        bool prime = true;
        for (size_t i = 0; i < primes.size(); ++i) {
            remainders[i] += 2;
            if (remainders[i] >= primes[i]) {
                remainders[i] -= primes[i];
            }
            if (remainders[i] == 0) {
                prime = false;
            }
        }
        if (prime) {
            result = candidate;
            primes.push_back(candidate);
            remainders.push_back(0);
        }
        if (candidate > n - 2) {
            break;  // the next candidate would wrap
        }
    }
    return result;
}
