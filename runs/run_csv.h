#pragma once

#include <span>
#include <string>

#include "runs/comparison.h"
#include "runs/sweep.h"

// Runs as CSV: a header line and a line of values per run, so that the lines
// of many runs can be put under one header. An empty field: no value. Every
// number is the shortest text that reads back as the same double, with '.'
// whatever the locale.
namespace waitline::batch {

// The header, then the run's line.
std::string CsvReport(const RunSettings& settings, const Summary& summary);

// A comparison on one line: the single run's keys of A with a_ in front,
// those of B with b_, and the figures of B − A with diff_ (the settings have
// no difference).
std::string ComparisonCsv(const RunSettings& a, const RunSettings& b, const ComparedSummary& summary);

// The header once, then each point's line, in order.
std::string SweepCsv(std::span<const SweepPoint> points, std::span<const Summary> summaries);

}  // namespace waitline::batch
