#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>

// The usage-prediction service's guess of when the user unlocks the device for the last time in a
// day. The simulated device has no usage history; its answers come from a script set on the
// device (none until one is set).
class TDSleepForAutoSu : public FNObject {
public:
    using Script = std::function<std::optional<FNDate>(FNDate day)>;

    // The last unlock of the day of the date.
    std::optional<FNDate> predicitLastUnlockForDay(FNDate day) const;
    // The next last unlock from now.
    std::optional<FNDate> predictNextDateForLastUnlockAttemptOfTheDay() const;

    // The device's script: asked with the day in question (now for the next one).
    static void setScript(Script script);
};
