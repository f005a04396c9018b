/*
 * Turns a tap on an icon into activation settings written on the application, followed by the
 * workspace's own activation call.
 */
#include "iconmodel/HTIconLaunching.h"

#include "applications/HTApplication.h"
#include "iconmodel/HTIcon.h"
#include "workspace/HTWorkspaceActivation.h"

bool HTIconActivateApplicationFromIconLocation(const std::shared_ptr<HTApplication>& application,
                                               const std::shared_ptr<HTIcon>& icon, int location)
{
    if (!application)
        return false;
    if (!HTWorkspaceCanUserLaunchIcon(HTIconLocationIsCarDisplay(location))) {
        // Settings left from an earlier attempt must not carry over into a later launch.
        application->clearActivationSettings();
        application->clearProcessSettings();
        return false;
    }
    // Any other location launches too, with no origin flag set.
    if (location == HTIconLocationCarDisplay)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    else if (location == HTIconLocationHomeScreen)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromHomeScreen);
    if (icon) {
        if (std::optional<std::string> leafIdentifier = icon->leafIdentifier())
            application->setObjectForActivationSetting(*leafIdentifier, HTActivationSettingFromIconWithLeafIdentifier);
    }
    // Comes last, so that the settings are in place when the workspace takes over.
    return HTWorkspaceActivateApplication(application);
}
