#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/settings.h"
#include "runs/batch_run.h"

// Two queues fed the same packets: A at the run's settings, B at six
// settings of its own. Every packet's arrival draw, colour and service demand
// are drawn once, from the seed, and both queues see them, so that the
// difference between the two is the settings' and not the random numbers'.
namespace waitline::batch {

// The run's settings with the six of the queue replaced: B's run.
RunSettings WithQueue(const RunSettings& run, const Settings& queue);

// One replication of both queues, from the same seed, and the intervals of
// B − A from their batches, batch k of one beside batch k of the other.
struct ComparedReplication {
    ReplicationResult a;
    ReplicationResult b;
    MeasureIntervals difference;
};

ComparedReplication RunComparedReplication(const RunSettings& a, const Settings& b, std::uint64_t seed,
                                           RunWatch* watch = nullptr);

// All replications, replication i from seed + i, in replication order.
std::vector<ComparedReplication> RunComparedReplications(const RunSettings& a, const Settings& b, Workers workers = {},
                                                         RunWatch* watch = nullptr);

// Each queue's summary as a single run of it would read, and B − A as a
// summary of its own: the simulated figures subtracted, the intervals from
// the pairs (batches for one replication, else replications), and the
// textbook's values subtracted where both queues have them.
struct ComparedSummary {
    Summary a;
    Summary b;
    Summary difference;
};

ComparedSummary SummariseComparison(const RunSettings& a, const Settings& b,
                                    std::span<const ComparedReplication> replications);

}  // namespace waitline::batch
