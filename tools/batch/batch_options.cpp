/*
 * Parses the batch tool's command line into ParsedOptions and builds its help text. ParseOptions
 * hands the arguments to a one-shot Parser. The Parser looks up each name among the setting rows
 * and the fixed other options, and reads values into result_.options. It stops at the first error,
 * or at a help or version request. Rules that tie options together are checked only after every
 * argument is read. Error lines and help lines share the same helpers (Listed, RangeEnds,
 * Allowed), so they state the same ranges and names, and UsageText fills each option's description
 * to 80 columns beside a 24-column name column.
 */
#include "tools/batch/batch_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "engine/intervals.h"
#include "engine/number_text.h"
#include "engine/setting_table.h"
#include "engine/simulation.h"
#include "engine/translatable.h"
#include "statistics/batch_means.h"
#include "statistics/confidence.h"
#include "tools/terminal_text.h"

namespace waitline::batch {

namespace {

// The options besides the settings': how to run and what to print.
enum class Other : std::uint8_t { Sweep, Compare, Jobs, Format, Help, Version };

// One option that is not a setting. takesValue is false only for --help and --version, and parse
// returns as soon as it meets either of them.
struct OtherOption {
    Other key;
    std::string_view name;
    bool takesValue;
};

// The names are matched whole, dashes included, by OptionNamed.
constexpr std::array<OtherOption, 6> kOtherOptions{{
    {Other::Sweep, "--sweep", true},
    {Other::Compare, "--compare", true},
    {Other::Jobs, "--jobs", true},
    {Other::Format, "--format", true},
    {Other::Help, "--help", false},
    {Other::Version, "--version", false},
}};

// An option: a setting's, named "--" and its row's name, or one of the others.
struct Option {
    // Set when the name after "--" is a row in the setting table; every setting option takes a
    // value.
    const SettingRow* setting = nullptr;
    // Set when the whole name matches an entry of kOtherOptions.
    const OtherOption* other = nullptr;

    // An unknown option has both pointers null; this is the case when the name lacks "--" or
    // matches nothing.
    bool known() const { return setting != nullptr || other != nullptr; }
    // Requires known(): with setting null, other is dereferenced.
    bool takesValue() const { return setting != nullptr || other->takesValue; }
};

// The setting row and the other option are looked up independently, so both fields can be filled
// at once; callers test setting first.
Option OptionNamed(std::string_view name)
{
    // Short forms and bare words get an empty Option, which parse reports as unknown or
    // unexpected.
    if (!name.starts_with("--")) {
        return {};
    }
    const auto other = std::find_if(kOtherOptions.begin(), kOtherOptions.end(),
                                    [name](const OtherOption& o) { return o.name == name; });
    return {RowNamed(name.substr(2)), other == kOtherOptions.end() ? nullptr : &*other};
}

// Names joined as a sentence lists them: "a, b or c", each in quotes, or, as
// the help writes the distributions, only those that hold a blank.
enum class Quote : std::uint8_t { Every, WithBlank, None };

// Joins with ", " and puts the translated " or " before the last name only. For example {"a", "b",
// "c"} with Quote::Every gives "'a', 'b' or 'c'", and a single name gets no separator at all.
template <typename Names>
std::string Listed(const Names& names, Quote quote)
{
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string_view name = names[k];
        if (k > 0) {
            // k + 1 == size picks the last name. With two names, "a or b" comes out with no comma.
            list += k + 1 == names.size() ? WAITLINE_TR("waitline-batch", " or ") : ", ";
        }
        const bool quoted =
            quote == Quote::Every || (quote == Quote::WithBlank && name.find(' ') != std::string_view::npos);
        list += quoted ? "'" + std::string(name) + "'" : std::string(name);
    }
    return list;
}

// Defaults to quoting every name, as error lines do; the help passes Quote::WithBlank instead.
std::string DistributionList(Quote quote = Quote::Every) { return Listed(kDistributionNames, quote); }

// The settings a sweep may go over: "arrival-rate, ..., or queue-length".
std::string SweptNames()
{
    // Only rows whose use flags include kSwept are kept, in table order.
    std::vector<std::string_view> names;
    for (const SettingRow& row : kSettingRows) {
        if ((row.use & kSwept) != 0) {
            names.push_back(row.name);
        }
    }
    return Listed(names, Quote::None);
}

// The settings --compare may change: "arrival, ..., or queue-length".
std::string QueueSettingNames()
{
    // Rows are kept in table order when IsQueueSetting accepts their id; these are the only names
    // takeCompare allows.
    std::vector<std::string_view> names;
    for (const SettingRow& row : kSettingRows) {
        if (IsQueueSetting(row.id)) {
            names.push_back(row.name);
        }
    }
    return Listed(names, Quote::None);
}

// The ends of a row's range as the help writes them: "1 to 5".
std::string RangeEnds(const SettingRange& range)
{
    // Number ranges use DecimalText on lowest and highest. Whole ranges use fewest and most,
    // printed as plain integers.
    if (range.kind == ValueKind::Number) {
        return DecimalText(range.lowest) + WAITLINE_TR("waitline-batch", " to ") + DecimalText(range.highest);
    }
    return std::to_string(range.fewest) + WAITLINE_TR("waitline-batch", " to ") + std::to_string(range.most);
}

// What a setting's option allows, as the error line says it.
std::string Allowed(const SettingRow& row)
{
    // Whole falls out of the switch so that the warm-up case below can be handled before the
    // general range line.
    switch (row.range.kind) {
    case ValueKind::Distribution: return WAITLINE_TR("waitline-batch", "one of ") + DistributionList();
    case ValueKind::Number:
        return WAITLINE_TR("waitline-batch", "a number from ") + RangeEnds(row.range) + " (" + std::string(row.unit) +
               ")";
    case ValueKind::Whole: break;
    }
    // Its highest value is --seconds', which may come later.
    if (row.id == SettingId::Warmup) {
        return WAITLINE_TR("waitline-batch", "a whole number of seconds, less than --seconds");
    }
    return WAITLINE_TR("waitline-batch", "a whole number from ") + RangeEnds(row.range);
}

// What the other options allow.
std::string Allowed(Other key)
{
    // Help and Version take no value, so they fall through to an empty string; parse never asks
    // for them.
    switch (key) {
    case Other::Sweep:
        return WAITLINE_TR("waitline-batch", "NAME=FROM:TO:STEP, NAME one of ") + SweptNames() +
               WAITLINE_TR("waitline-batch", ", FROM at most TO, STEP more than 0");
    case Other::Compare:
        return WAITLINE_TR("waitline-batch", "NAME=VALUE[,NAME=VALUE...], NAME one of ") + QueueSettingNames();
    case Other::Jobs: return WAITLINE_TR("waitline-batch", "a whole number from 1 to ") + NumberToText(kMostJobs);
    case Other::Format: return WAITLINE_TR("waitline-batch", "table, csv or json");
    case Other::Help:
    case Other::Version: break;
    }
    return {};
}

// A setting is preferred when both pointers are set, matching the order take is chosen in parse.
std::string Allowed(const Option& option)
{
    return option.setting != nullptr ? Allowed(*option.setting) : Allowed(option.other->key);
}

// Accepts only what DigitsNumber reads, then bounds it on both sides. The upper test is made in
// unsigned form before the cast, so an over-large value never reaches the signed comparison. For
// example "0" with low 1 gives nullopt.
std::optional<std::int64_t> WholeIn(std::string_view text, std::int64_t low, std::int64_t high)
{
    const std::optional<std::uint64_t> value = DigitsNumber(text);
    if (!value || *value > static_cast<std::uint64_t>(high) || static_cast<std::int64_t>(*value) < low) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

// Reads one argument list into result_. Its state carries across arguments: the sweeps and compare
// changes gathered so far, whether --warmup was given, and a specific error line. Call parse only
// once per Parser.
class Parser {
public:
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    ParsedOptions parse()
    {
        // i can also be advanced inside the loop when an option's value is the next argument.
        for (std::size_t i = 0; i < arguments_.size(); ++i) {
            const std::string_view argument = arguments_[i];
            // The name is everything before the first '='; with no '=', substr takes the whole
            // argument.
            const std::size_t equals = argument.find('=');
            const std::string_view name = argument.substr(0, equals);
            const Option option = OptionNamed(name);
            if (!option.known()) {
                // Arguments that start with "-" are called unknown options; any other word is an
                // unexpected argument. Both refusals point the user to the help.
                return refuse(argument.starts_with("-")
                                  ? WAITLINE_TR("waitline-batch", "unknown option ") + Quoted(name) + "; " + kSeeHelp
                                  : WAITLINE_TR("waitline-batch", "unexpected argument ") + Quoted(argument) + "; " +
                                        kSeeHelp);
            }
            if (!option.takesValue()) {
                if (equals != std::string_view::npos) {
                    return refuse(std::string(name) + WAITLINE_TR("waitline-batch", " takes no value"));
                }
                // Returning here leaves all later arguments unread, so "--help --bogus" shows the
                // help. An error in an earlier argument has already refused.
                result_.action =
                    option.other->key == Other::Help ? ParsedOptions::Action::Help : ParsedOptions::Action::Version;
                return result_;
            }
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments_.size()) {
                // The next argument is taken as the value even when it starts with "--". "--jobs
                // --help" therefore fails as a bad --jobs value instead of showing help.
                value = arguments_[++i];
            } else {
                return refuse(std::string(name) + WAITLINE_TR("waitline-batch", " needs a value: ") + Allowed(option));
            }
            const bool taken =
                option.setting != nullptr ? take(*option.setting, value) : take(option.other->key, value);
            if (!taken) {
                // A specific line set through failWith wins over the general "must be" line.
                // refuse returns at once, so a stale valueError_ never reaches a later option.
                return refuse(!valueError_.empty()
                                  ? valueError_
                                  : std::string(name) + WAITLINE_TR("waitline-batch", " must be ") + Allowed(option) +
                                        WAITLINE_TR("waitline-batch", ", not ") + Quoted(value));
            }
        }
        // The cross-option rules run only once every argument has been read, so options may be
        // given in any order.
        return check();
    }

private:
    // Adjacent string literals join at compile time, so WAITLINE_TR and WAITLINE_COMMAND must each
    // yield a literal here.
    static constexpr const char* kSeeHelp = WAITLINE_TR("waitline-batch", "see ") WAITLINE_COMMAND "-batch --help";

    // Marks the result as a refusal and returns a copy. Options already read stay in it, but
    // callers are told to refuse.
    ParsedOptions refuse(std::string error)
    {
        result_.action = ParsedOptions::Action::Refuse;
        result_.error = std::move(error);
        return result_;
    }

    // A setting's value, read and checked as its row reads it.
    bool take(const SettingRow& row, std::string_view value)
    {
        // Writes straight into the base settings. takeSweep relies on this and restores them after
        // each point.
        RunSettings& s = result_.options.settings;
        // The text is kept so that check can quote it if --seconds later turns out too small. A
        // string_view is enough, since it points into the caller's arguments.
        if (row.id == SettingId::Warmup) {
            warmupGiven_ = true;
            warmupText_ = value;
        }
        // A failed read returns false here, and parse then prints the general "must be" line.
        const std::optional<SettingValue> read = ReadSetting(row, value);
        // When Assign returns true the value is already stored. When it returns false, the fields
        // below are set from the whole value; any other id is accepted without being stored.
        if (!read || Assign(s, row.id, *read)) {
            return read.has_value();
        }
        switch (row.id) {
        case SettingId::Seconds: s.seconds = static_cast<std::int64_t>(read->whole); break;
        case SettingId::Seed: s.seed = read->whole; break;
        case SettingId::Warmup: s.warmup = static_cast<std::int64_t>(read->whole); break;
        case SettingId::Replications: s.replications = static_cast<int>(read->whole); break;
        default: break;
        }
        return true;
    }

    // Only --jobs, --sweep, --compare and --format reach this; a later occurrence of an option
    // overwrites the earlier one, except that sweeps and compare changes accumulate.
    bool take(Other key, std::string_view value)
    {
        Options& o = result_.options;
        switch (key) {
        case Other::Jobs: return takeWhole(value, 1, kMostJobs, o.jobs);
        case Other::Sweep: return takeSweep(value);
        case Other::Compare: return takeCompare(value);
        case Other::Format:
            if (value == "table") {
                o.format = Format::Table;
            } else if (value == "csv") {
                o.format = Format::Csv;
            } else if (value == "json") {
                o.format = Format::Json;
            } else {
                return false;
            }
            return true;
        case Other::Help:
        case Other::Version: break;
        }
        return false;
    }

    // NAME=FROM:TO:STEP. A mistake in its form gets the option's general line;
    // a well-formed sweep that cannot be run says what is wrong with it.
    bool takeSweep(std::string_view text)
    {
        // With no '=' the whole text is tried as the name and written stays empty, so the colon
        // checks reject it.
        const std::size_t equals = text.find('=');
        const std::optional<SweptSetting> setting = SweptNamed(text.substr(0, equals));
        const std::string_view written =
            equals == std::string_view::npos ? std::string_view{} : text.substr(equals + 1);
        const std::size_t colon = written.find(':');
        // Searching from npos finds nothing, so a missing first colon also leaves secondColon at
        // npos. For "NAME=1:2:0.5", written is "1:2:0.5", colon is 1 and secondColon is 3, which
        // gives FROM "1", TO "2" and STEP "0.5".
        const std::size_t secondColon = written.find(':', colon == std::string_view::npos ? colon : colon + 1);
        if (!setting || secondColon == std::string_view::npos) {
            return false;
        }
        const RangeValues range =
            ValuesOfRange(written.substr(0, colon), written.substr(colon + 1, secondColon - colon - 1),
                          written.substr(secondColon + 1));
        // A badly formed number is a mistake of form, so it gets the general line. Every later
        // fault gets a line of its own.
        if (range.fault == RangeFault::NotANumber) {
            return false;
        }
        const std::string sweep = "--sweep " + std::string(text);
        Options& o = result_.options;
        // The repeat check is against sweeps already taken, so the same setting in two --sweep
        // options is refused at the second.
        if (std::any_of(o.sweeps.begin(), o.sweeps.end(), [&](const SweepAxis& a) { return a.setting == *setting; })) {
            return failWith(sweep + WAITLINE_TR("waitline-batch", ": ") + std::string(SweptName(*setting)) +
                            WAITLINE_TR("waitline-batch", " is swept twice"));
        }
        // Checked before the range faults, so a third sweep is refused even when its own range is
        // also wrong.
        if (o.sweeps.size() == kMostSweeps) {
            return failWith(sweep + WAITLINE_TR("waitline-batch", ": at most two --sweep options, which make a grid"));
        }
        switch (range.fault) {
        case RangeFault::Backwards:
            return failWith(sweep + WAITLINE_TR("waitline-batch", ": FROM must not be more than TO"));
        case RangeFault::NoStep: return failWith(sweep + WAITLINE_TR("waitline-batch", ": STEP must be more than 0"));
        case RangeFault::TooMany:
            return failWith(sweep + WAITLINE_TR("waitline-batch", ": more than ") +
                            NumberToText(static_cast<std::int64_t>(kMostSweepPoints)) +
                            WAITLINE_TR("waitline-batch", " points"));
        case RangeFault::TooFine:
            return failWith(sweep + WAITLINE_TR("waitline-batch", ": FROM, TO and STEP have more digits than can be "
                                                                  "counted exactly"));
        case RangeFault::NotANumber:
        case RangeFault::None: break;
        }
        // Each value is read as the option itself would read it; the swept
        // setting's own option, given or not, does not count at the points.
        SweepAxis axis{*setting, {}};
        // A copy of the base settings as they stand now; each point is read through take and then
        // undone, so the sweep never changes the base run.
        const RunSettings given = o.settings;
        for (const std::string& value : range.texts) {
            // The row's own reading and range checks apply at each point. A point outside the
            // row's range fails with reachesError.
            const bool allowed = take(RowOf(SettingOf(*setting)), value);
            const double read = SweptValue(o.settings, *setting);
            // Restored before the failure test, so a refused point also leaves the settings
            // unchanged.
            o.settings = given;
            if (!allowed) {
                return failWith(reachesError(sweep, *setting, value));
            }
            // Two decimals the step tells apart may be one and the same number
            // to the program: then it would run the same point twice.
            if (!axis.values.empty() && read == axis.values.back()) {
                // The earlier text is found by index: values.size() - 1 is the last point that was
                // stored.
                return failWith(sameNumberError(sweep, range.texts.at(axis.values.size() - 1), value));
            }
            axis.values.push_back(read);
        }
        // The axis is stored only when every point was read and distinct; on any failure, sweeps
        // is left as it was.
        o.sweeps.push_back(std::move(axis));
        return true;
    }

    // NAME=VALUE[,NAME=VALUE...]: each a queue setting, named once, with a
    // value its own option would take.
    bool takeCompare(std::string_view text)
    {
        // The full option text prefixes every specific error, so the user sees which --compare was
        // at fault.
        const std::string compare = "--compare " + std::string(text);
        // Changes build up across every --compare option, so naming a setting again in a later
        // --compare is also "named twice".
        std::vector<std::pair<SettingId, SettingValue>>& changes = result_.options.changes;
        while (true) {
            const std::size_t comma = text.find(',');
            // Without a comma the item is the rest of the text. An empty text, or a trailing
            // comma, leaves an empty item; if RowNamed finds no row for it, the general line
            // follows.
            const std::string_view item = text.substr(0, comma);
            const std::size_t equals = item.find('=');
            const SettingRow* row = RowNamed(item.substr(0, equals));
            // Unknown names and settings that are not queue settings count as errors of form, so
            // the general line lists the allowed names.
            if (row == nullptr || !IsQueueSetting(row->id)) {
                return false;
            }
            if (equals == std::string_view::npos) {
                return failWith(compare + WAITLINE_TR("waitline-batch", ": ") + std::string(row->name) +
                                WAITLINE_TR("waitline-batch", " needs a value: ") + Allowed(*row));
            }
            if (std::any_of(changes.begin(), changes.end(), [&](const auto& c) { return c.first == row->id; })) {
                return failWith(compare + WAITLINE_TR("waitline-batch", ": ") + std::string(row->name) +
                                WAITLINE_TR("waitline-batch", " is named twice"));
            }
            const std::string_view value = item.substr(equals + 1);
            const std::optional<SettingValue> read = ReadSetting(*row, value);
            if (!read) {
                return failWith(compare + WAITLINE_TR("waitline-batch", ": --") + std::string(row->name) +
                                WAITLINE_TR("waitline-batch", " must be ") + Allowed(*row) +
                                WAITLINE_TR("waitline-batch", ", not ") + Quoted(value));
            }
            // Changes are kept in the order written; check applies them in that order on top of
            // queue A's settings.
            changes.emplace_back(row->id, *read);
            if (comma == std::string_view::npos) {
                return true;
            }
            // Drops the item and its comma, so the next pass of the loop reads the following item.
            text.remove_prefix(comma + 1);
        }
    }

    // Called with the point's text exactly as the range wrote it, and with the row's allowed
    // range, so the user sees both the value and the limit.
    static std::string reachesError(const std::string& sweep, SweptSetting setting, std::string_view value)
    {
        return sweep + WAITLINE_TR("waitline-batch", " reaches ") + std::string(value) +
               WAITLINE_TR("waitline-batch", ", but --") + std::string(SweptName(setting)) +
               WAITLINE_TR("waitline-batch", " must be ") + Allowed(RowOf(SettingOf(setting)));
    }

    // before is the previous point's text and value the current one; both are printed as written.
    static std::string sameNumberError(const std::string& sweep, std::string_view before, std::string_view value)
    {
        return sweep + WAITLINE_TR("waitline-batch", ": ") + std::string(before) +
               WAITLINE_TR("waitline-batch", " and ") + std::string(value) +
               WAITLINE_TR("waitline-batch", " are the same number to the program; take a larger STEP");
    }

    // A value that cannot be run: the line says what is wrong with it, in
    // place of the option's general line.
    bool failWith(std::string error)
    {
        // Always returns false, so callers can write "return failWith(...)" and still report
        // failure through take.
        valueError_ = std::move(error);
        return false;
    }

    // Stores into the target only when the value is within range; otherwise the target is left as
    // it was.
    template <typename Number>
    static bool takeWhole(std::string_view value, std::int64_t low, std::int64_t high, Number& into)
    {
        const std::optional<std::int64_t> whole = WholeIn(value, low, high);
        if (whole) {
            into = static_cast<Number>(*whole);
        }
        return whole.has_value();
    }

    // The rules between options, once all are read.
    ParsedOptions check()
    {
        // s is the base settings, which is queue A's when --compare is used; both the warm-up
        // default and the checks below write to it or read it.
        Options& o = result_.options;
        RunSettings& s = o.settings;
        // With no sweeps the product stays 1. Each axis is already limited on its own, but two
        // axes multiply: 30 values by 40 values gives 1200 points, compared against
        // kMostSweepPoints.
        std::size_t points = 1;
        for (const SweepAxis& axis : o.sweeps) {
            points *= axis.values.size();
        }
        if (points > kMostSweepPoints) {
            return refuse(WAITLINE_TR("waitline-batch", "the --sweep grid has ") +
                          NumberToText(static_cast<std::int64_t>(points)) +
                          WAITLINE_TR("waitline-batch", " points, more than ") +
                          NumberToText(static_cast<std::int64_t>(kMostSweepPoints)));
        }
        // Servers and queue length can each be swept, so the rule is checked at every grid point
        // and not only in the base settings.
        for (const SweepPoint& point : GridPoints(s, o.sweeps)) {
            const RunSettings& at = point.settings;
            if (at.servers > at.queueLength) {
                return refuse("--servers (" + NumberToText(at.servers) +
                              WAITLINE_TR("waitline-batch", ") must not be more than --queue-length (") +
                              NumberToText(at.queueLength) +
                              WAITLINE_TR("waitline-batch", "): the queue length counts the places being served too") +
                              (o.sweeps.empty() ? "" : WAITLINE_TR("waitline-batch", ", at every point of --sweep")));
            }
        }
        if (!o.changes.empty()) {
            // Refused only here, after all options are read, so the order of --compare and --sweep
            // does not matter.
            if (!o.sweeps.empty()) {
                return refuse(WAITLINE_TR("waitline-batch",
                                          "--compare and --sweep cannot be used together: compare one setting at a "
                                          "time, or sweep each queue on its own"));
            }
            // B starts as A with the changes applied, so any setting not named stays equal to A's.
            Settings b = s;
            for (const auto& [id, value] : o.changes) {
                Assign(b, id, value);
            }
            if (b.servers > b.queueLength) {
                return refuse(
                    WAITLINE_TR("waitline-batch", "--compare gives queue B ") + NumberToText(b.servers) +
                    WAITLINE_TR("waitline-batch", " servers but ") + NumberToText(b.queueLength) +
                    WAITLINE_TR("waitline-batch", " places: the queue length counts the places being served too"));
            }
            o.compareWith = b;
        }
        // Without --warmup the warm-up is a tenth of --seconds in integer division. For example
        // 3600 gives 360, and 5 gives 0.
        if (!warmupGiven_) {
            s.warmup = s.seconds / 10;
        } else if (s.warmup >= s.seconds) {
            return refuse(
                WAITLINE_TR("waitline-batch", "--warmup must be a whole number of seconds less than --seconds (") +
                NumberToText(s.seconds) + WAITLINE_TR("waitline-batch", "), not ") + Quoted(warmupText_));
        }
        return result_;
    }

    // A view of the caller's strings that does not own them. Those strings must outlive parse,
    // because the sweep and warm-up texts point into them.
    std::span<const std::string_view> arguments_;
    ParsedOptions result_;
    bool warmupGiven_ = false;
    std::string_view warmupText_;
    // Set only through failWith; an empty value means parse uses the general "must be" line.
    std::string valueError_;
};

}  // namespace

// A fresh Parser for each call, so nothing carries over between two parses.
ParsedOptions ParseOptions(std::span<const std::string_view> arguments) { return Parser(arguments).parse(); }

namespace {

constexpr std::string_view kCommand = WAITLINE_COMMAND "-batch";
// Total line width of the help. Wrapped breaks before any word that would push a line past it.
constexpr std::size_t kHelpWidth = 80;
// Width of the left column. Descriptions start at this column, and longer option names push theirs
// onto the next line.
constexpr std::size_t kHelpIndent = 24;

// Fills lines of the help's width word by word: the first begun by the lead,
// the others by blanks as wide as the option column.
std::string Wrapped(std::string lead, std::string_view words)
{
    // Words are split on single blanks. A word that is wider than the line on its own is still
    // placed, because the first word on a line is never broken off.
    std::string text;
    std::string line = std::move(lead);
    bool lineHasWord = false;
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        words = blank == std::string_view::npos ? std::string_view{} : words.substr(blank + 1);
        // The +1 counts the blank added before the word. A line breaks only once it already holds
        // a word, so the lead never stands alone on a line.
        if (lineHasWord && line.size() + 1 + word.size() > kHelpWidth) {
            text += line + '\n';
            // Continuation lines start with kHelpIndent blanks, which lines them up under the
            // description column.
            line.assign(kHelpIndent, ' ');
            lineHasWord = false;
        }
        line += lineHasWord ? " " : "";
        line += word;
        lineHasWord = true;
    }
    // The last line always ends with a newline. With no words at all, the result is the lead and a
    // newline.
    return text + line + '\n';
}

// One option of the help: its name and value in the left column, what it does
// filled beside it.
std::string OptionHelp(std::string_view nameAndValue, const std::string& what)
{
    // For example "--sweep NAME=FROM:TO:STEP" makes a 27-character lead, which is not under 24, so
    // its description starts on the next line.
    const std::string lead = "  " + std::string(nameAndValue);
    if (lead.size() >= kHelpIndent) {
        // Too long for the column: what it does begins on the next line.
        return lead + '\n' + Wrapped(std::string(kHelpIndent, ' '), what);
    }
    // The lead is padded to exactly kHelpIndent characters, so the description starts in the
    // column used by continuation lines. "  --jobs N" gets 14 blanks.
    return Wrapped(lead + std::string(kHelpIndent - lead.size(), ' '), what);
}

// The default as the help writes it: "Exponential", "0.5", "3600".
std::string DefaultText(const SettingRow& row)
{
    // A row with no default prints as zero, read as its own kind.
    const double value = row.byDefault.value_or(0.0);
    switch (row.range.kind) {
    // Distribution defaults are held as numbers and cast back to the enum to get their names.
    case ValueKind::Distribution: return std::string(DistributionName(static_cast<Distribution>(value)));
    case ValueKind::Number: return DecimalText(value);
    case ValueKind::Whole: break;
    }
    return std::to_string(static_cast<std::uint64_t>(value));
}

// A setting's line of help: its row's, with the range for %1 and the
// default for %2.
std::string SettingHelp(const SettingRow& row)
{
    // In help, distribution names are quoted only when they hold a blank, unlike in the error
    // lines.
    const std::string ends =
        row.range.kind == ValueKind::Distribution ? DistributionList(Quote::WithBlank) : RangeEnds(row.range);
    std::string help = row.help;
    // Only the first "%1" and the first "%2" are replaced, in that order; text lacking a mark is
    // left as it is.
    for (const auto& [mark, value] : {std::pair{std::string_view("%1"), ends}, {"%2", DefaultText(row)}}) {
        if (const std::size_t at = help.find(mark); at != std::string::npos) {
            help.replace(at, mark.size(), value);
        }
    }
    return OptionHelp("--" + std::string(row.name) + " " + std::string(row.valueName), help);
}

}  // namespace

// Settings are listed in table order, before the other options. The closing paragraph draws its
// counts from BatchMeans::kMaxBatches and kMinimumServedPerEstimate, so it stays in step with the
// statistics code.
std::string UsageText()
{
    std::string text;
    text += WAITLINE_TR("waitline-batch", "Usage: ") + std::string(kCommand) + " [OPTION]...\n";
    text += WAITLINE_TR("waitline-batch", "Runs the ") + std::string(WAITLINE_NAME) +
            WAITLINE_TR("waitline-batch",
                        " demo without a window, as fast as the machine allows, and\n"
                        "prints its statistics with 95 % confidence intervals and the textbook values.\n");
    text += "\n";
    for (const SettingRow& row : kSettingRows) {
        text += SettingHelp(row);
    }
    text += OptionHelp("--sweep NAME=FROM:TO:STEP",
                       WAITLINE_TR("waitline-batch", "run at each value of ") + SweptNames() +
                           WAITLINE_TR("waitline-batch", " from FROM to TO in steps of STEP, at most ") +
                           NumberToText(static_cast<std::int64_t>(kMostSweepPoints)) +
                           WAITLINE_TR("waitline-batch", " points; a second --sweep makes a grid. Every point "
                                                         "uses the same seeds (common random numbers), so that "
                                                         "the differences between points are not noise"));
    text += OptionHelp("--compare NAME=VALUE[,NAME=VALUE...]",
                       WAITLINE_TR("waitline-batch", "run a second queue, B, fed the same packets as the first, A: "
                                                     "A with the named settings changed, NAME one of ") +
                           QueueSettingNames() +
                           WAITLINE_TR("waitline-batch",
                                       ". Prints both and B - A with its 95 % interval from the same batches (or "
                                       "replications) of both. Not with --sweep"));
    text += OptionHelp("--jobs N", WAITLINE_TR("waitline-batch", "worker threads (default one per processor this "
                                                                 "process may use)"));
    text += OptionHelp("--format F", WAITLINE_TR("waitline-batch", "table, csv or json (default table)"));
    text += OptionHelp("--help", WAITLINE_TR("waitline-batch", "show this help and exit"));
    text += OptionHelp("--version", WAITLINE_TR("waitline-batch", "show the version and exit"));
    text += "\n";
    text +=
        WAITLINE_TR("waitline-batch", "The simulated values are the demo's own statistics over the whole run, as the\n"
                                      "window shows them; with replications, their means, and the counts summed.\n"
                                      "The 95 % intervals leave out the warm-up: within one run they come from ") +
        NumberToText(BatchMeans::kMaxBatches) +
        WAITLINE_TR("waitline-batch", "\nbatch means, across replications from the replications. They are shown as\n"
                                      "not yet available until each batch (or replication) has at least ") +
        NumberToText(kMinimumServedPerEstimate) +
        WAITLINE_TR("waitline-batch",
                    " packets\nserved, and the one for the fraction turned away until a packet was lost.\n"
                    "The textbook values exist for Exponential arrivals with Exponential service.\n"
                    "A sweep prints, for each measure, a table with a row per point; as csv, a line\n"
                    "per point under one header; as json, \"sweep\" and \"points\" in place of the\n"
                    "single run's values.\n"
                    "A comparison prints, for each measure, A, B, B - A with its interval and the\n"
                    "textbook values of A and B; as csv, the single run's keys with a_, b_ and diff_\n"
                    "in front (diff_ for the figures only); as json, \"settings\" (A's), \"compare\"\n"
                    "(what B changes), \"a\", \"b\" and \"difference\".\n"
                    "Options may also be written --name=VALUE. Exit status: 0 done, 2 bad option.\n");
    return text;
}

}  // namespace waitline::batch
