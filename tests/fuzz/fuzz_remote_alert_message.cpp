// Feeds any bytes, read as a property list, to the readers of a remote-alert client's objects: a
// configuration, activation options and an error come out well formed or not at all.
#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSRemoteAlertService.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = FNPropertyListSerialization::propertyListWithData(std::span<const std::uint8_t>(data, size));
    if (!value)
        return 0;
    for (const FNValue& part : {*value, (*value)["configuration"], (*value)["activationOptions"]}) {
        if (auto configuration = HTSRemoteAlertConfiguration::decode(part)) {
            auto again = HTSRemoteAlertConfiguration::decode(configuration->encoded());
            if (!again || !again->namesSameAlertAs(*configuration))
                __builtin_trap();
        }
        if (auto options = HTSRemoteAlertActivationOptions::decode(part))
            if (!HTSRemoteAlertActivationOptions::decode(options->encoded()))
                __builtin_trap();
    }
    HTSRemoteAlertDecodeError(FNValue(FNData(data, data + size)));
    return 0;
}
