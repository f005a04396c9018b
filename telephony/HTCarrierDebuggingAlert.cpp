/*
 * Switches carrier debugging on when the user dismisses the notice, then stores the system build
 * that haveShownAlert later compares with the current one.
 */
#include "telephony/HTCarrierDebuggingAlert.h"

#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "support/SPCrashReportSupport.h"

bool HTCarrierDebuggingAlert::haveShownAlert()
{
    // An unknown build counts as not shown, and noteShownForCurrentBuild stores nothing for it.
    const std::optional<std::string> build = HTPlatformController::sharedInstance()->systemBuildVersion();
    return build && *build == HTDefaults::localDefaults()->miscellaneousDefaults()->carrierDebuggingAlertVersion();
}

void HTCarrierDebuggingAlert::noteShownForCurrentBuild()
{
    if (const std::optional<std::string> build = HTPlatformController::sharedInstance()->systemBuildVersion())
        HTDefaults::localDefaults()->miscellaneousDefaults()->setCarrierDebuggingAlertVersion(*build);
}

void HTCarrierDebuggingAlert::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    HTDismissOnlyAlertItem::didDeactivateForReason(reason);
    // Any other deactivation leaves the debugging setting and the stored build alone, so the
    // notice is still due.
    if (!HTAlertItemIsUserDeactivate(reason))
        return;
    ConfigureCarrierDebugging(true);
    FNLog("Configured device for carrier debugging.");
    noteShownForCurrentBuild();
}
