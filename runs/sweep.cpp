#include "runs/sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <variant>

#include "engine/number_text.h"

namespace waitline::batch {

namespace {

// A decimal number held exactly: digits / 10^decimals.
struct Decimal {
    std::int64_t digits = 0;
    int decimals = 0;
};

// The most decimals a range is worked out with: 10^18 still fits in 64 bits.
constexpr int kMostDecimals = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text as a decimal, as StrictNumber reads it: blanks around it, a sign,
// digits with a point, an exponent. RangeFault::TooFine when it needs more
// digits than 64 bits hold.
std::variant<Decimal, RangeFault> DecimalOf(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    std::string digits;
    int decimals = 0;
    bool point = false;
    bool anyDigit = false;
    std::size_t at = 0;
    for (; at < text.size() && (IsDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
        if (text[at] == '.') {
            point = true;
            continue;
        }
        anyDigit = true;
        digits += text[at];
        decimals += point ? 1 : 0;
    }
    if (!anyDigit) {
        return RangeFault::NotANumber;
    }
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E') {
            return RangeFault::NotANumber;
        }
        const std::optional<double> exponent = StrictNumber(text.substr(at + 1));
        if (!exponent || *exponent != std::floor(*exponent) ||
            text.substr(at + 1).find('.') != std::string_view::npos || std::abs(*exponent) > 1000.0) {
            return RangeFault::NotANumber;
        }
        decimals -= static_cast<int>(*exponent);
    }
    // Zeros that change nothing: after the last digit of a fraction, before
    // the first digit.
    while (decimals > 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        --decimals;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits == "0") {
        return Decimal{};
    }
    if (decimals < 0) {
        digits.append(static_cast<std::size_t>(-decimals), '0');
        decimals = 0;
    }
    if (digits.size() > static_cast<std::size_t>(kMostDecimals) || decimals > kMostDecimals) {
        return RangeFault::TooFine;
    }
    const std::int64_t value = std::stoll(digits);
    return Decimal{negative ? -value : value, decimals};
}

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t power = 1;
    for (int k = 0; k < exponent; ++k) {
        power *= 10;
    }
    return power;
}

// The whole number of units of 10^-decimals the value makes, if it fits.
std::optional<std::int64_t> InUnits(const Decimal& value, int decimals)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(value.digits, PowerOfTen(decimals - value.decimals), &units)) {
        return std::nullopt;
    }
    return units;
}

// units / 10^decimals as plain decimal text.
std::string UnitsText(std::int64_t units, int decimals)
{
    const std::int64_t scale = PowerOfTen(decimals);
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / static_cast<std::uint64_t>(scale));
    if (decimals == 0) {
        return text;
    }
    std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(scale));
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

}  // namespace

SettingId SettingOf(SweptSetting setting)
{
    switch (setting) {
    case SweptSetting::ArrivalRate: return SettingId::ArrivalRate;
    case SweptSetting::ServiceRate: return SettingId::ServiceRate;
    case SweptSetting::Servers: return SettingId::Servers;
    case SweptSetting::QueueLength: return SettingId::QueueLength;
    }
    return SettingId::ArrivalRate;
}

std::string_view SweptName(SweptSetting setting) { return RowOf(SettingOf(setting)).name; }

std::optional<SweptSetting> SweptNamed(std::string_view name)
{
    const SettingRow* row = RowNamed(name);
    if (row == nullptr || (row->use & kSwept) == 0) {
        return std::nullopt;
    }
    for (const SweptSetting setting : kSweptSettings) {
        if (SettingOf(setting) == row->id) {
            return setting;
        }
    }
    return std::nullopt;
}

double SweptValue(const Settings& settings, SweptSetting setting)
{
    switch (setting) {
    case SweptSetting::ArrivalRate: return settings.arrivalRate;
    case SweptSetting::ServiceRate: return settings.serviceRate;
    case SweptSetting::Servers: return settings.servers;
    case SweptSetting::QueueLength: return settings.queueLength;
    }
    return 0.0;
}

void SetSwept(Settings& settings, SweptSetting setting, double value)
{
    switch (setting) {
    case SweptSetting::ArrivalRate: settings.arrivalRate = value; break;
    case SweptSetting::ServiceRate: settings.serviceRate = value; break;
    case SweptSetting::Servers: settings.servers = static_cast<int>(value); break;
    case SweptSetting::QueueLength: settings.queueLength = static_cast<int>(value); break;
    }
}

RangeValues ValuesOfRange(std::string_view fromText, std::string_view toText, std::string_view stepText)
{
    std::array<Decimal, 3> ends{};
    const std::array<std::string_view, 3> texts{fromText, toText, stepText};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const auto read = DecimalOf(texts.at(k));
        if (const RangeFault* fault = std::get_if<RangeFault>(&read)) {
            return {{}, *fault};
        }
        ends.at(k) = std::get<Decimal>(read);
    }
    // In whole units of the finest decimal of the three, where every sum is
    // exact.
    const int decimals = std::max({ends[0].decimals, ends[1].decimals, ends[2].decimals});
    const std::optional<std::int64_t> from = InUnits(ends[0], decimals);
    const std::optional<std::int64_t> to = InUnits(ends[1], decimals);
    const std::optional<std::int64_t> step = InUnits(ends[2], decimals);
    std::int64_t span = 0;
    if (!from || !to || !step || __builtin_sub_overflow(*to, *from, &span)) {
        return {{}, RangeFault::TooFine};
    }
    if (span < 0) {
        return {{}, RangeFault::Backwards};
    }
    if (*step <= 0) {
        return {{}, RangeFault::NoStep};
    }
    const std::int64_t count = span / *step + 1;
    if (count > static_cast<std::int64_t>(kMostSweepPoints)) {
        return {{}, RangeFault::TooMany};
    }
    RangeValues values;
    for (std::int64_t k = 0; k < count; ++k) {
        values.texts.push_back(UnitsText(*from + k * *step, decimals));
    }
    return values;
}

std::vector<double> SweepValues(double from, double to, double step)
{
    const RangeValues range = ValuesOfRange(DecimalText(from), DecimalText(to), DecimalText(step));
    std::vector<double> values;
    for (const std::string& text : range.texts) {
        values.push_back(StrictNumber(text).value_or(0.0));
    }
    return values;
}

std::optional<std::size_t> SweepCount(double from, double to, double step)
{
    const RangeValues range = ValuesOfRange(DecimalText(from), DecimalText(to), DecimalText(step));
    return range.fault == RangeFault::None ? std::optional(range.texts.size()) : std::nullopt;
}

std::vector<SweepPoint> GridPoints(const RunSettings& base, std::span<const SweepAxis> axes)
{
    std::vector<SweepPoint> points{SweepPoint{{}, base}};
    for (const SweepAxis& axis : axes) {
        std::vector<SweepPoint> finer;
        finer.reserve(points.size() * axis.values.size());
        for (const SweepPoint& coarse : points) {
            for (const double value : axis.values) {
                SweepPoint point = coarse;
                point.at.push_back(value);
                SetSwept(point.settings, axis.setting, value);
                finer.push_back(std::move(point));
            }
        }
        points = std::move(finer);
    }
    return points;
}

namespace {

// 0 to count - 1 in the order of their bits read backwards (0, 4, 2, 6, 1, 5,
// 3, 7 for eight): every start of the order spreads evenly over the whole.
std::vector<std::size_t> SpreadOrder(std::size_t count)
{
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < count) {
        ++bits;
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        std::size_t reversed = 0;
        for (std::size_t b = 0; b < bits; ++b) {
            reversed |= ((i >> b) & 1U) << (bits - 1 - b);
        }
        if (reversed < count) {
            order.push_back(reversed);
        }
    }
    return order;
}

// A point's replications while they run: held until the last one ends.
struct HeldRuns {
    std::mutex mutex;
    std::vector<ReplicationResult> runs;
    std::size_t left = 0;
};

}  // namespace

std::optional<std::vector<Summary>> RunSweep(std::span<const SweepPoint> points, Workers workers, RunWatch* watch)
{
    // One piece of work per replication of each point, so that a sweep of
    // single replications still spreads over every worker. A point's
    // replications are taken one after another and summarised as soon as the
    // last one ends, so that what a sweep holds does not grow with its points
    // times their replications. The points are taken in an order that spreads
    // over the whole sweep, so that its first seconds show how long it takes.
    const std::vector<std::size_t> order = SpreadOrder(points.size());
    std::vector<std::size_t> firstRun;
    std::size_t total = 0;
    for (const std::size_t p : order) {
        firstRun.push_back(total);
        total += static_cast<std::size_t>(std::max(points[p].settings.replications, 1));
    }
    std::vector<HeldRuns> held(points.size());
    std::vector<Summary> summaries(points.size());
    ShareWork(total, workers, [&](std::size_t piece) {
        const auto k =
            static_cast<std::size_t>(std::upper_bound(firstRun.begin(), firstRun.end(), piece) - firstRun.begin() - 1);
        const std::size_t p = order[k];
        const std::size_t i = piece - firstRun[k];
        const RunSettings& settings = points[p].settings;
        if (watch != nullptr && watch->cancelled.load(std::memory_order_relaxed)) {
            return;
        }
        const ReplicationResult result = RunReplication(settings, settings.seed + i, watch);
        HeldRuns& point = held[p];
        const std::lock_guard lock(point.mutex);
        if (point.runs.empty()) {
            point.runs.resize(static_cast<std::size_t>(std::max(settings.replications, 1)));
            point.left = point.runs.size();
        }
        point.runs[i] = result;
        if (--point.left == 0) {
            summaries[p] = Summarise(settings, point.runs);
            std::vector<ReplicationResult>().swap(point.runs);
        }
    });
    if (watch != nullptr && watch->cancelled.load()) {
        return std::nullopt;
    }
    return summaries;
}

}  // namespace waitline::batch
