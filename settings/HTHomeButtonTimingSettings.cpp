#include "settings/HTHomeButtonTimingSettings.h"

#include "foundation/FNFormat.h"
#include "settings/HTSettingsRows.h"
#include "tunables/TNSEditFloatRow.h"

#include <cstdio>

HTHomeButtonTimingSettings::HTHomeButtonTimingSettings()
{
    declareKey("tapDuration", _PWSettingsKeyType::Double);
    declareKey("delay", _PWSettingsKeyType::Double);
}

std::shared_ptr<HTHomeButtonTimingSettings> HTHomeButtonTimingSettings::createWithDurationDelay(double tapDuration, double delay)
{
    auto settings = withDefaultValues<HTHomeButtonTimingSettings>();
    settings->setTapDuration(tapDuration);
    settings->setDelay(delay);
    return settings;
}

std::string HTHomeButtonTimingSettings::displayName() const
{
    char text[96];
    std::snprintf(text, sizeof text, "Duration: %.3f; Delay: %.3f", tapDuration(), delay());
    return text;
}

std::string HTHomeButtonTimingSettings::description() const
{
    char values[64];
    std::snprintf(values, sizeof values, "duration = %.3f, delay = %.3f", tapDuration(), delay());
    return FNFormat("<%@: %p; %@>", className(), static_cast<const void*>(this), std::string(values));
}

FNValue HTHomeButtonTimingSettings::valueForKey(const std::string& key) const
{
    if (key == "displayName")
        return displayName();
    return _PWSettings::valueForKey(key);
}

std::shared_ptr<TNSModule> HTHomeButtonTimingSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Tap Timing",
        {HTSettingsRows::section(
            {}, {TNSEditFloatRow::rowWithTitleValueKeyPath("Tap Duration", "tapDuration")->minValueMaxValue(0, 0.3)->precision(3),
                 TNSEditFloatRow::rowWithTitleValueKeyPath("Action Delay", "delay")->precision(3)})});
}
