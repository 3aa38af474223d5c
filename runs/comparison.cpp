/*
 * Runs two queue settings against the same packets and reports how the second differs from the
 * first. Each replication builds one PacketStream from its seed and passes it to both runs, so
 * queue A and queue B draw the same packets' random values. WithQueue keeps A's length, warm-up,
 * seed and replication count and swaps in B's queue settings. ShareWork spreads the replications
 * over the workers, each writing its own slot. SummariseComparison then summarises each side with
 * Summarise and takes every difference as B minus A.
 */
#include "runs/comparison.h"

#include <algorithm>

#include "engine/packet_stream.h"
#include "statistics/measures.h"

namespace waitline::batch {

RunSettings WithQueue(const RunSettings& run, const Settings& queue)
{
    RunSettings with = run;
    // Assigning through the base reference replaces only the Settings part, so seconds, warmup,
    // seed and replications stay those of `run`.
    static_cast<Settings&>(with) = queue;
    return with;
}

ComparedReplication RunComparedReplication(const RunSettings& a, const Settings& b, std::uint64_t seed, RunWatch* watch)
{
    // The stream gives any packet's values at any time, so the two queues
    // may run one after the other.
    const PacketStream stream(seed);
    const RunSettings runB = WithQueue(a, b);
    RunBatches batchesA = BatchesFor(a);
    RunBatches batchesB = BatchesFor(runB);
    ComparedReplication result;
    result.a = RunReplication(a, seed, watch, batchesA, &stream);
    result.b = RunReplication(runB, seed, watch, batchesB, &stream);
    // Paired batch intervals from this replication alone, used as the difference's intervals when
    // there is only one replication.
    result.difference = batchesA.differenceIntervals(batchesB);
    return result;
}

std::vector<ComparedReplication> RunComparedReplications(const RunSettings& a, const Settings& b, Workers workers,
                                                         RunWatch* watch)
{
    // A replication count of zero or below still runs one.
    const auto count = static_cast<std::size_t>(std::max(a.replications, 1));
    std::vector<ComparedReplication> results(count);
    ShareWork(count, workers, [&](std::size_t i) { results[i] = RunComparedReplication(a, b, a.seed + i, watch); });
    return results;
}

ComparedSummary SummariseComparison(const RunSettings& a, const Settings& b,
                                    std::span<const ComparedReplication> replications)
{
    const RunSettings runB = WithQueue(a, b);
    std::vector<ReplicationResult> runsA;
    std::vector<ReplicationResult> runsB;
    std::vector<RunTotals> stretchesA;
    std::vector<RunTotals> stretchesB;
    for (const ComparedReplication& r : replications) {
        runsA.push_back(r.a);
        runsB.push_back(r.b);
        stretchesA.push_back(r.a.afterWarmup);
        stretchesB.push_back(r.b.afterWarmup);
    }
    ComparedSummary summary{Summarise(a, runsA), Summarise(runB, runsB), {}};
    Summary& d = summary.difference;
    // Both totals are summed over replications, so the difference is of the sums, not of means.
    d.simulated.sourced = summary.b.simulated.sourced - summary.a.simulated.sourced;
    d.simulated.served = summary.b.simulated.served - summary.a.simulated.served;
    d.simulated.lost = summary.b.simulated.lost - summary.a.simulated.lost;
    for (const Measure& m : kMeasures) {
        d.simulated.values.*m.simulated =
            summary.b.simulated.values.*m.simulated - summary.a.simulated.values.*m.simulated;
    }
    // Several replications give paired intervals across their after-warm-up totals, each side
    // judged with its own server count.
    d.ci95 = replications.size() == 1 ? replications.front().difference
                                      : DifferenceIntervalsFrom(stretchesA, a.servers, stretchesB, b.servers);
    const TheoryAnswer& theoryA = summary.a.theory;
    const TheoryAnswer& theoryB = summary.b.theory;
    if (theoryA.theory && theoryB.theory) {
        QueueTheory difference;
        for (const Measure& m : kMeasures) {
            difference.*m.theory = (*theoryB.theory).*m.theory - (*theoryA.theory).*m.theory;
        }
        d.theory.theory = difference;
    } else {
        // With a textbook answer missing on either side, the difference has none and carries A's
        // reason when A lacks one, else B's.
        d.theory.reason = theoryA.theory ? theoryB.reason : theoryA.reason;
    }
    d.outOfPackets = summary.a.outOfPackets + summary.b.outOfPackets;
    return summary;
}

}  // namespace waitline::batch
