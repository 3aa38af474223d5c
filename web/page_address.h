#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"

// The page's address: the settings and the seed, named as the batch mode's
// options name them, read from a query and written back into one.
namespace waitline::web {

struct AddressReading {
    Settings settings;                  // those read, the others as given
    std::optional<std::uint64_t> seed;  // when the address gives a good one
    std::vector<std::string> notices;   // one for each bad value, one for all unknown names
    bool named = false;                 // whether the query names anything under the prefix
};

// The prefix of queue B's settings in a comparison: `b.servers=1`.
inline constexpr std::string_view kQueueBPrefix = "b.";

// Reads the query's settings over `settings`. A bad value or an unknown name
// is named in a notice, and a bad value leaves its setting as it was; more
// servers than places give one server. With a prefix, only the names that
// carry it are read (the seed is no setting of its own there); without one,
// queue B's names are left to their own reading.
AddressReading ReadAddress(std::string_view query, const Settings& settings, std::string_view prefix = {});

// The query that gives these settings and this seed, in the form browsers
// report it: every byte but letters, digits and "-._~" percent-encoded, so
// that the query the page writes is the query it reads back.
std::string AddressQuery(const Settings& settings, std::uint64_t seed);

// Queue B's part of the query: each setting in which `b` differs from `a`,
// prefixed, each after an "&"; empty when they are the same.
std::string QueueBQuery(const Settings& a, const Settings& b);

}  // namespace waitline::web
