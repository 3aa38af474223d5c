#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runs/sweep.h"

// The command line of waitline-batch, GNU style: --name VALUE or --name=VALUE.
namespace waitline::batch {

enum class Format : std::uint8_t { Table, Csv, Json };

// The limits of what the settings' table does not hold: how to run.
inline constexpr int kMostJobs = 1024;
inline constexpr std::size_t kMostSweeps = 2;

struct Options {
    RunSettings settings;
    Format format = Format::Table;
    std::vector<SweepAxis> sweeps;  // none: one run; two: a grid, the first outermost
    // --compare: the settings it changes, in the order given, and queue B,
    // which is the settings with those changed. None: no comparison.
    std::vector<std::pair<SettingId, SettingValue>> changes;
    std::optional<Settings> compareWith;
    unsigned jobs = 0;  // worker threads; 0: one per usable core
};

struct ParsedOptions {
    enum class Action : std::uint8_t { Run, Help, Version, Refuse };
    Action action = Action::Run;
    Options options;
    std::string error;  // for Refuse: one line, naming the option and what it allows
};

// The arguments after the program's name.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments);

// What --help prints.
std::string UsageText();

}  // namespace waitline::batch
