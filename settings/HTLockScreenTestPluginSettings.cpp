#include "settings/HTLockScreenTestPluginSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSwitchRow.h"

HTLockScreenTestPluginSettings::HTLockScreenTestPluginSettings()
{
    for (const char* key : {"enablePlugin", "enableLostModePlugin"})
        declareKey(key, _PWSettingsKeyType::Bool);
    for (const char* key : {"overlayStyle", "notificationBehavior"})
        declareKey(key, _PWSettingsKeyType::UnsignedInteger);
    for (const char* key : {"showDateView", "showDate", "disableOnUnlock", "showCamera", "showBackgroundView"})
        declareKey(key, _PWSettingsKeyType::Bool);
}

void HTLockScreenTestPluginSettings::setDefaultValues()
{
    setOverlayStyle(1);
    setNotificationBehavior(1);
    setEnablePlugin(false);
    setEnableLostModePlugin(false);
    setShowDateView(true);
    setShowDate(true);
    setDisableOnUnlock(true);
    setShowBackgroundView(false);
    setShowCamera(true);
}

std::shared_ptr<TNSModule> HTLockScreenTestPluginSettings::settingsControllerModule()
{
    auto toggle = [](const char* title, const char* key) { return TNSSwitchRow::rowWithTitleValueKeyPath(title, key); };
    return TNSModule::moduleWithTitleContents(
        "Lock Screen Test Plugin",
        {HTSettingsRows::section({}, {toggle("Enable Test Plugin", "enablePlugin"),
                                      toggle("Enable Lost Mode Plugin", "enableLostModePlugin")}),
         HTSettingsRows::section(
             {}, {HTSettingsRows::choice("Overlay Style", "overlayStyle", {{1, "Medium"}, {2, "Dark"}, {3, "Black"}}),
                  HTSettingsRows::choice("Notification Behavior", "notificationBehavior",
                                         {{1, "Default"}, {0, "Disabled"}, {2, "Exclusive"}, {3, "Temporary"}}),
                  toggle("Show Date View", "showDateView"), toggle("Show Date", "showDate"),
                  toggle("Disable on Unlock", "disableOnUnlock"), toggle("Show Camera", "showCamera"),
                  toggle("Show Background View", "showBackgroundView")})});
}
