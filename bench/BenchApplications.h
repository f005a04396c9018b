#pragma once

#include "foundation/FNFormat.h"
#include "foundation/FNTemporaryDevice.h"

#include <string>

// Writes applications "com.example.app0" onwards, named "App 0" onwards, into the device; the
// extra keys go into each information dictionary as they stand.
inline void HTBenchWriteApplications(FNTemporaryDevice& device, int count, const std::string& extraKeys = {})
{
    for (int index = 0; index < count; ++index)
        device.write(FNFormat("/Applications/App%d.app/Info.plist", index),
                     FNFormat("<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>com.example.app%d</string>"
                              "<key>FCBundleDisplayName</key><string>App %d</string>%@</dict></plist>",
                              index, index, extraKeys));
}
