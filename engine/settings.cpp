/*
 * Links SettingId rows to the six members of Settings. Assign and ValueText share one switch
 * shape: the six queue settings are handled, while Seconds, Seed, Warmup and Replications fall
 * through to false or an empty text. IsQueueSetting reuses Assign on a throwaway Settings, so a
 * setting Assign handles is recognised by IsQueueSetting too.
 */
#include "engine/settings.h"

#include "engine/number_text.h"

namespace waitline {

bool Assign(Settings& settings, SettingId id, const SettingValue& value)
{
    switch (id) {
    case SettingId::Arrival: settings.arrival = value.distribution; return true;
    case SettingId::Service: settings.service = value.distribution; return true;
    case SettingId::ArrivalRate: settings.arrivalRate = value.number; return true;
    case SettingId::ServiceRate: settings.serviceRate = value.number; return true;
    // A value that ReadSetting accepted is at most MaxServers or MaxQueueLength, which fits an int
    // before this cast.
    case SettingId::Servers: settings.servers = static_cast<int>(value.whole); return true;
    case SettingId::QueueLength: settings.queueLength = static_cast<int>(value.whole); return true;
    case SettingId::Seconds:
    case SettingId::Seed:
    case SettingId::Warmup:
    case SettingId::Replications: break;
    }
    return false;
}

bool IsQueueSetting(SettingId id)
{
    // Only whether Assign accepts the id matters, so a default value is enough and the scratch
    // copy is thrown away.
    Settings scratch;
    return Assign(scratch, id, SettingValue{});
}

std::string ValueText(const Settings& settings, SettingId id)
{
    switch (id) {
    case SettingId::Arrival: return std::string(DistributionName(settings.arrival));
    case SettingId::Service: return std::string(DistributionName(settings.service));
    case SettingId::ArrivalRate: return DecimalText(settings.arrivalRate);
    case SettingId::ServiceRate: return DecimalText(settings.serviceRate);
    case SettingId::Servers: return NumberToText(settings.servers);
    case SettingId::QueueLength: return NumberToText(settings.queueLength);
    case SettingId::Seconds:
    case SettingId::Seed:
    case SettingId::Warmup:
    case SettingId::Replications: break;
    }
    return {};
}

}  // namespace waitline
