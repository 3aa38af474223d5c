#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/intervals.h"
#include "engine/simulation.h"
#include "engine/translatable.h"

// The settings a user gives from outside the window, one row each: the six of
// the queue and the run options of the batch mode. The batch mode's options
// and help, the page's address, the sweeps and What if all read their names,
// ranges and defaults from here, so that they cannot disagree.
namespace waitline {

enum class SettingId : std::uint8_t {
    Arrival,
    Service,
    ArrivalRate,
    ServiceRate,
    Servers,
    QueueLength,
    Seconds,
    Seed,
    Warmup,
    Replications
};

// What a setting's value is. A distribution's value is its place in
// kDistributionNames.
enum class ValueKind : std::uint8_t { Distribution, Number, Whole };

// The values a setting may take. Whole numbers keep their bounds as whole
// numbers: a seed goes up to the largest 64-bit one, which a double cannot
// write out.
struct SettingRange {
    ValueKind kind = ValueKind::Number;
    double lowest = 0.0;  // a number's
    double highest = 0.0;
    std::uint64_t fewest = 0;  // a whole number's
    std::uint64_t most = 0;
};

// Where a setting is read besides the batch mode's options: the bits of its
// row's use.
inline constexpr std::uint8_t kOptionOnly = 0;
inline constexpr std::uint8_t kInAddress = 1U << 0U;  // the page's address carries it
inline constexpr std::uint8_t kSwept = 1U << 1U;      // a sweep, and What if, may go over it

struct SettingRow {
    SettingId id;
    std::string_view name;       // as the batch mode's options and the page's address name it
    std::string_view valueName;  // as the batch mode's help writes its value: "--servers C"
    SettingRange range;
    std::optional<double> byDefault;  // none when it follows another setting
    std::string_view unit;            // of a number, as the batch mode's refusals name it; empty for counts
    // The batch mode's help, with %1 for the range and %2 for the default.
    const char* help;
    const char* caption;  // as What if's list names it
    std::uint8_t use = kOptionOnly;
};

// The demo's limits for runs without a window.
inline constexpr std::int64_t kMostSeconds = 20'000'000;  // the tick counter stops a little beyond
inline constexpr int kMostReplications = 10'000;

constexpr SettingRange DistributionRange()
{
    return {ValueKind::Distribution, 0.0, double(kDistributionNames.size() - 1), 0, kDistributionNames.size() - 1};
}
constexpr SettingRange RateRange() { return {ValueKind::Number, kLowestRate, double(kRateCeiling), 0, 0}; }
constexpr SettingRange WholeRange(std::uint64_t fewest, std::uint64_t most)
{
    return {ValueKind::Whole, double(fewest), double(most), fewest, most};
}

inline constexpr std::string_view kPacketsPerSecond = WAITLINE_TR("waitline-batch", "packets per second");
inline constexpr std::string_view kSecondsUnit = WAITLINE_TR("waitline-batch", "seconds");
inline constexpr std::string_view kCount;  // a count's unit is plain from its name

inline constexpr std::array<SettingRow, 10> kSettingRows{{
    {SettingId::Arrival, "arrival", "NAME", DistributionRange(), 0.0, kCount,
     WAITLINE_TR("waitline-batch", "times between arrivals: %1 (default %2)"),
     WAITLINE_TR("Settings", "arrival distribution"), kInAddress},
    {SettingId::Service, "service", "NAME", DistributionRange(), 0.0, kCount,
     WAITLINE_TR("waitline-batch", "service times, the same names (default %2)"),
     WAITLINE_TR("Settings", "service distribution"), kInAddress},
    {SettingId::ArrivalRate, "arrival-rate", "R", RateRange(), 1.0, kPacketsPerSecond,
     WAITLINE_TR("waitline-batch", "arrivals per second, %1 (default %2)"),
     WAITLINE_TR("Settings", "arrival rate \u03bb (per second)"), kInAddress | kSwept},
    {SettingId::ServiceRate, "service-rate", "R", RateRange(), 1.0, kPacketsPerSecond,
     WAITLINE_TR("waitline-batch", "services per second at each server, %1 (default %2)"),
     WAITLINE_TR("Settings", "service rate \u03bc (per second, each server)"), kInAddress | kSwept},
    {SettingId::Servers, "servers", "C", WholeRange(1, MaxServers), 1.0, kCount,
     WAITLINE_TR("waitline-batch", "servers, %1, at most the queue length (default %2)"),
     WAITLINE_TR("Settings", "servers c"), kInAddress | kSwept},
    {SettingId::QueueLength, "queue-length", "K", WholeRange(1, MaxQueueLength), 3.0, kCount,
     WAITLINE_TR("waitline-batch", "places, those being served included, %1 (default %2)"),
     WAITLINE_TR("Settings", "places K"), kInAddress | kSwept},
    {SettingId::Seconds, "seconds", "S", WholeRange(1, kMostSeconds), 3600.0, kSecondsUnit,
     WAITLINE_TR("waitline-batch", "simulated seconds after Go (default %2)"),
     WAITLINE_TR("Settings", "simulated seconds per point")},
    {SettingId::Seed, "seed", "N", WholeRange(0, std::numeric_limits<std::uint64_t>::max()), 1.0, kCount,
     WAITLINE_TR("waitline-batch",
                 "seed of the random sequence, as the scenario runner's `seed N` (default %2); replication i uses "
                 "N + i"),
     WAITLINE_TR("Settings", "seed"), kInAddress},
    // Less than --seconds as well, which the batch mode checks once it has
    // read both.
    {SettingId::Warmup, "warmup", "S", WholeRange(0, kMostSeconds - 1), std::nullopt, kSecondsUnit,
     WAITLINE_TR("waitline-batch",
                 "seconds at the start left out of the intervals, fewer than --seconds (default a tenth of "
                 "--seconds)"),
     WAITLINE_TR("Settings", "warm-up seconds")},
    {SettingId::Replications, "replications", "N", WholeRange(1, kMostReplications), 1.0, kCount,
     WAITLINE_TR("waitline-batch", "independent runs, on every core (default %2)"),
     WAITLINE_TR("Settings", "replications")},
}};

// The rows are in the order of SettingId.
constexpr const SettingRow& RowOf(SettingId id) { return kSettingRows.at(static_cast<std::size_t>(id)); }

// The row of that name, if any.
const SettingRow* RowNamed(std::string_view name);

// Whether the value lies in the range: a number between its ends, a whole
// number there without a fraction, a distribution's place in the list. The
// one check every reader of the settings makes.
bool InRange(const SettingRange& range, double value);

// A value as a row reads it from text.
struct SettingValue {
    Distribution distribution = Distribution::Exponential;
    double number = 0.0;      // a number's, or a whole number's as a double
    std::uint64_t whole = 0;  // a whole number's, exactly
};

// The text as the row's value, when it is one and lies in its range: a
// distribution by its name exactly as the boxes list it, a number as the demo
// reads a typed rate, a whole number in plain digits only.
std::optional<SettingValue> ReadSetting(const SettingRow& row, std::string_view text);

// The default of a row that has one, as its settings' member starts.
constexpr double DefaultOf(SettingId id) { return RowOf(id).byDefault.value_or(0.0); }
constexpr Distribution DefaultDistribution(SettingId id) { return static_cast<Distribution>(DefaultOf(id)); }

}  // namespace waitline
