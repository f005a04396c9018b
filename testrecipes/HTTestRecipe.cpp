#include "testrecipes/HTTestRecipe.h"

#include "foundation/FNAssert.h"
#include "foundation/FNClassRegistry.h"

#include <map>
#include <mutex>

namespace {

std::mutex htTestRecipeTitlesMutex;

// Every recipe's title, as the settings row lists it, whether or not the class is registered.
const std::map<std::string, std::string>& htTestRecipeKnownTitles()
{
    static const std::map<std::string, std::string> known = {
        {"HTWallpaperStyleRecipe", "Homescreen Wallpaper Style Changer"},
        {"HTIconRelayoutRecipe", "Icon Relayout & Reload"},
        {"HTBulletinRecipe", "Test Notifications"},
        {"HTRenderOverlayRecipe", "Render Overlay Persistence"},
        {"HTBulletinTourRecipe", "Bulletin Tour"},
        {"HTDataProviderRecipe", "Bulletin Data Provider"},
        {"HTModalAlertRecipe", "Modal Alerts"},
        {"HTDismissEmergencyCallRecipe", "Dismiss Emergency Call"},
        {"HTPasscodeAlertRecipe", "Passcode Full-Screen Alert"},
        {"HTIconListScrollingRecipe", "Icon List Scrolling"},
        {"HTBadgeCountRecipe", "Badge count"},
        {"HTSIMLockPasscodeRecipe", "SIM Lock Passcode"},
        {"HTMiniAlertItemTestRecipe", "Alert Item Popper"},
        {"HTOmnibusAlertItemTestRecipe", "Hearth HTAlertItem Tour"},
        {"HTClientAlertItemTestRecipe", "External HTAlertItem Tour"},
        {"HTActivateApplicationTestRecipe", "Activate App"},
        {"HTThermalTrapRecipe", "Thermal Trap"},
        {"HTAurigaAlertRecipe", "Auriga Alert"},
        {"HTMosaicOrientationTestRecipe", "Mosaic Orientation"},
        {"HTWindowManagerTestRecipe", "Window Manager"},
        {"HTMosaicAppsTestRecipe", "Mosaic 2 Apps"},
        {"HTLockScreenContentShiftRecipe", "Lock Screen Content Shift"},
        {"HTWidgetLaunchStatsTestRecipe", "Trigger Tandem for NC"},
        {"HTSnapshotTestRecipe", "Snapshot Testing"},
        {"HTReachabilityTestRecipe", "Reachability Test"},
        {"HTWidgetDebuggingTestRecipe", "Trigger NC for debugging"},
        {"HTRaiseToListenTestRecipe", "Trigger Raise to Listen gesture"},
        {"HTWidgetHandlingBulletinViewControllerTestRecipe", "Reload Today View Data"},
        {"HTFakeMelodeonRestoreTestRecipe", "Enter/Exit Fake Melodeon Restore State"},
        {"HTSMSClass0AlertTestRecipe", "Test Class0 SMS"},
        {"HTBiometricEventsTestRecipe", "Test Biometric Events"},
        {"HTInsecureDrawingAlertItemTestRecipe", "Test Insecure Drawing Alert"},
        {"HTFullScreenOcclusionTestRecipe", "Occlude All the Things"},
        {"HTBatteryDeviceControllerTestRecipe", "Change Battery Device Charge"},
        {"HTSideSwitcherRecipe", "Show/Hide Side Switcher"},
        {"HTWipeSnapshotManifestTestRecipe", "Wipe Snapshot Manifest (most recent app)"},
        {"HTStatusBarStyleOverridesAssertionTestRecipe", "Status Bar Style Overrides Assertions"},
        {"HTBlockWorkspaceQueueTestRecipe", "Block workspace queue for 2 seconds"},
        {"HTSoftwareUpdateAuthenticationAlertRecipe", "Software Update Auth Alert"},
        {"HTRebootRecipe", "Reboot"},
        {"HTAdvanceDateOverrideTestRecipe", "Advance Date Override"},
        {"HTComposedWallpaperTestRecipe", "Test Composed Wallpapers"},
        {"HTLogoutProgressTestRecipe", "Logout Progress Alert"},
        {"HTWindowManagerWithActionTestRecipe", "Window Manager + Action"},
    };
    return known;
}

std::map<std::string, std::string>& htTestRecipeTitles()
{
    static std::map<std::string, std::string> titles;
    return titles;
}

} // namespace

void HTTestRecipe::registerRecipeClass(const std::string& className, const std::string& title,
                                       std::function<std::shared_ptr<FNObject>()> factory)
{
    FN_PARAMETER_ASSERT(!className.empty() && factory != nullptr);
    FNClassRegistry::registerClass(className, std::move(factory));
    std::lock_guard lock(htTestRecipeTitlesMutex);
    htTestRecipeTitles()[className] = title;
}

std::optional<std::string> HTTestRecipe::titleForClassName(const std::string& className)
{
    std::lock_guard lock(htTestRecipeTitlesMutex);
    auto found = htTestRecipeTitles().find(className);
    if (found != htTestRecipeTitles().end())
        return found->second;
    auto known = htTestRecipeKnownTitles().find(className);
    if (known != htTestRecipeKnownTitles().end())
        return known->second;
    return std::nullopt;
}
