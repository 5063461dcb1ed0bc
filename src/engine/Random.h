#pragma once

#include <cstdint>
#include <type_traits>

namespace bl {

// The game's one random generator: Marsaglia's xorshift, in the two word sizes the game draws
// from, each with his shift triple. Our own rather than the standard library's, so that a seed
// gives the same city and the same fight on every build, library and browser. 32 bits serve
// what is laid out from a scene's seed (blocks, prop rows, traffic); 64 bits serve the streams
// of a run (`runRandom`).
template <class Word>
class Random {
    static_assert(std::is_same_v<Word, uint32_t> || std::is_same_v<Word, uint64_t>);

public:
    // A zero state would stay zero forever: it starts from the golden ratio's bits instead.
    explicit Random(Word state) : state_(state ? state : kGolden) {}

    // Nearby seeds (1, 2, 3 in a scene file) start far apart.
    static Random spread(Word seed) { return Random(seed * kSpread + kGolden); }

    Word next() {
        if constexpr (sizeof(Word) == 4) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
        } else {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
        }
        return state_;
    }
    // The top 24 bits as a fraction in [0, 1): every value a float holds exactly.
    float unit() {
        return static_cast<float>(next() >> (sizeof(Word) * 8 - 24)) / static_cast<float>(1u << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    static constexpr Word kGolden = sizeof(Word) == 4 ? static_cast<Word>(0x9E3779B9u)
                                                      : static_cast<Word>(0x9e3779b97f4a7c15ull);
    static constexpr Word kSpread = static_cast<Word>(2654435761u);

    Word state_;
};

using Random32 = Random<uint32_t>;
using Random64 = Random<uint64_t>;

}  // namespace bl
