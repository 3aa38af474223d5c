#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runs/batch_run.h"

// A sweep: the same run at each value of a setting, or at each pair of values
// of two settings (a grid). Every point uses the same seeds, so that the
// differences between points are the settings' and not the random numbers'.
namespace waitline::batch {

enum class SweptSetting : std::uint8_t { ArrivalRate, ServiceRate, Servers, QueueLength };

// Every one, in the order of their rows in the table of the settings, where
// they are the rows marked kSwept.
inline constexpr std::array<SweptSetting, 4> kSweptSettings{SweptSetting::ArrivalRate, SweptSetting::ServiceRate,
                                                            SweptSetting::Servers, SweptSetting::QueueLength};

// The setting's row in the table of the settings.
SettingId SettingOf(SweptSetting setting);
// The setting's name as the batch mode's option names it, such as arrival-rate.
std::string_view SweptName(SweptSetting setting);
// The setting of that name, if a sweep may go over it.
std::optional<SweptSetting> SweptNamed(std::string_view name);
// The setting's value in the settings.
double SweptValue(const Settings& settings, SweptSetting setting);
void SetSwept(Settings& settings, SweptSetting setting, double value);

inline constexpr std::size_t kMostSweepPoints = 1000;

struct SweepAxis {
    SweptSetting setting = SweptSetting::ArrivalRate;
    std::vector<double> values;
};

// What keeps a range from giving its values.
enum class RangeFault : std::uint8_t {
    None,
    NotANumber,  // FROM, TO or STEP is no decimal number
    Backwards,   // FROM is more than TO
    NoStep,      // STEP is not more than 0
    TooMany,     // more than kMostSweepPoints values
    TooFine,     // more decimals than the values can be worked out with
};

struct RangeValues {
    std::vector<std::string> texts;  // each value as a decimal: "0.3", "2"
    RangeFault fault = RangeFault::None;
};

// FROM, FROM + STEP, ... up to TO and never past it, worked out exactly in
// decimal, as the range names them: "0.1:0.3:0.1" gives 0.1, 0.2 and 0.3,
// where sums of doubles would give 0.30000000000000004; "0.1:0.39999:0.1"
// stops at 0.3. Each value is then read as the setting's option reads it.
RangeValues ValuesOfRange(std::string_view from, std::string_view to, std::string_view step);

// The same for a range whose ends and step are doubles, as What if's boxes
// give them, each taken as the shortest decimal that reads back as it. The
// values as doubles; none when the range has a fault.
std::vector<double> SweepValues(double from, double to, double step);
// How many values SweepValues gives, or nothing when the range has a fault.
std::optional<std::size_t> SweepCount(double from, double to, double step);

struct SweepPoint {
    std::vector<double> at;  // one value per axis
    RunSettings settings;
};

// Every point of the grid, the first axis outermost, the others' settings as
// in `base`.
std::vector<SweepPoint> GridPoints(const RunSettings& base, std::span<const SweepAxis> axes);

// Each point's replications, all on the workers, as many at once as they
// take; a point's summary is its runs' as a single run would give it. When
// the watch is cancelled, returns nothing.
std::optional<std::vector<Summary>> RunSweep(std::span<const SweepPoint> points, Workers workers = {},
                                             RunWatch* watch = nullptr);

}  // namespace waitline::batch
