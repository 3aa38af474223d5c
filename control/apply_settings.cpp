#include "control/apply_settings.h"

#include <array>

#include "engine/decimal_chars.h"
#include "engine/number_text.h"

namespace waitline {

bool ApplySettings(Form& form, const Settings& settings)
{
    // The queue box offers no fewer places than the servers in use, and the
    // server box no more servers than places: fewer places than the servers
    // in use are chosen once the servers are cut.
    const bool serversFirst = settings.queueLength < form.sim.NumServers;
    const auto places = [&] { return ChooseEntry(form, ComboId::QueueCombo, NumberToText(settings.queueLength)); };
    const auto servers = [&] { return ChooseEntry(form, ComboId::ServerCombo, NumberToText(settings.servers)); };
    return ChooseEntry(form, ComboId::SourceCombo, DistributionName(settings.arrival)) &&
           ChooseEntry(form, ComboId::ServiceCombo, DistributionName(settings.service)) &&
           TypeText(form, ComboId::ArrivalCombo, RateText(settings.arrivalRate)) &&
           TypeText(form, ComboId::ServeRateCombo, RateText(settings.serviceRate)) &&
           (serversFirst ? servers() && places() : places() && servers()) && SettingsInUse(form.sim) == settings;
}

std::string RateText(double rate)
{
    std::array<char, 400> buffer{};
    const auto result = chars::ToChars(buffer.data(), buffer.data() + buffer.size(), rate, std::chars_format::fixed);
    return {buffer.data(), result.ptr};
}

}  // namespace waitline
