#pragma once

#include "foundation/FNValue.h"

#include <string>

// The user's sound settings as the sounds and HUDs ask for them: alarm and lock sounds,
// vibration when ringing or silent, and the vibration pattern. Main thread.
class HTSoundPreferences {
public:
    static std::string calendarAlarmPath();
    static bool playLockSound();
    static bool vibrateWhenRinging();
    static bool vibrateWhenSilent();
    // "OnDuration", "OffDuration" and "Intensity", in seconds and 0 to 1.
    static FNValue vibratePattern();
    static bool shouldVibrateForCurrentRingerStateWithAudioCategory(const std::string& category);
    static bool shouldVibrateForCurrentRingerState() { return shouldVibrateForCurrentRingerStateWithAudioCategory({}); }
};
