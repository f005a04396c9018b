// Feeds any bytes to the reader of a user-notification request's body: it answers a request or
// nothing, never reading past the bytes.
#include "alerts/HTUserNotificationCenter.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    auto request = HTUserNotificationRequestFromMessage(std::span<const std::uint8_t>(data, size), &why);
    if (!request && why.empty())
        __builtin_trap();
    if (request && !request->message.isDictionary())
        __builtin_trap();
    return 0;
}
