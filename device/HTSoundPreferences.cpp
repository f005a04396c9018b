#include "device/HTSoundPreferences.h"

#include "core/HTDefaults.h"
#include "device/HTMediaController.h"
#include "hearthfoundation/HTLocalDefaults.h"

namespace {

std::shared_ptr<HTSoundDefaults> sounds()
{
    return HTDefaults::localDefaults()->soundDefaults();
}

} // namespace

std::string HTSoundPreferences::calendarAlarmPath()
{
    return sounds()->calendarAlarmPath();
}

bool HTSoundPreferences::playLockSound()
{
    return sounds()->playLockSound();
}

bool HTSoundPreferences::vibrateWhenRinging()
{
    return sounds()->vibrateWhenRinging();
}

bool HTSoundPreferences::vibrateWhenSilent()
{
    return sounds()->vibrateWhenSilent();
}

FNValue HTSoundPreferences::vibratePattern()
{
    double on = 1.0;
    double off = 1.0;
    switch (sounds()->vibrationPattern()) {
    case 1:
        on = off = 0.5;
        break;
    case 2:
        on = 2.0;
        off = 1.0;
        break;
    default:
        break;
    }
    return FNValue::dictionary({{"OnDuration", on}, {"OffDuration", off}, {"Intensity", 1.0}});
}

bool HTSoundPreferences::shouldVibrateForCurrentRingerStateWithAudioCategory(const std::string& category)
{
    if (category == "EmergencyAlert")
        return true;
    return HTMediaController::sharedInstance()->isRingerMuted() ? vibrateWhenSilent() : vibrateWhenRinging();
}
