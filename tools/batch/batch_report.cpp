/*
 * Builds the text waitline-batch prints for a single run, a sweep of runs and an A/B comparison,
 * as a table, CSV or JSON. Report, SweepReport and ComparisonReport each switch on the format; CSV
 * is handed to CsvReport, SweepCsv and ComparisonCsv, while tables and JSON are built here. Tables
 * are strings of cells padded to fixed widths counted in UTF-8 characters, with one row or block
 * per entry of kMeasures and the notes (textbook reasons, warnings) at the end. JSON is streamed
 * through one JsonWriter, so each begin call must be matched by its end call in the same order.
 */
#include "tools/batch/batch_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/decimal_chars.h"
#include "engine/json_writer.h"
#include "engine/number_text.h"
#include "engine/translatable.h"
#include "runs/run_csv.h"
#include "statistics/measures.h"

namespace waitline::batch {

namespace {

// Four decimals, for reading.
std::string Rounded(double value)
{
    // Fixed notation of the largest doubles needs over 300 digits before the point; 400 characters
    // hold that plus the sign, the point and four decimals.
    std::array<char, 400> buffer{};
    const auto result =
        chars::ToChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 4);
    // result.ptr marks the end of what was written, so the string takes exactly those characters,
    // with no terminator needed.
    return {buffer.data(), result.ptr};
}

std::string Plural(std::int64_t count, std::string_view one, std::string_view many)
{
    // Only a count of exactly 1 takes the singular: Plural(0, "server", "servers") gives "0
    // servers".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The width a terminal gives a text: one column for each character, however
// many bytes UTF-8 takes for it.
std::size_t Columns(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the three-byte "−" in
    // "B − A" counts as one column.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

std::string Padded(std::string text, std::size_t width, bool right = false)
{
    const std::size_t columns = Columns(text);
    if (columns < width) {
        // Right alignment puts the spaces in front. Text already as wide as `width` or wider comes
        // back unchanged, which pushes the rest of its row to the right.
        text.insert(right ? std::size_t{0} : text.size(), width - columns, ' ');
    }
    return text;
}

std::vector<std::string> Warnings(const RunSettings& settings) { return IntervalWarnings(settings); }

constexpr std::size_t kValueWidth = 10;
constexpr std::size_t kIntervalWidth = 24;

// The table's three columns of figures, over each measure's row: what was
// simulated, its 95 % interval, and the textbook value.
std::string FigureHeadings()
{
    // The three-space gap and the widths here must match those in Figures, or the headings stop
    // lining up over the figures.
    return Padded(WAITLINE_TR("waitline-batch", "simulated"), kValueWidth, true) + "   " +
           Padded(WAITLINE_TR("waitline-batch", "95 % interval"), kIntervalWidth) +
           Padded(WAITLINE_TR("waitline-batch", "textbook"), kValueWidth, true) + "\n";
}

// A measure's interval in a table's words: "low to high", "not yet
// available", or "-" for the measure that has none.
std::string IntervalText(const Summary& summary, const Measure& m)
{
    // A measure with no interval member gets "-", while one that has an interval IntervalOf cannot
    // give yet gets "not yet available".
    if (m.interval == nullptr) {
        return "-";
    }
    const std::optional<ConfidenceInterval> ci = IntervalOf(summary, m);
    return ci ? Rounded(ci->low) + WAITLINE_TR("waitline-batch", " to ") + Rounded(ci->high)
              : std::string(WAITLINE_TR("waitline-batch", "not yet available"));
}

std::string SimulatedText(const Summary& summary, const Measure& m)
{
    // m.simulated is a pointer to a member, choosing this measure's field in the simulated values.
    return Padded(Rounded(summary.simulated.values.*m.simulated), kValueWidth, true);
}

std::string TheoryText(const Summary& summary, const Measure& m)
{
    // An empty TheoryValue, as when the queue has no textbook solution, shows as a right-aligned
    // "-".
    const std::optional<double> theory = TheoryValue(summary, m);
    return Padded(theory ? Rounded(*theory) : "-", kValueWidth, true);
}

std::string Figures(const Summary& summary, const Measure& m)
{
    return SimulatedText(summary, m) + "   " + Padded(IntervalText(summary, m), kIntervalWidth) +
           TheoryText(summary, m) + "\n";
}

// The queue in one line: its distributions, rates, servers and places.
std::string QueueLine(const Settings& settings)
{
    return std::string(DistributionName(settings.arrival)) + WAITLINE_TR("waitline-batch", " arrivals at ") +
           RateText(settings.arrivalRate) + WAITLINE_TR("waitline-batch", " per second, ") +
           std::string(DistributionName(settings.service)) + WAITLINE_TR("waitline-batch", " service at ") +
           RateText(settings.serviceRate) + WAITLINE_TR("waitline-batch", " per second, ") +
           Plural(settings.servers, WAITLINE_TR("waitline-batch", "server"), WAITLINE_TR("waitline-batch", "servers")) +
           ", " +
           Plural(settings.queueLength, WAITLINE_TR("waitline-batch", "place"),
                  WAITLINE_TR("waitline-batch", "places")) +
           "\n";
}

// How long, from which seed and how often it ran, then `what`, then the
// warm-up the intervals leave out.
std::string RunLine(const RunSettings& settings, std::string_view what = {})
{
    // `what` goes after the replication count: the comparison passes ", both queues fed the same
    // packets", which then reads before the warm-up clause.
    return Plural(settings.seconds, WAITLINE_TR("waitline-batch", "simulated second"),
                  WAITLINE_TR("waitline-batch", "simulated seconds")) +
           WAITLINE_TR("waitline-batch", " from seed ") + std::to_string(settings.seed) + ", " +
           Plural(settings.replications, WAITLINE_TR("waitline-batch", "replication"),
                  WAITLINE_TR("waitline-batch", "replications")) +
           std::string(what) + WAITLINE_TR("waitline-batch", "; intervals leave out the first ") +
           Plural(settings.warmup, WAITLINE_TR("waitline-batch", "second"), WAITLINE_TR("waitline-batch", "seconds")) +
           "\n\n";
}

constexpr std::size_t kSymbolWidth = 9;

// A measure's name as the tables write it: symbol, name and unit.
std::string MeasureName(const Measure& m)
{
    // Padding the symbol to nine columns lines up the names after symbols of different lengths; a
    // measure with an empty unit gets no parentheses.
    std::string name = Padded(std::string(m.symbol), kSymbolWidth) + std::string(m.name);
    if (!m.unit.empty()) {
        name += " (" + std::string(m.unit) + ")";
    }
    return name;
}

// Why there is no textbook value and why the intervals cannot be trusted,
// for the queue, each on a line of its own after a blank one; `whose` names
// the queue in a comparison.
std::string Notes(const RunSettings& settings, const Summary& summary, std::string_view whose = {})
{
    std::string text;
    // With `whose` set to "A, " the reason reads "A, textbook: …", so the two queues' notes in a
    // comparison can be told apart.
    if (!summary.theory.theory) {
        text += "\n" + std::string(whose) + WAITLINE_TR("waitline-batch", "textbook: ") +
                std::string(summary.theory.reason) + "\n";
    }
    for (const std::string& warning : Warnings(settings)) {
        text += "\n" + std::string(whose) + WAITLINE_TR("waitline-batch", "warning: ") + warning + "\n";
    }
    return text;
}

}  // namespace

std::string TableReport(const RunSettings& settings, const Summary& summary)
{
    const DemoStatistics& s = summary.simulated;
    std::string text = QueueLine(settings) + RunLine(settings);

    // A measure name longer than 58 columns is not cut, so its figures move right on that row
    // alone.
    constexpr std::size_t kNameWidth = 58;
    text += Padded(WAITLINE_TR("waitline-batch", "measure"), kNameWidth) + FigureHeadings();
    for (const Measure& m : kMeasures) {
        text += Padded(MeasureName(m), kNameWidth) + Figures(summary, m);
    }
    text += "\n";
    // The three counts are integers, printed in full under the simulated column's width.
    text += Padded(WAITLINE_TR("waitline-batch", "packets sourced"), kNameWidth) +
            Padded(std::to_string(s.sourced), kValueWidth, true) + "\n";
    text += Padded(WAITLINE_TR("waitline-batch", "packets served"), kNameWidth) +
            Padded(std::to_string(s.served), kValueWidth, true) + "\n";
    text += Padded(WAITLINE_TR("waitline-batch", "packets lost"), kNameWidth) +
            Padded(std::to_string(s.lost), kValueWidth, true) + "\n";
    return text + Notes(settings, summary);
}

namespace {

// The settings, but for those a sweep sets at each point.
void WriteSettings(JsonWriter& json, const RunSettings& settings, std::span<const SweepAxis> sweeps = {})
{
    // True when any sweep axis sets this setting, whatever its values.
    const auto swept = [&](SweptSetting setting) {
        return std::any_of(sweeps.begin(), sweeps.end(), [&](const SweepAxis& a) { return a.setting == setting; });
    };
    json.key("settings");
    json.beginObject();
    json.member("arrival", DistributionName(settings.arrival));
    json.member("service", DistributionName(settings.service));
    // A swept rate, server count or queue length differs at each point, so it is left out here;
    // each point's own value appears in its "value".
    if (!swept(SweptSetting::ArrivalRate)) {
        json.member("arrival_rate", settings.arrivalRate);
    }
    if (!swept(SweptSetting::ServiceRate)) {
        json.member("service_rate", settings.serviceRate);
    }
    if (!swept(SweptSetting::Servers)) {
        json.member("servers", settings.servers);
    }
    if (!swept(SweptSetting::QueueLength)) {
        json.member("queue_length", settings.queueLength);
    }
    json.member("seconds", settings.seconds);
    json.member("warmup", settings.warmup);
    json.member("seed", settings.seed);
    json.member("replications", settings.replications);
    json.endObject();
}

// "simulated", "ci95" and "theory": what one run measured, or B − A.
void WriteFigures(JsonWriter& json, const Summary& summary)
{
    const DemoStatistics& s = summary.simulated;
    json.key("simulated");
    json.beginObject();
    json.member("sourced", s.sourced);
    json.member("served", s.served);
    json.member("lost", s.lost);
    // The keys of "simulated" are the measures' own keys, next to the three counts.
    for (const Measure& m : kMeasures) {
        json.member(m.key, s.values.*m.simulated);
    }
    json.endObject();

    json.key("ci95");
    json.beginObject();
    for (const Measure& m : kMeasures) {
        // A measure with no interval gets no key in "ci95" at all, unlike one whose interval is
        // not yet available, which gets null.
        if (m.interval == nullptr) {
            continue;
        }
        json.key(m.key);
        if (const std::optional<ConfidenceInterval> ci = IntervalOf(summary, m)) {
            json.beginArray();
            json.value(ci->low);
            json.value(ci->high);
            json.endArray();
        } else {
            json.null();
        }
    }
    json.endObject();

    json.key("theory");
    if (summary.theory.theory) {
        json.beginObject();
        for (const Measure& m : kMeasures) {
            // Whenever summary.theory.theory holds, every measure's textbook value is dereferenced
            // as present.
            json.member(m.key, *TheoryValue(summary, m));
        }
        json.endObject();
    } else {
        json.null();
    }
}

// The figures and "warnings": what one run measured.
void WriteResults(JsonWriter& json, const RunSettings& settings, const Summary& summary)
{
    // "warnings" is always written, as an empty array when there are none.
    WriteFigures(json, summary);
    json.key("warnings");
    json.beginArray();
    for (const std::string& warning : Warnings(settings)) {
        json.value(warning);
    }
    json.endArray();
}

}  // namespace

std::string JsonReport(const RunSettings& settings, const Summary& summary)
{
    JsonWriter json;
    json.beginObject();
    // Keys come out in this order: "settings", then "simulated", "ci95", "theory" and "warnings".
    WriteSettings(json, settings);
    WriteResults(json, settings, summary);
    json.endObject();
    return json.text() + "\n";
}

std::string Report(Format format, const RunSettings& settings, const Summary& summary)
{
    switch (format) {
    case Format::Table: return TableReport(settings, summary);
    case Format::Csv: return CsvReport(settings, summary);
    case Format::Json: return JsonReport(settings, summary);
    }
    // Reached only for a Format value outside the three enumerators; it gives empty text.
    return {};
}

namespace {

std::string SweepTable(const Options& options, std::span<const SweepPoint> points, std::span<const Summary> summaries)
{
    const RunSettings& given = options.settings;
    std::string text;
    text += std::string(DistributionName(given.arrival)) + WAITLINE_TR("waitline-batch", " arrivals, ") +
            std::string(DistributionName(given.service)) + WAITLINE_TR("waitline-batch", " service");
    // One clause per axis, built from the first and last of its values: an axis of 0.5, 0.6, 0.7,
    // 0.8, 0.9 reads "from 0.5 to 0.9 (5 points)".
    for (const SweepAxis& axis : options.sweeps) {
        text += WAITLINE_TR("waitline-batch", "; ") + std::string(SweptName(axis.setting)) +
                WAITLINE_TR("waitline-batch", " from ") + DecimalText(axis.values.front()) +
                WAITLINE_TR("waitline-batch", " to ") + DecimalText(axis.values.back()) + " (" +
                Plural(static_cast<std::int64_t>(axis.values.size()), WAITLINE_TR("waitline-batch", "point"),
                       WAITLINE_TR("waitline-batch", "points")) +
                ")";
    }
    text += "\n";
    text += Plural(given.seconds, WAITLINE_TR("waitline-batch", "simulated second"),
                   WAITLINE_TR("waitline-batch", "simulated seconds")) +
            WAITLINE_TR("waitline-batch", " from seed ") + std::to_string(given.seed) + ", " +
            Plural(given.replications, WAITLINE_TR("waitline-batch", "replication"),
                   WAITLINE_TR("waitline-batch", "replications")) +
            WAITLINE_TR("waitline-batch", " at each point, the same seeds at every point") + "\n";

    // Each axis gets a 14-column heading; `where` writes one cell of that width per coordinate in
    // point.at, so cells line up with headings when each point has one coordinate per axis.
    constexpr std::size_t kAxisWidth = 14;
    std::string axes;
    for (const SweepAxis& axis : options.sweeps) {
        axes += Padded(std::string(SweptName(axis.setting)), kAxisWidth, true);
    }
    auto where = [&](const SweepPoint& point) {
        std::string cells;
        for (const double value : point.at) {
            cells += Padded(DecimalText(value), kAxisWidth, true);
        }
        return cells;
    };
    for (const Measure& m : kMeasures) {
        text += "\n" + std::string(m.symbol) + "  " + std::string(m.name);
        text += m.unit.empty() ? "\n" : " (" + std::string(m.unit) + ")\n";
        text += axes + "  " + FigureHeadings();
        // summaries[p] is the summary of points[p], so the two spans are read in step and
        // summaries must be at least as long as points.
        for (std::size_t p = 0; p < points.size(); ++p) {
            text += where(points[p]) + "  " + Figures(summaries[p], m);
        }
    }
    text += std::string("\n") + WAITLINE_TR("waitline-batch", "packets") + "\n";
    text += axes + "  " + Padded(WAITLINE_TR("waitline-batch", "sourced"), kValueWidth, true) +
            Padded(WAITLINE_TR("waitline-batch", "served"), kValueWidth, true) +
            Padded(WAITLINE_TR("waitline-batch", "lost"), kValueWidth, true) + "\n";
    for (std::size_t p = 0; p < points.size(); ++p) {
        const DemoStatistics& s = summaries[p].simulated;
        text += where(points[p]) + "  " + Padded(std::to_string(s.sourced), kValueWidth, true) +
                Padded(std::to_string(s.served), kValueWidth, true) +
                Padded(std::to_string(s.lost), kValueWidth, true) + "\n";
    }
    // A reason or a warning said once for all the points it holds for.
    std::vector<std::string> notes;
    // Notes are gathered over all points and kept in the order first met, so a warning true at
    // each of five points is printed once, not five times.
    for (std::size_t p = 0; p < points.size(); ++p) {
        std::vector<std::string> said = Warnings(points[p].settings);
        if (!summaries[p].theory.theory) {
            // The textbook reason goes in front of that point's warnings, so reasons come before
            // warnings when both are new at the same point.
            said.insert(said.begin(),
                        WAITLINE_TR("waitline-batch", "textbook: ") + std::string(summaries[p].theory.reason));
        }
        for (std::string& note : said) {
            if (std::find(notes.begin(), notes.end(), note) == notes.end()) {
                notes.push_back(std::move(note));
            }
        }
    }
    for (const std::string& note : notes) {
        text += "\n" + note + "\n";
    }
    return text;
}

std::string SweepJson(const Options& options, std::span<const SweepPoint> points, std::span<const Summary> summaries)
{
    // With one axis "sweep" is a single object and each "value" a bare number; with two, both
    // become arrays, one entry per axis in the order of the sweeps.
    const bool grid = options.sweeps.size() > 1;
    JsonWriter json;
    json.beginObject();
    WriteSettings(json, options.settings, options.sweeps);
    json.key("sweep");
    if (grid) {
        json.beginArray();
    }
    for (const SweepAxis& axis : options.sweeps) {
        json.beginObject();
        json.member("name", SweptName(axis.setting));
        json.key("values");
        json.beginArray();
        for (const double value : axis.values) {
            json.value(value);
        }
        json.endArray();
        json.endObject();
    }
    if (grid) {
        json.endArray();
    }
    json.key("points");
    json.beginArray();
    for (std::size_t p = 0; p < points.size(); ++p) {
        json.beginObject();
        json.key("value");
        if (grid) {
            json.beginArray();
        }
        for (const double value : points[p].at) {
            json.value(value);
        }
        if (grid) {
            json.endArray();
        }
        // Warnings are taken from the point's own settings, so they reflect that point's swept
        // values rather than the ones given on the command line.
        WriteResults(json, points[p].settings, summaries[p]);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text() + "\n";
}

}  // namespace

namespace {

std::string ComparisonTable(const Options& options, const RunSettings& b, const ComparedSummary& summary)
{
    const RunSettings& a = options.settings;
    // Seconds, seed and replications are printed once, from A; B's run line is not printed.
    std::string text = "A: " + QueueLine(a) + "B: " + QueueLine(b) +
                       RunLine(a, WAITLINE_TR("waitline-batch", ", both queues fed the same packets"));
    constexpr std::size_t kNameWidth = 16;
    constexpr std::size_t kTheoryWidth = 12;
    // The difference's interval column is four columns wider than a single run's, to hold its
    // longer heading.
    text += Padded(WAITLINE_TR("waitline-batch", "measure"), kNameWidth) + Padded("A", kValueWidth, true) +
            Padded("B", kValueWidth, true) + Padded(WAITLINE_TR("waitline-batch", "B \u2212 A"), kValueWidth, true) +
            "   " + Padded(WAITLINE_TR("waitline-batch", "95 % interval of B \u2212 A"), kIntervalWidth + 4) +
            Padded(WAITLINE_TR("waitline-batch", "textbook A"), kTheoryWidth, true) +
            Padded(WAITLINE_TR("waitline-batch", "textbook B"), kTheoryWidth, true) + "\n";
    for (const Measure& m : kMeasures) {
        std::string name(m.symbol);
        if (!m.unit.empty()) {
            name += " (" + std::string(m.unit) + ")";
        }
        text += Padded(name, kNameWidth) + SimulatedText(summary.a, m) + SimulatedText(summary.b, m) +
                SimulatedText(summary.difference, m) + "   " +
                Padded(IntervalText(summary.difference, m), kIntervalWidth + 4) +
                Padded(TheoryText(summary.a, m), kTheoryWidth, true) +
                Padded(TheoryText(summary.b, m), kTheoryWidth, true) + "\n";
    }
    text += "\n";
    // `count` is a pointer to one of the counts, so each call writes A's, B's and the difference's
    // value of the same count in one row.
    const auto counts = [&](std::string_view what, std::int64_t DemoStatistics::*count) {
        text += Padded(std::string(what), kNameWidth) +
                Padded(std::to_string(summary.a.simulated.*count), kValueWidth, true) +
                Padded(std::to_string(summary.b.simulated.*count), kValueWidth, true) +
                Padded(std::to_string(summary.difference.simulated.*count), kValueWidth, true) + "\n";
    };
    counts(WAITLINE_TR("waitline-batch", "packets sourced"), &DemoStatistics::sourced);
    counts(WAITLINE_TR("waitline-batch", "packets served"), &DemoStatistics::served);
    counts(WAITLINE_TR("waitline-batch", "packets lost"), &DemoStatistics::lost);
    // A's notes come before B's, each line prefixed with its queue's letter.
    return text + Notes(a, summary.a, "A, ") + Notes(b, summary.b, "B, ");
}

std::string ComparisonJson(const Options& options, const RunSettings& b, const ComparedSummary& summary)
{
    JsonWriter json;
    json.beginObject();
    WriteSettings(json, options.settings);
    json.key("compare");
    json.beginObject();
    for (const auto& [id, value] : options.changes) {
        // Row names use dashes, so a name such as "queue-length" becomes the JSON key
        // "queue_length", in the same style as the keys WriteSettings writes.
        const SettingRow& row = RowOf(id);
        std::string key(row.name);
        std::replace(key.begin(), key.end(), '-', '_');
        // A distribution change is written by its name; any other change is written as its number.
        if (row.range.kind == ValueKind::Distribution) {
            json.member(key, DistributionName(value.distribution));
        } else {
            json.member(key, value.number);
        }
    }
    json.endObject();
    json.key("a");
    json.beginObject();
    WriteResults(json, options.settings, summary.a);
    json.endObject();
    json.key("b");
    json.beginObject();
    WriteResults(json, b, summary.b);
    json.endObject();
    json.key("difference");
    json.beginObject();
    // The difference has figures but no "warnings", as warnings belong to a queue's own settings.
    WriteFigures(json, summary.difference);
    json.endObject();
    json.endObject();
    return json.text() + "\n";
}

}  // namespace

std::string ComparisonReport(const Options& options, const ComparedSummary& summary)
{
    // B is A's run settings with the queue in compareWith, so compareWith must be set whenever
    // this is called.
    const RunSettings b = WithQueue(options.settings, *options.compareWith);
    switch (options.format) {
    case Format::Table: return ComparisonTable(options, b, summary);
    case Format::Csv: return ComparisonCsv(options.settings, b, summary);
    case Format::Json: return ComparisonJson(options, b, summary);
    }
    return {};
}

std::string SweepReport(const Options& options, std::span<const SweepPoint> points, std::span<const Summary> summaries)
{
    switch (options.format) {
    case Format::Table: return SweepTable(options, points, summaries);
    // The CSV form needs neither the axes nor the given settings, only the points and their
    // summaries.
    case Format::Csv: return SweepCsv(points, summaries);
    case Format::Json: return SweepJson(options, points, summaries);
    }
    return {};
}

}  // namespace waitline::batch
