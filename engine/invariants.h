#pragma once

#include <string>

#include "engine/simulation.h"

namespace waitline {

// Checks that the model agrees with itself; used by tests and fuzzers, never
// by the shipped tick. Returns an empty text when all is well, otherwise a
// description of the first disagreement found.
std::string CheckInvariants(const Simulation& sim);

// Rebuilds the packets in play and the places taken from the packets' states
// and the places, for tests that arrange a picture by writing those directly;
// the model keeps them itself.
void RecountPacketsAndPlaces(Simulation& sim);

}  // namespace waitline
