// The table of the settings as every reader takes it: the batch mode's
// options, the page's address and What if each take a row's default and the
// ends of its range, and refuse what lies just beyond, so that none of them
// can keep a range of its own.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/number_text.h"
#include "engine/setting_table.h"
#include "runs/what_if.h"
#include "tools/batch/batch_options.h"
#include "web/page_address.h"

namespace waitline {
namespace {

struct Probe {
    std::string text;
    bool allowed;
};

std::string WholeText(std::uint64_t value) { return std::to_string(value); }

// The row's default, its ends and values just beyond them, as a user types them.
std::vector<Probe> ProbesOf(const SettingRow& row)
{
    const SettingRange& r = row.range;
    std::vector<Probe> probes;
    switch (r.kind) {
    case ValueKind::Distribution:
        for (const std::string_view name : kDistributionNames) {
            probes.push_back({std::string(name), true});
        }
        probes.insert(probes.end(), {{"exponential", false}, {"Pareto 0.3", false}, {"", false}});
        break;
    case ValueKind::Number:
        probes.insert(probes.end(), {{DecimalText(r.lowest), true},
                                     {DecimalText(r.highest), true},
                                     {DecimalText(r.lowest / 2), false},
                                     {DecimalText(r.highest * 1.001), false},
                                     {"-1", false},
                                     {"many", false}});
        break;
    case ValueKind::Whole:
        probes.insert(probes.end(), {{WholeText(r.fewest), true},
                                     {WholeText(r.most), true},
                                     {r.fewest == 0 ? "-1" : WholeText(r.fewest - 1), false},
                                     {WholeText(r.fewest) + ".5", false}});
        const bool largest = r.most == std::numeric_limits<std::uint64_t>::max();
        probes.push_back({largest ? "18446744073709551616" : WholeText(r.most + 1), false});
        break;
    }
    if (row.byDefault && r.kind != ValueKind::Distribution) {
        probes.push_back({r.kind == ValueKind::Number ? DecimalText(*row.byDefault)
                                                      : WholeText(static_cast<std::uint64_t>(*row.byDefault)),
                          true});
    }
    return probes;
}

// Room for any servers and any warm-up, so that a value is judged alone.
const std::vector<std::string_view> kRoomy{"--queue-length", "10", "--seconds", "20000000"};

bool OptionsTake(const SettingRow& row, const std::string& text)
{
    const std::string option = "--" + std::string(row.name);
    std::vector<std::string_view> arguments = kRoomy;
    arguments.insert(arguments.end(), {option, text});
    const batch::ParsedOptions parsed = batch::ParseOptions(arguments);
    if (parsed.action == batch::ParsedOptions::Action::Refuse) {
        EXPECT_EQ(parsed.error.rfind(option + " must be ", 0), 0U) << parsed.error;
    }
    return parsed.action == batch::ParsedOptions::Action::Run;
}

bool AddressTakes(const SettingRow& row, std::string text)
{
    for (std::size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ')) {
        text.replace(blank, 1, "%20");
    }
    Settings roomy;
    roomy.queueLength = MaxQueueLength;
    const web::AddressReading reading = web::ReadAddress(std::string(row.name) + "=" + text, roomy);
    return reading.notices.empty();
}

bool WhatIfTakes(const SettingRow& row, const std::string& text)
{
    const std::optional<batch::SweptSetting> setting = batch::SweptNamed(row.name);
    Settings roomy;
    roomy.queueLength = MaxQueueLength;
    const std::optional<double> value = StrictNumber(text);
    return value && batch::RangeProblem(roomy, *setting, {*value, *value, 1.0}).empty();
}

TEST(SettingsTable, EveryReaderTakesARowsRangeAndRefusesWhatLiesBeyond)
{
    for (const SettingRow& row : kSettingRows) {
        const bool inAddress = (row.use & kInAddress) != 0;
        const bool swept = (row.use & kSwept) != 0;
        EXPECT_EQ(batch::SweptNamed(row.name).has_value(), swept) << row.name;
        for (const Probe& probe : ProbesOf(row)) {
            SCOPED_TRACE(std::string(row.name) + "=" + probe.text);
            EXPECT_EQ(OptionsTake(row, probe.text), probe.allowed);
            if (inAddress) {
                EXPECT_EQ(AddressTakes(row, probe.text), probe.allowed);
            }
            if (swept) {
                EXPECT_EQ(WhatIfTakes(row, probe.text), probe.allowed);
            }
        }
        if (!inAddress) {
            // No other setting of the address may take its name.
            EXPECT_FALSE(AddressTakes(row, "1")) << row.name;
        }
    }
}

// The options' defaults, the page's start and What if's base are the rows'.
TEST(SettingsTable, EveryReaderStartsFromTheRowsDefaults)
{
    const batch::RunSettings given = batch::ParseOptions({}).options.settings;
    const std::string address = web::AddressQuery(Settings{}, 1);
    for (const SettingRow& row : kSettingRows) {
        if (row.id > SettingId::QueueLength || !row.byDefault) {
            continue;
        }
        const std::string expected = row.range.kind == ValueKind::Distribution
                                         ? std::string(DistributionName(DefaultDistribution(row.id)))
                                         : DecimalText(*row.byDefault);
        EXPECT_EQ(ValueText(given, row.id), expected) << row.name;
        EXPECT_NE(address.find(std::string(row.name) + "=" + ValueText(Settings{}, row.id)), std::string::npos)
            << address;
    }
    EXPECT_EQ(given.seconds, static_cast<std::int64_t>(DefaultOf(SettingId::Seconds)));
    EXPECT_EQ(given.seed, static_cast<std::uint64_t>(DefaultOf(SettingId::Seed)));
    EXPECT_EQ(given.replications, static_cast<int>(DefaultOf(SettingId::Replications)));
    EXPECT_EQ(given.warmup, given.seconds / 10);
}

// The offered load is λ/(cμ): the share of its servers' capacity that arrives.
TEST(SettingsTable, OfferedLoadIsArrivalsOverCapacity)
{
    Settings s;
    EXPECT_EQ(OfferedLoad(s), 1.0);
    s.arrivalRate = 3.0;
    s.serviceRate = 0.5;
    s.servers = 4;
    EXPECT_EQ(OfferedLoad(s), 1.5);
}

}  // namespace
}  // namespace waitline
