#include "testrecipes/HTTestRecipe.h"

#include "testrecipes/HTActivateApplicationTestRecipe.h"
#include "testrecipes/HTAdvanceDateOverrideTestRecipe.h"
#include "testrecipes/HTAurigaAlertRecipe.h"
#include "testrecipes/HTBadgeCountRecipe.h"
#include "testrecipes/HTBatteryDeviceControllerTestRecipe.h"
#include "testrecipes/HTBiometricEventsTestRecipe.h"
#include "testrecipes/HTBlockWorkspaceQueueTestRecipe.h"
#include "testrecipes/HTBulletinRecipe.h"
#include "testrecipes/HTBulletinTourRecipe.h"
#include "testrecipes/HTClientAlertItemTestRecipe.h"
#include "testrecipes/HTComposedWallpaperTestRecipe.h"
#include "testrecipes/HTDataProviderRecipe.h"
#include "testrecipes/HTDismissEmergencyCallRecipe.h"
#include "testrecipes/HTFakeMelodeonRestoreTestRecipe.h"
#include "testrecipes/HTFullScreenOcclusionTestRecipe.h"
#include "testrecipes/HTIconListScrollingRecipe.h"
#include "testrecipes/HTIconRelayoutRecipe.h"
#include "testrecipes/HTInsecureDrawingAlertItemTestRecipe.h"
#include "testrecipes/HTLockScreenContentShiftRecipe.h"
#include "testrecipes/HTLogoutProgressTestRecipe.h"
#include "testrecipes/HTMiniAlertItemTestRecipe.h"
#include "testrecipes/HTModalAlertRecipe.h"
#include "testrecipes/HTMosaicAppsTestRecipe.h"
#include "testrecipes/HTMosaicOrientationTestRecipe.h"
#include "testrecipes/HTOmnibusAlertItemTestRecipe.h"
#include "testrecipes/HTPasscodeAlertRecipe.h"
#include "testrecipes/HTRaiseToListenTestRecipe.h"
#include "testrecipes/HTReachabilityTestRecipe.h"
#include "testrecipes/HTRebootRecipe.h"
#include "testrecipes/HTRenderOverlayRecipe.h"
#include "testrecipes/HTSIMLockPasscodeRecipe.h"
#include "testrecipes/HTSMSClass0AlertTestRecipe.h"
#include "testrecipes/HTSideSwitcherRecipe.h"
#include "testrecipes/HTSnapshotTestRecipe.h"
#include "testrecipes/HTSoftwareUpdateAuthenticationAlertRecipe.h"
#include "testrecipes/HTStatusBarStyleOverridesAssertionTestRecipe.h"
#include "testrecipes/HTThermalTrapRecipe.h"
#include "testrecipes/HTWallpaperStyleRecipe.h"
#include "testrecipes/HTWidgetDebuggingTestRecipe.h"
#include "testrecipes/HTWidgetHandlingBulletinViewControllerTestRecipe.h"
#include "testrecipes/HTWidgetLaunchStatsTestRecipe.h"
#include "testrecipes/HTWindowManagerTestRecipe.h"
#include "testrecipes/HTWindowManagerWithActionTestRecipe.h"
#include "testrecipes/HTWipeSnapshotManifestTestRecipe.h"

#include <memory>

namespace {

template <typename Recipe> void htRegisterTestRecipe(const char* className)
{
    HTTestRecipe::registerRecipeClass(className, Recipe::title(), [] { return std::make_shared<Recipe>(); });
}

} // namespace

void HTRegisterTestRecipeClasses()
{
    htRegisterTestRecipe<HTDataProviderRecipe>("HTDataProviderRecipe");
    htRegisterTestRecipe<HTPasscodeAlertRecipe>("HTPasscodeAlertRecipe");
    htRegisterTestRecipe<HTSIMLockPasscodeRecipe>("HTSIMLockPasscodeRecipe");
    htRegisterTestRecipe<HTInsecureDrawingAlertItemTestRecipe>("HTInsecureDrawingAlertItemTestRecipe");
    htRegisterTestRecipe<HTMiniAlertItemTestRecipe>("HTMiniAlertItemTestRecipe");
    htRegisterTestRecipe<HTSMSClass0AlertTestRecipe>("HTSMSClass0AlertTestRecipe");
    htRegisterTestRecipe<HTSoftwareUpdateAuthenticationAlertRecipe>("HTSoftwareUpdateAuthenticationAlertRecipe");
    htRegisterTestRecipe<HTAurigaAlertRecipe>("HTAurigaAlertRecipe");
    htRegisterTestRecipe<HTLogoutProgressTestRecipe>("HTLogoutProgressTestRecipe");
    htRegisterTestRecipe<HTBulletinRecipe>("HTBulletinRecipe");
    htRegisterTestRecipe<HTBulletinTourRecipe>("HTBulletinTourRecipe");
    htRegisterTestRecipe<HTModalAlertRecipe>("HTModalAlertRecipe");
    htRegisterTestRecipe<HTBadgeCountRecipe>("HTBadgeCountRecipe");
    htRegisterTestRecipe<HTWidgetDebuggingTestRecipe>("HTWidgetDebuggingTestRecipe");
    htRegisterTestRecipe<HTRaiseToListenTestRecipe>("HTRaiseToListenTestRecipe");
    htRegisterTestRecipe<HTWidgetHandlingBulletinViewControllerTestRecipe>("HTWidgetHandlingBulletinViewControllerTestRecipe");
    htRegisterTestRecipe<HTMosaicAppsTestRecipe>("HTMosaicAppsTestRecipe");
    htRegisterTestRecipe<HTFullScreenOcclusionTestRecipe>("HTFullScreenOcclusionTestRecipe");
    htRegisterTestRecipe<HTBlockWorkspaceQueueTestRecipe>("HTBlockWorkspaceQueueTestRecipe");
    htRegisterTestRecipe<HTActivateApplicationTestRecipe>("HTActivateApplicationTestRecipe");
    htRegisterTestRecipe<HTMosaicOrientationTestRecipe>("HTMosaicOrientationTestRecipe");
    htRegisterTestRecipe<HTWindowManagerTestRecipe>("HTWindowManagerTestRecipe");
    htRegisterTestRecipe<HTOmnibusAlertItemTestRecipe>("HTOmnibusAlertItemTestRecipe");
    htRegisterTestRecipe<HTClientAlertItemTestRecipe>("HTClientAlertItemTestRecipe");
    htRegisterTestRecipe<HTSideSwitcherRecipe>("HTSideSwitcherRecipe");
    htRegisterTestRecipe<HTSnapshotTestRecipe>("HTSnapshotTestRecipe");
    htRegisterTestRecipe<HTWipeSnapshotManifestTestRecipe>("HTWipeSnapshotManifestTestRecipe");
    htRegisterTestRecipe<HTWidgetLaunchStatsTestRecipe>("HTWidgetLaunchStatsTestRecipe");
    htRegisterTestRecipe<HTAdvanceDateOverrideTestRecipe>("HTAdvanceDateOverrideTestRecipe");
    htRegisterTestRecipe<HTBiometricEventsTestRecipe>("HTBiometricEventsTestRecipe");
    htRegisterTestRecipe<HTRebootRecipe>("HTRebootRecipe");
    htRegisterTestRecipe<HTRenderOverlayRecipe>("HTRenderOverlayRecipe");
    htRegisterTestRecipe<HTReachabilityTestRecipe>("HTReachabilityTestRecipe");
    htRegisterTestRecipe<HTStatusBarStyleOverridesAssertionTestRecipe>("HTStatusBarStyleOverridesAssertionTestRecipe");
    htRegisterTestRecipe<HTWallpaperStyleRecipe>("HTWallpaperStyleRecipe");
    htRegisterTestRecipe<HTComposedWallpaperTestRecipe>("HTComposedWallpaperTestRecipe");
    htRegisterTestRecipe<HTThermalTrapRecipe>("HTThermalTrapRecipe");
    htRegisterTestRecipe<HTFakeMelodeonRestoreTestRecipe>("HTFakeMelodeonRestoreTestRecipe");
    htRegisterTestRecipe<HTBatteryDeviceControllerTestRecipe>("HTBatteryDeviceControllerTestRecipe");
    htRegisterTestRecipe<HTIconRelayoutRecipe>("HTIconRelayoutRecipe");
    htRegisterTestRecipe<HTIconListScrollingRecipe>("HTIconListScrollingRecipe");
    htRegisterTestRecipe<HTLockScreenContentShiftRecipe>("HTLockScreenContentShiftRecipe");
    htRegisterTestRecipe<HTDismissEmergencyCallRecipe>("HTDismissEmergencyCallRecipe");
    htRegisterTestRecipe<HTWindowManagerWithActionTestRecipe>("HTWindowManagerWithActionTestRecipe");
}
