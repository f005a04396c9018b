#include "testrecipes/HTWidgetDebuggingTestRecipe.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHSSystemService.h"

std::shared_ptr<SHSSystemService> HTWidgetDebuggingTestRecipe::systemService()
{
    static FNProcessWide<SHSSystemService> shared;
    return shared.get();
}

void HTWidgetDebuggingTestRecipe::handleVolumeIncrease()
{
    _openNotificationCenter();
}

void HTWidgetDebuggingTestRecipe::handleVolumeDecrease()
{
    _enableAllWidgets();
}

void HTWidgetDebuggingTestRecipe::_openNotificationCenter()
{
    FNQueue::global()->async([] {
        const FNValue options = FNValue::dictionary(
            {{SHSOpenApplicationOptionKeyDebuggingOptions,
              FNValue::dictionary({{SHSDebugOptionKeyExtensionBundleID, "com.varnel.TodayViewWidget"},
                                   {SHSDebugOptionKeyExtensionPointID, HTWidgetExtensionPointIdentifier}})}});
        systemService()->openApplicationOptionsWithResult("com.varnel.hearth", options, [](std::optional<FNError> error) {
            if (error)
                FNLog("Failed to launch Notification Center for testing: %@", error->description);
            else
                FNLog("Succeeded in launching Notification Center for testing");
        });
    });
}

void HTWidgetDebuggingTestRecipe::_enableAllWidgets()
{
    HTNotificationCenterController::sharedInstance()->enableAllWidgets([](bool succeeded) {
        FNLog(succeeded ? "NC reports that all widgets are enabled" : "NC reports that something went wrong");
    });
}
