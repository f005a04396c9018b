#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Usages of the consumer page the volume buttons send.
inline constexpr int GRKeyUsageVolumeIncrement = 0xE9;
inline constexpr int GRKeyUsageVolumeDecrement = 0xEA;

// A hardware key event: a usage of a usage page, down or up, stamped with the absolute time it
// happened at and, when sent to an application, addressed by bundle identifier and process id.
struct GRKeyEvent {
    int usagePage = 0;
    int usage = 0;
    // Not 0 for a press, 0 for a release.
    int keyboardDown = 0;
    double timestamp = 0;
    std::string bundleIdentifier;
    std::int32_t pid = -1;

    bool operator==(const GRKeyEvent&) const = default;
};

// Delivers the event to the application it is addressed to.
void GRSendKeyEventToApplication(const GRKeyEvent& event);
std::vector<GRKeyEvent> GRSentKeyEventsForTesting();
void GRClearSentKeyEventsForTesting();
