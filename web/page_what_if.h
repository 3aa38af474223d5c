#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "runs/sweep.h"
#include "runs/what_if.h"

// What if on the page, as the desktop's analysis window has it: what its
// boxes offer, whether a sweep can run, and the sweep itself, which the page
// runs in a worker holding a core of its own, a point at a time, so that it
// can say how far it got.
namespace waitline::web {

struct WhatIfRequest {
    batch::SweptSetting setting = batch::SweptSetting::ArrivalRate;
    batch::SweepRange range;
    double seconds = 0.0;  // as typed: checked to be whole and in range
    double replications = 0.0;
};

// The boxes for the swept setting at the main settings, as JSON: its limits
// from the table of the settings, whether it is whole, the range offered
// first, and the limits of the run's length.
std::string WhatIfOfferJson(const Settings& main, batch::SweptSetting setting);

// Why the request cannot run at the main settings, in a sentence for the
// user, or empty when it can.
std::string WhatIfProblem(const Settings& main, const WhatIfRequest& request);

// What the worker needs to run the request, as JSON: the main settings as an
// address query and the number of points; or the problem, when it cannot run.
std::string WhatIfRequestJson(const Settings& main, const WhatIfRequest& request);

class WhatIfSweep {
public:
    // The request must be one that WhatIfProblem lets run.
    WhatIfSweep(const Settings& main, const WhatIfRequest& request);
    std::size_t size() const { return points_.size(); }
    // Runs point k, as the whole sweep would run it.
    void runPoint(std::size_t k);
    // Every measure's view of the finished sweep, as JSON: the axes with
    // their ticks, each point with its 95 % interval, the textbook curve,
    // the table's rows, and the sweep as the batch mode's CSV.
    std::string resultJson() const;

private:
    batch::SweptSetting setting_;
    batch::RunSettings base_;
    std::vector<batch::SweepPoint> points_;
    std::vector<batch::Summary> summaries_;
};

}  // namespace waitline::web
