// The framework random generator and its deterministic relatives.

#include "Vesk/Vesk_Helper.h"

#include <cmath>
#include <vector>

#include "Vesk/Vesk_RandomStream.h"

namespace {

// Drawn by the board rules alone.
Vesk_RandomStream& board() { return Vesk_RandomStream::board(); }

}  // namespace

void Vesk_Helper::rndSeed(int seed) { board().seed(seed); }

unsigned int Vesk_Helper::rndInt() { return board().nextInt(); }

int Vesk_Helper::rndInt(int a, int b) { return board().nextInt(a, b); }

float Vesk_Helper::rndFloat(float a, float b) { return board().nextFloat(a, b); }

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

bool Vesk_Helper::rndRate(unsigned int n, unsigned int d) { return board().nextRate(n, d); }

int Vesk_Helper::rndDefineInt(int a, int b, int seed) {
    uint32_t v = static_cast<uint32_t>(seed) * 1103515245u + 24691u;
    return Vesk_RandomStream::mapIntoRange(a, b, v);
}

float Vesk_Helper::rndDefineFloat(float a, float b, int /*seed*/) {
    // Reads the shared state without stepping it.
    float r = static_cast<float>(board().state() >> 16) * Vesk_RandomStream::kUnit16;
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
