#include "runs/run_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/decimal_chars.h"
#include "statistics/measures.h"

namespace waitline::batch {

namespace {

// Shortest text that reads back as the same Double; never locale-dependent.
std::string Exact(double value)
{
    std::array<char, 64> buffer{};
    const auto result = chars::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string Exact(std::int64_t value) { return std::to_string(value); }
std::string Exact(int value) { return std::to_string(value); }

// The measures the CSV held in its first versions, in their order.
constexpr std::array<std::string_view, 4> kFirstSimulatedColumns{"loss", "mean_time_in_system", "sd_time_in_system",
                                                                 "mean_in_system"};
constexpr std::array<std::string_view, 7> kFirstTheoryColumns{
    "loss", "throughput", "utilisation", "mean_in_system", "mean_queue", "mean_time_in_system", "mean_waiting_time"};

// A header and a line of values, built field by field.
struct CsvLine {
    std::string header;
    std::string values;
    std::string prefix;  // in front of every key from now on

    // The names have no comma or quote, so no field needs quoting.
    void field(std::string_view name, const std::string& value)
    {
        if (!header.empty()) {
            header += ',';
            values += ',';
        }
        header += prefix;
        header += name;
        values += value;
    }
};

// The run's settings, each under its key with the prefix in front.
void SettingFields(CsvLine& line, const RunSettings& settings)
{
    const auto field = [&line](std::string_view name, const std::string& value) { line.field(name, value); };
    field("arrival", std::string(DistributionName(settings.arrival)));
    field("service", std::string(DistributionName(settings.service)));
    field("arrival_rate", Exact(settings.arrivalRate));
    field("service_rate", Exact(settings.serviceRate));
    field("servers", Exact(settings.servers));
    field("queue_length", Exact(settings.queueLength));
    field("seconds", Exact(settings.seconds));
    field("warmup", Exact(settings.warmup));
    field("seed", std::to_string(settings.seed));
    field("replications", Exact(settings.replications));
}

// The summary's figures: counts, measures with their intervals, textbook.
void FigureFields(CsvLine& line, const Summary& summary)
{
    const DemoStatistics& s = summary.simulated;
    const auto field = [&line](std::string_view name, const std::string& value) { line.field(name, value); };
    field("sourced", Exact(s.sourced));
    field("served", Exact(s.served));
    field("lost", Exact(s.lost));
    auto simulated = [&](const Measure& m) {
        field(m.key, Exact(s.values.*m.simulated));
        if (m.interval != nullptr) {
            const std::optional<ConfidenceInterval> ci = IntervalOf(summary, m);
            field(std::string(m.key) + "_low", ci ? Exact(ci->low) : std::string());
            field(std::string(m.key) + "_high", ci ? Exact(ci->high) : std::string());
        }
    };
    auto theory = [&](const Measure& m) {
        const std::optional<double> value = TheoryValue(summary, m);
        field("theory_" + std::string(m.key), value ? Exact(*value) : std::string());
    };
    // The columns of the first versions stay where they were, so that new
    // lines still fit under an old header and scripts that count columns
    // read the same; the later ones follow.
    for (const std::string_view key : kFirstSimulatedColumns) {
        simulated(MeasureKeyed(key));
    }
    for (const std::string_view key : kFirstTheoryColumns) {
        theory(MeasureKeyed(key));
    }
    for (const Measure& m : kMeasures) {
        if (std::find(kFirstSimulatedColumns.begin(), kFirstSimulatedColumns.end(), m.key) ==
            kFirstSimulatedColumns.end()) {
            simulated(m);
        }
    }
    for (const Measure& m : kMeasures) {
        if (std::find(kFirstTheoryColumns.begin(), kFirstTheoryColumns.end(), m.key) == kFirstTheoryColumns.end()) {
            theory(m);
        }
    }
}

}  // namespace

std::string CsvReport(const RunSettings& settings, const Summary& summary)
{
    CsvLine line;
    SettingFields(line, settings);
    FigureFields(line, summary);
    return line.header + "\n" + line.values + "\n";
}

std::string ComparisonCsv(const RunSettings& a, const RunSettings& b, const ComparedSummary& summary)
{
    CsvLine line;
    line.prefix = "a_";
    SettingFields(line, a);
    FigureFields(line, summary.a);
    line.prefix = "b_";
    SettingFields(line, b);
    FigureFields(line, summary.b);
    line.prefix = "diff_";
    FigureFields(line, summary.difference);
    return line.header + "\n" + line.values + "\n";
}

std::string SweepCsv(std::span<const SweepPoint> points, std::span<const Summary> summaries)
{
    std::string text;
    for (std::size_t p = 0; p < points.size(); ++p) {
        const std::string single = CsvReport(points[p].settings, summaries[p]);
        // The header once, above the first point's line.
        text += p == 0 ? single : single.substr(single.find('\n') + 1);
    }
    return text;
}

}  // namespace waitline::batch
