#pragma once
// The generator's random numbers: xoshiro256** seeded through splitmix64, with its own integer
// and real draws, so that one seed gives the same numbers on every platform and library (the
// standard distributions do not promise that).

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zarno::standin {

class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed);

    std::uint64_t next();
    // Uniform in [0, bound); bound > 0.
    std::uint64_t below(std::uint64_t bound);
    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high);
    // Uniform in [0, 1).
    double unit();
    // True with the given probability.
    bool chance(double probability) { return unit() < probability; }
    // Index drawn with the given relative weights.
    int weighted(std::initializer_list<double> weights) { return weighted(std::vector<double>(weights)); }
    int weighted(const std::vector<double>& weights);

private:
    std::uint64_t m_state[4];
};

} // namespace zarno::standin
