// A small, fast pseudo-random generator whose sequence depends only on its
// seed, so that synthetic listings are the same on every machine and run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vx::gen {

// Scrambles the bits of a number: nearby inputs give unrelated outputs, so
// that a value worked out again from the same input is the same, and values
// for neighbouring inputs look drawn at random.
inline std::uint64_t scramble(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Random {
public:
    explicit Random(std::uint64_t seed) {
        // Spread the seed over the whole state; a state of all zeros would
        // stay zero forever.
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            word = scramble(seed);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotate(state_[3], 45);
        return result;
    }

    // A number in [0, bound); bound must be above 0.
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(((next() >> 32) * bound) >> 32); }

    // A number in [low, high].
    std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + below(high - low + 1); }

    // True with the given chance in a thousand.
    bool perMille(std::uint32_t chance) { return below(1000) < chance; }

private:
    static std::uint64_t rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

// Picks ranks 0..n-1 with a chance proportional to 1 / (rank + 1)^exponent:
// a few values are very common and a long tail is rare, as surnames and town
// sizes are.
class ZipfPicker {
public:
    ZipfPicker(std::uint32_t n, double exponent) : cumulative_(n) {
        double sum = 0;
        for (std::uint32_t r = 0; r < n; ++r) {
            sum += 1.0 / std::pow(r + 1.0, exponent);
            cumulative_[r] = sum;
        }
        for (auto& c : cumulative_) {
            c /= sum;
        }
    }

    std::uint32_t pick(Random& random) const {
        const double u = static_cast<double>(random.next() >> 11) * 0x1.0p-53;
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), u);
        if (it == cumulative_.end()) {
            --it;
        }
        return static_cast<std::uint32_t>(it - cumulative_.begin());
    }

private:
    std::vector<double> cumulative_;
};

}  // namespace vx::gen
