#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ParamDict.h"
#include "platform/clock/DateTime.h"

namespace Velmora {

// The platform parameter source: answers, by exact name, every analytics parameter that an event
// configuration does not mark as custom, from the engagement counters, the attribution manager
// and the hub. A null value leaves the parameter out.
class EventParameterMapping {
public:
    static Orlo::Core::ParamValue GetParameterValue(const std::string& productName,
                                                    const std::string& parameterName);
    // Every name of the list, null values included.
    static Orlo::Core::ParamDict GetParameterDict(const std::string& productName,
                                                  const std::vector<std::string>& paramlist);
    // "yyyy-MM-ddTHH:mm:ss" of a UTC moment, without a zone designator.
    static std::string GetDateAsString(const Platform::DateTime& date);

    // The game tells the platform source its player's last round result (the analytics layer does
    // not read game state itself). Until it does, "last_round_result" has no value.
    using TextSource = std::function<std::optional<std::string>()>;
    static void SetLastRoundResultSource(TextSource source);
};

}  // namespace Velmora
