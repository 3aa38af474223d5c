#include "engine/simulation.h"

#include <limits>

namespace waitline {

// Returns a Simulation to its start state for a new run. Every packet is hidden and Off, every
// place is freed, and every counter and result is zeroed with its label reset to "0";
// PacketsWithdrawn and servedInTickCount have no label.
void ResetSimulation(Simulation& sim)
{
    DisplayModel& d = sim.display;
    sim.SimTime = 0.0;
    for (Packet& packet : sim.packets) {
        packet.Visible = false;
        packet.PacketState = Pkt::Off;
    }
    // This is cleared together with the states it mirrors, so CheckInvariants' in-play check holds
    // after a reset.
    sim.packetsInPlay = 0;
    for (int j = 0; j <= MaxQueueLength; ++j) {
        // FreePlace also clears each place's bit, leaving placesTaken at 0 once the loop ends.
        FreePlace(sim, j);
    }
    sim.PercentDropped = 0.0;
    sim.QueueDepth = 0;
    d.lblPercentDropped.caption = "0";
    sim.MeanWaitingTime = 0.0;
    d.lblMeanWaitingTime.caption = "0";
    sim.StdDevWaitingTime = 0.0;
    d.lblStdDevWaitingTime.caption = "0";
    sim.MeanPktsInQueue = 0.0;
    d.lblMeanPktsInQueue.caption = "0";
    sim.PacketsSourced = 0;
    d.lblPacketsSourced.caption = "0";
    sim.PacketsServiced = 0;
    d.lblPacketsServiced.caption = "0";
    sim.PacketsLost = 0;
    d.lblPacketsLost.caption = "0";
    sim.PacketsWithdrawn = 0;
    sim.servedInTickCount = 0;
    sim.SimTime = 0.0;
    sim.TickCount = 0;
}

}  // namespace waitline
