/*
 * A slider row that keeps no number of its own: it reads and writes the shared media controller's
 * volume directly.
 */
#include "settings/HTVolumeSliderRow.h"

#include "device/HTMediaController.h"

HTVolumeSliderRow::HTVolumeSliderRow(std::string title) : TNSSliderRow(std::move(title), {}) {}

std::shared_ptr<HTVolumeSliderRow> HTVolumeSliderRow::rowWithTitle(const std::string& title)
{
    return std::make_shared<HTVolumeSliderRow>(title);
}

FNValue HTVolumeSliderRow::value() const
{
    return HTMediaController::sharedInstance()->volume();
}

bool HTVolumeSliderRow::setValue(const FNValue& value)
{
    const FNValue clamped = clampedValue(value);
    // A value that clamps to null is refused, and the volume stays as it was.
    if (clamped.isNull())
        return false;
    HTMediaController::sharedInstance()->setVolume(static_cast<float>(clamped.doubleValue()));
    return true;
}
