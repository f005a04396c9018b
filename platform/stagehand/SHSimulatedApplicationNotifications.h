#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The device's simulated applications going about their day: an application whose information
// property list lists notifications (kInfoKey) posts each of them itself, at its moment after the
// device session starts, as a real application would: a bulletin through a data-provider
// connection of its own to the bulletin server, or, for an alarm, a local notification it adds to
// its schedule at the start (the clock's, which the shell's clock provider rings). Main thread.
class SHSimulatedApplicationNotifications : public FNObject {
public:
    static constexpr const char* kInfoKey = "SHSimulatedNotifications";
    static constexpr const char* kAfterKey = "SHAfter";
    static constexpr const char* kTitleKey = "SHTitle";
    static constexpr const char* kSubtitleKey = "SHSubtitle";
    static constexpr const char* kMessageKey = "SHMessage";
    static constexpr const char* kAlarmKey = "SHAlarm";
    // A bundle lists a few; more, or later than a day, is not a day's worth of activity.
    static constexpr std::size_t kMaximumPerApplication = 8;
    static constexpr double kLatestAfter = 24 * 60 * 60;
    static constexpr std::size_t kMaximumTextLength = 512;

    struct Notice {
        std::string bundleIdentifier;
        // Seconds after the start.
        double after = 0;
        std::string title;
        std::optional<std::string> subtitle;
        std::string message;
        bool alarm = false;
    };

    // What one application's information property list asks for, in its order; an entry that is
    // not sound is logged and skipped.
    static std::vector<Notice> noticesInInfoDictionary(const std::string& bundleIdentifier, const FNValue& info);

    // Reads the installed applications' lists and sets their moments going from now; a second
    // start does nothing.
    static void start();
    // Whether start has run (and the process state has not been reset since).
    static bool isRunning();
};
