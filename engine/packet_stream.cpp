#include "engine/packet_stream.h"

namespace waitline {

namespace {

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;

// SplitMix64's output function: a counter run through it gives a sequence
// that passes the usual statistical batteries, and any position of it can be
// read directly.
constexpr std::uint64_t Mix(std::uint64_t x)
{
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31U);
}

constexpr std::uint64_t kDrawsPerPacket = 5;

}  // namespace

// The key is the seed mixed once, so that neighbouring seeds start far apart
// in the sequence.
PacketStream::PacketStream(std::uint64_t seed) : key_(Mix(seed + kGolden)) {}

float PacketStream::draw(std::int64_t serial, PacketDraw what) const
{
    const std::uint64_t position =
        static_cast<std::uint64_t>(serial) * kDrawsPerPacket + static_cast<std::uint64_t>(what);
    const std::uint64_t bits = Mix(key_ + position * kGolden) >> 40U;  // the top 24 bits
    constexpr float kTwoToMinus24 = 1.0F / 16777216.0F;
    return static_cast<float>(bits) * kTwoToMinus24;
}

}  // namespace waitline
