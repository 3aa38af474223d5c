#pragma once

#include <cstdint>

namespace waitline {

// What a packet's random values are for.
enum class PacketDraw : std::uint8_t { Red, Green, Blue, Gap, Demand };

// The random values of every packet of a comparison, drawn once for both
// queues: each value is a function of the seed, the packet's serial number
// (1 for the first packet sourced) and what the value is for, so that a
// queue may ask for it whenever it needs it, in any order, and get what the
// other queue gets. Gap is the draw of the time from this packet to the next
// (serial 0: to the first); Demand is the packet's service demand, which each
// queue turns into a time with its own service distribution and rate.
class PacketStream {
public:
    explicit PacketStream(std::uint64_t seed);
    // A Single uniform in [0, 1), built from 24 random bits as the program's
    // own generator builds its values.
    float draw(std::int64_t serial, PacketDraw what) const;

private:
    std::uint64_t key_;
};

}  // namespace waitline
