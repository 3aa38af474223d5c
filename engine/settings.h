#pragma once

#include <string>

#include "engine/intervals.h"
#include "engine/setting_table.h"

namespace waitline {

// The six settings of a queue, as the window's boxes set it up. Every layer
// passes them in this one form; their names as text belong to the edges that
// read or write them.
struct Settings {
    Distribution arrival = DefaultDistribution(SettingId::Arrival);  // of the times between arrivals
    Distribution service = DefaultDistribution(SettingId::Service);
    double arrivalRate = DefaultOf(SettingId::ArrivalRate);  // packets per second
    double serviceRate = DefaultOf(SettingId::ServiceRate);  // packets per second, at each server
    int servers = static_cast<int>(DefaultOf(SettingId::Servers));
    int queueLength = static_cast<int>(DefaultOf(SettingId::QueueLength));  // places, those served included

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The offered load λ/(cμ): the work arriving for each server, as a share of
// what it can serve.
constexpr double OfferedLoad(const Settings& settings)
{
    return settings.arrivalRate / (settings.servers * settings.serviceRate);
}

// Sets the setting to a value its row read. False, and nothing set, for a
// row that is not one of the six.
bool Assign(Settings& settings, SettingId id, const SettingValue& value);

// Whether the row is one of the six settings of a queue.
bool IsQueueSetting(SettingId id);

// The setting's value as its row reads it back: a distribution's name, a
// plain decimal, a whole number. Empty for a row that is not one of the six.
std::string ValueText(const Settings& settings, SettingId id);

}  // namespace waitline
