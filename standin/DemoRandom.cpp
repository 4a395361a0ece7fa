/*
 * Deterministic pseudo-random numbers. The constructor spreads one seed over four state words with
 * splitMix, and next() advances that state with xor, shift and rotate steps. Every other draw is
 * built only from next(), so one seed fixes the whole sequence.
 */
#include "DemoRandom.h"

namespace zarno::standin {

namespace {

std::uint64_t splitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

DemoRandom::DemoRandom(std::uint64_t seed)
{
    for (std::uint64_t& word : m_state)
        word = splitMix(seed);
}

std::uint64_t DemoRandom::next()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

std::uint64_t DemoRandom::below(std::uint64_t bound)
{
    // Multiply-shift: the high half of a 64×64 product is uniform enough for test data.
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * bound) >> 64);
}

std::int64_t DemoRandom::between(std::int64_t low, std::int64_t high)
{
    return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low) + 1));
}

double DemoRandom::unit()
{
    // Keeps the top 53 bits of a draw, which a double holds exactly, and scales them to below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int DemoRandom::weighted(const std::vector<double>& weights)
{
    double total = 0;
    for (double w : weights)
        total += w;
    double pick = unit() * total;
    int index = 0;
    for (double w : weights) {
        if (pick < w)
            return index;
        pick -= w;
        ++index;
    }
    // Reached when rounding leaves pick at or above the last weight, or when every weight is zero;
    // an empty list gives -1.
    return index - 1;
}

} // namespace zarno::standin
