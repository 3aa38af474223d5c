// What if on the page, natively: which requests it runs, and that the sweep
// it runs a point at a time is the whole sweep the batch mode runs.
#include "web/page_what_if.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json_writer.h"
#include "runs/run_csv.h"
#include "web/page_address.h"

namespace waitline::web {
namespace {

using batch::SweptSetting;

struct ProblemCase {
    WhatIfRequest request;
    const char* problem;  // a part of the sentence; empty: it runs
};

class WhatIfProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(WhatIfProblemTest, NamesWhatKeepsARequestFromRunning)
{
    Settings main;
    main.servers = 2;
    main.queueLength = 4;
    const std::string problem = WhatIfProblem(main, GetParam().request);
    const std::string expected = GetParam().problem;
    if (expected.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    }
    // The worker is asked only what can run.
    EXPECT_EQ(WhatIfRequestJson(main, GetParam().request).find("\"problem\"") != std::string::npos, !expected.empty());
}

constexpr batch::SweepRange kRates{0.5, 2.5, 0.5};

INSTANTIATE_TEST_SUITE_P(
    Requests, WhatIfProblemTest,
    testing::Values(ProblemCase{{SweptSetting::ArrivalRate, kRates, 10, 1}, ""},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 1'000'000, 100}, ""},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 9, 4}, "seconds per point"},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 1'000'001, 4}, "from 10 to 1000000"},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 300.5, 4}, "whole number"},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 300, 0}, "from 1 to 100"},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 300, 101}, "replications"},
                    ProblemCase{{SweptSetting::ArrivalRate, kRates, 300, 2.5}, "replications"},
                    // An empty box reads as no number at all.
                    ProblemCase{{SweptSetting::ArrivalRate, {0.5, std::nan(""), 0.5}, 300, 2}, "\u201cFrom\u201d"},
                    ProblemCase{{SweptSetting::ArrivalRate, {2.5, 0.5, 0.5}, 300, 2}, "\u201cFrom\u201d"},
                    ProblemCase{{SweptSetting::ServiceRate, {0.5, 1, 0}, 300, 2}, "step"},
                    ProblemCase{{SweptSetting::QueueLength, {1, 4, 1}, 300, 2}, "more servers than places"},
                    ProblemCase{{SweptSetting::Servers, {1, 3, 0.5}, 300, 2}, "cannot take"}));

// The worker gets the main settings through an address query: they arrive
// as they left.
TEST(WhatIfRequest, CarriesTheMainSettingsToTheWorker)
{
    Settings main;
    main.arrival = Distribution::Regular;
    main.arrivalRate = 0.125;
    main.serviceRate = 7;
    main.servers = 3;
    main.queueLength = 9;
    const std::string json = WhatIfRequestJson(main, {SweptSetting::ArrivalRate, kRates, 300, 2});
    const std::string marker = "\"settings\":\"";
    const std::size_t from = json.find(marker) + marker.size();
    EXPECT_EQ(ReadAddress(json.substr(from, json.find('"', from) - from), Settings{}).settings, main);
    EXPECT_NE(json.find("\"points\":5"), std::string::npos) << json;
}

// Point by point, the sweep is the batch mode's whole sweep, figure for
// figure: its CSV, under the result's "csv", is the batch mode's.
TEST(WhatIfSweep, RunPointByPointIsTheWholeSweep)
{
    Settings main;
    main.servers = 2;
    main.queueLength = 5;
    const WhatIfRequest request{SweptSetting::ArrivalRate, kRates, 200, 2};
    WhatIfSweep sweep(main, request);
    ASSERT_EQ(sweep.size(), 5U);
    for (std::size_t k = sweep.size(); k-- > 0;) {
        sweep.runPoint(k);
    }
    const std::vector<batch::SweepPoint> points =
        batch::GridPoints(batch::WhatIfBase(main, 200, 2),
                          std::vector<batch::SweepAxis>{{SweptSetting::ArrivalRate, {0.5, 1, 1.5, 2, 2.5}}});
    JsonWriter csv;
    csv.member("csv", batch::SweepCsv(points, *batch::RunSweep(points)));
    const std::string result = sweep.resultJson();
    EXPECT_NE(result.find(csv.text()), std::string::npos);
    // The x axis runs over the range, ticked at round values.
    EXPECT_NE(result.find("\"low\":0.5,\"high\":2.5,\"ticks\":[[0.5,\"0.5\"],[1,\"1\"]"), std::string::npos)
        << result.substr(0, 300);
}

// A sweep of one point stands in the middle of its axis.
TEST(WhatIfSweep, OnePointStandsInTheMiddle)
{
    WhatIfSweep sweep(Settings{}, {SweptSetting::Servers, {1, 1, 1}, 10, 1});
    sweep.runPoint(0);
    const std::string result = sweep.resultJson();
    EXPECT_NE(result.find("\"low\":0,\"high\":2,"), std::string::npos) << result.substr(0, 300);
    // Each measure's axis starts at a plain 0.
    EXPECT_EQ(result.find("-0\""), std::string::npos) << result;
}

}  // namespace
}  // namespace waitline::web
