#pragma once

#include "foundation/FCUserNotification.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstdint>

// A user-notification request laid out word by word as a client library does: the 28-byte header
// (the flags as its message id), then the serialized dictionary.
inline FNData HTUserNotificationRequestBytes(std::uint32_t flags, const FNValue& dictionary,
                                             FNPropertyListFormat format = FNPropertyListFormat::Binary)
{
    FNData bytes;
    MPAppendWord(bytes, kMPDispositionMakeSendOnce);
    for (int word = 0; word < 4; ++word)
        MPAppendWord(bytes, 0);
    MPAppendWord(bytes, flags);
    MPAppendWord(bytes, 0);
    auto payload = FNPropertyListSerialization::dataWithPropertyList(dictionary, format);
    bytes.insert(bytes.end(), payload->begin(), payload->end());
    MPWriteWord(bytes, 4, std::uint32_t(bytes.size()));
    return bytes;
}
