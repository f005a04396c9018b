// Feeds any bytes to the reader of a local notification another process archived: it comes out
// whole or not at all, and one read back from its own archive says the same.
#include "hearthservices/HTSLocalNotificationArchiving.h"
#include "localnotifications/UESNotificationScheduler.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto notification = HTSLocalNotificationWhitelistedUnarchiveFromData(FNData(data, data + size));
    if (!notification)
        return 0;
    auto again = HTSLocalNotificationWhitelistedUnarchiveFromData(HTSLocalNotificationArchive(*notification));
    if (!again || again->identifier() != notification->identifier() || again->region() != notification->region())
        __builtin_trap();
    return 0;
}
