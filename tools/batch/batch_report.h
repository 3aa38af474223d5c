#pragma once

#include <span>
#include <string>

#include "runs/batch_run.h"
#include "runs/run_csv.h"
#include "tools/batch/batch_options.h"

// What waitline-batch prints on standard output, in each of its formats.
namespace waitline::batch {

// A table for people: each measure's simulated value, its 95 % interval and
// the textbook value, then the counts.
std::string TableReport(const RunSettings& settings, const Summary& summary);

// One JSON object on one line: "settings", "simulated", "ci95", "theory".
std::string JsonReport(const RunSettings& settings, const Summary& summary);

std::string Report(Format format, const RunSettings& settings, const Summary& summary);

// A sweep's report, its points in order with their summaries:
//   table: for each measure, a row per point with the simulated value, the
//          95 % interval and the textbook value; then the counts;
//   csv:   the single run's header, then its line for each point;
//   json:  "settings" (those not swept), "sweep" (the name and the values;
//          for a grid, one such object per --sweep), and "points", each with
//          its "value" (for a grid, one per --sweep) and the single run's
//          "simulated", "ci95", "theory" and "warnings".
std::string SweepReport(const Options& options, std::span<const SweepPoint> points, std::span<const Summary> summaries);

// A comparison's report, A at the options' settings and B at compareWith:
//   table: for each measure A, B, B − A with its 95 % interval, and the
//          textbook values of A and B; then the counts;
//   csv:   one line, the single run's keys with a_ and b_ in front, and its
//          figures' keys with diff_;
//   json:  "settings" (A's), "compare" (the settings B changes), "a" and "b"
//          as a single run's "simulated", "ci95", "theory" and "warnings",
//          and "difference" with B − A's "simulated", "ci95" and "theory".
std::string ComparisonReport(const Options& options, const ComparedSummary& summary);

}  // namespace waitline::batch
