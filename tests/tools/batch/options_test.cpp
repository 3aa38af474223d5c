// The command line: what each option accepts, both spellings, the defaults
// that depend on other options, and the one line a refusal gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/setting_table.h"
#include "tools/batch/batch_options.h"

namespace waitline::batch {
namespace {

// Takes the arguments by value so that each test can pass a braced list of literals. The list
// leaves out the program name, as the empty list below shows.
ParsedOptions Parse(std::vector<std::string_view> arguments) { return ParseOptions(arguments); }

// Several values sit at the ends of their allowed ranges: the largest seed, a service rate of
// 0.000001, 20000000 seconds, 5 servers, 10 places, 10000 replications and a warm-up of 0. All of
// them must be accepted.
TEST(Options, ReadsEveryOptionInBothSpellings)
{
    // "Pareto 0.5" is a single argument with a space in it, as a shell would pass it when quoted.
    const ParsedOptions spaced = Parse({"--arrival",      "Pareto 0.5", "--service",      "Regular",
                                        "--arrival-rate", "2.5",        "--service-rate", "0.000001",
                                        "--servers",      "5",          "--queue-length", "10",
                                        "--seconds",      "20000000",   "--seed",         "18446744073709551615",
                                        "--warmup",       "0",          "--replications", "10000",
                                        "--format",       "csv"});
    // The same options as above, each with its value joined to its name by '='.
    const ParsedOptions joined =
        Parse({"--arrival=Pareto 0.5", "--service=Regular", "--arrival-rate=2.5", "--service-rate=0.000001",
               "--servers=5", "--queue-length=10", "--seconds=20000000", "--seed=18446744073709551615", "--warmup=0",
               "--replications=10000", "--format=csv"});
    // Both spellings must produce the same settings, field by field.
    for (const ParsedOptions& parsed : {spaced, joined}) {
        // On a refusal the parser's error line is printed, so a failure shows which option was
        // rejected.
        ASSERT_EQ(parsed.action, ParsedOptions::Action::Run) << parsed.error;
        const RunSettings& s = parsed.options.settings;
        EXPECT_EQ(s.arrival, Distribution::Pareto05);
        EXPECT_EQ(s.service, Distribution::Regular);
        // Exact equality on doubles: the parsed rate must be the same double that the literal 2.5
        // gives.
        EXPECT_EQ(s.arrivalRate, 2.5);
        EXPECT_EQ(s.serviceRate, 0.000001);
        EXPECT_EQ(s.servers, 5);
        EXPECT_EQ(s.queueLength, 10);
        EXPECT_EQ(s.seconds, 20000000);
        // The ULL suffix is needed because 2^64 - 1 does not fit in a signed long long literal.
        EXPECT_EQ(s.seed, 18446744073709551615ULL);
        EXPECT_EQ(s.warmup, 0);
        EXPECT_EQ(s.replications, 10000);
        EXPECT_EQ(parsed.options.format, Format::Csv);
    }
}

// The window starts at the same settings: see the controller's tests.
TEST(Options, DefaultsAreTheSettingsDefaultsAndATenthForTheWarmup)
{
    // With no arguments the parser still runs, using every default.
    const ParsedOptions none = Parse({});
    ASSERT_EQ(none.action, ParsedOptions::Action::Run);
    const RunSettings& s = none.options.settings;
    // The cast compares only the Settings base of RunSettings with a default-built Settings.
    EXPECT_EQ(static_cast<const Settings&>(s), Settings{});
    // The default warm-up is a tenth of the run length, using integer division.
    EXPECT_EQ(s.warmup, s.seconds / 10);
    EXPECT_EQ(none.options.format, Format::Table);

    // The warm-up follows the length wherever --seconds comes.
    EXPECT_EQ(Parse({"--seconds", "95"}).options.settings.warmup, 9);
    // An explicit --warmup wins even when it comes before --seconds: 5, not 95 / 10 = 9.
    EXPECT_EQ(Parse({"--warmup", "5", "--seconds", "95"}).options.settings.warmup, 5);
}

// The help names every setting of the table with its value, each once.
TEST(Options, HelpNamesEverySettingOnce)
{
    // UsageText is the full help text printed for --help.
    const std::string help = UsageText();
    for (const SettingRow& row : kSettingRows) {
        // Each row's line begins with a newline and two spaces and ends with a space after its
        // value name. This means a name that is a prefix of another name cannot match in the wrong
        // place.
        const std::string line = "\n  --" + std::string(row.name) + " " + std::string(row.valueName) + " ";
        const std::size_t at = help.find(line);
        EXPECT_NE(at, std::string::npos) << row.name;
        // Searching again from one past the first match fails the test if the same line appears a
        // second time.
        EXPECT_EQ(help.find(line, at + 1), std::string::npos) << row.name;
    }
}

TEST(Options, HelpAndVersionWinOverWhatFollows)
{
    // --help returns Help even though a valid option follows it.
    EXPECT_EQ(Parse({"--help", "--servers", "9"}).action, ParsedOptions::Action::Help);
    // --version wins over the valid --seed before it and over the unknown --bogus after it, which
    // alone would be refused.
    EXPECT_EQ(Parse({"--seed", "3", "--version", "--bogus"}).action, ParsedOptions::Action::Version);
}

// One refusal case: a name used as the test's suffix, the arguments, and the exact error line
// expected.
struct Refusal {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string error;
};

// gtest uses this to print the parameter, so a failing case shows its name instead of raw bytes.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class RefusedOptions : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedOptions, SayWhichOptionAndWhatItAllows)
{
    const ParsedOptions parsed = ParseOptions(GetParam().arguments);
    EXPECT_EQ(parsed.action, ParsedOptions::Action::Refuse);
    // The whole error line is compared, not just a part of it.
    EXPECT_EQ(parsed.error, GetParam().error);
    // One line, which no text the user gave can turn into a terminal command.
    EXPECT_TRUE(std::none_of(parsed.error.begin(), parsed.error.end(), [](char c) {
        // Converting to unsigned char first keeps bytes of 0x80 and above from being negative on
        // platforms where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        // ASCII control bytes, below space, plus DEL. This covers newline and escape.
        return byte < 0x20 || byte == 0x7F;
    })) << parsed.error;
    // The two-byte sequence that the EightBitCsi case feeds in must not appear raw. The check
    // above cannot catch it, because both bytes are 0x80 or more.
    EXPECT_EQ(parsed.error.find("\xC2\x9B"), std::string::npos) << parsed.error;
}

// The six accepted distribution names, case included, shared by the --arrival and --service
// refusals.
constexpr std::string_view kNames =
    "one of 'Exponential', 'Regular', 'Uniform', 'Pareto 0.1', 'Pareto 0.2' or 'Pareto 0.5'";

// Each case's name becomes its test name, so names must be unique and valid as identifiers.
// MoreServersThanPlaces sets only --servers, so its message shows the default queue length of 3.
// The warm-up message names --seconds' value only when --seconds was given. LettersStay shows that
// valid UTF-8 letters are passed through unescaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    ::testing::Values(
        Refusal{"UnknownOption", {"--speed", "3"}, "unknown option '--speed'; see waitline-batch --help"},
        Refusal{"SingleDash", {"-s", "3"}, "unknown option '-s'; see waitline-batch --help"},
        Refusal{"StrayArgument", {"--seconds=10", "extra"}, "unexpected argument 'extra'; see waitline-batch --help"},
        Refusal{
            "UnknownArrival", {"--arrival", "Poisson"}, "--arrival must be " + std::string(kNames) + ", not 'Poisson'"},
        Refusal{"ServiceNameCase",
                {"--service=pareto 0.1"},
                "--service must be " + std::string(kNames) + ", not 'pareto 0.1'"},
        Refusal{"RateZero",
                {"--arrival-rate", "0"},
                "--arrival-rate must be a number from 0.000001 to 50 (packets per second), not '0'"},
        Refusal{"RateAboveFifty",
                {"--service-rate=50.5"},
                "--service-rate must be a number from 0.000001 to 50 (packets per second), not '50.5'"},
        Refusal{"RateNotANumber",
                {"--arrival-rate", "fast"},
                "--arrival-rate must be a number from 0.000001 to 50 (packets per second), not 'fast'"},
        Refusal{"TooManyServers", {"--servers", "6"}, "--servers must be a whole number from 1 to 5, not '6'"},
        Refusal{"ServersNotWhole", {"--servers", "2.0"}, "--servers must be a whole number from 1 to 5, not '2.0'"},
        Refusal{"NoPlaces", {"--queue-length", "0"}, "--queue-length must be a whole number from 1 to 10, not '0'"},
        Refusal{"MoreServersThanPlaces",
                {"--servers", "4"},
                "--servers (4) must not be more than --queue-length (3): the queue length counts the places being "
                "served too"},
        Refusal{
            "NegativeSeconds", {"--seconds", "-5"}, "--seconds must be a whole number from 1 to 20000000, not '-5'"},
        Refusal{"MissingValue", {"--seconds"}, "--seconds needs a value: a whole number from 1 to 20000000"},
        Refusal{"SeedTooLarge",
                {"--seed", "18446744073709551616"},
                "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        Refusal{"WarmupAsLongAsRun",
                {"--seconds", "100", "--warmup", "100"},
                "--warmup must be a whole number of seconds less than --seconds (100), not '100'"},
        Refusal{"WarmupNotANumber",
                {"--warmup", "x"},
                "--warmup must be a whole number of seconds, less than --seconds, not 'x'"},
        Refusal{"WarmupBeyondAnyRun",
                {"--warmup", "20000000"},
                "--warmup must be a whole number of seconds, less than --seconds, not '20000000'"},
        Refusal{"TooManyReplications",
                {"--replications", "10001"},
                "--replications must be a whole number from 1 to 10000, not '10001'"},
        Refusal{"NoReplications",
                {"--replications", "0"},
                "--replications must be a whole number from 1 to 10000, not '0'"},
        Refusal{"UnknownFormat", {"--format", "xml"}, "--format must be table, csv or json, not 'xml'"},
        Refusal{"ValueForHelp", {"--help=yes"}, "--help takes no value"},
        // What the user typed is shown, never obeyed: newlines, a terminal's
        // escape codes, C1 controls and bytes that are not UTF-8 are spelt out.
        Refusal{"NewlineAndColour",
                {"--servers", "7\n\x1b[31mred"},
                "--servers must be a whole number from 1 to 5, not '7\\n\\e[31mred'"},
        Refusal{
            "TitleSequence", {"--\x1b]0;owned\x07"}, "unknown option '--\\e]0;owned\\x07'; see waitline-batch --help"},
        Refusal{"EightBitCsi",
                {"--arrival", "Exp\xC2\x9B"
                              "2J"},
                "--arrival must be " + std::string(kNames) + ", not 'Exp\\xc2\\x9b2J'"},
        Refusal{"NotUtf8",
                {"--seconds=10", "\xFF\xFE\\"},
                "unexpected argument '\\xff\\xfe\\\\'; see waitline-batch --help"},
        Refusal{"LettersStay", {"--format", "ölçü"}, "--format must be table, csv or json, not 'ölçü'"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace waitline::batch
