#include "core/HTUIController.h"
#include "foundation/FNLog.h"
#include "ports/MPServerTable.h"
#include "services/HTMachAlertRequests.h"
#include "services/HTMachApplicationRequests.h"
#include "services/HTMachAssistantRequests.h"
#include "services/HTMachCarRequests.h"
#include "services/HTMachIconRequests.h"
#include "services/HTMachLockRequests.h"
#include "services/HTMachMediaRequests.h"
#include "services/HTMachPowerRequests.h"
#include "services/HTMachRemoteRequests.h"
#include "services/HTMachStatusBarRequests.h"
#include "services/HTMachServiceSupport.h"
#include "services/HTMachServices.h"
#include "services/HTMachWallpaperRequests.h"

namespace {

using enum MPArgument;

struct Row {
    std::int32_t identifier;
    const char* name;
    MPRoutineSignature signature;
    MPHandler handler; // none: answered by the stand-in
};

// The owners of these messages are not built yet: each is checked on the wire and then refused.
MPHandler standIn(const char* name)
{
    return [name](MPServerCall&) {
        FNLogDebug("%s is not served yet", name);
        return kHTMachResultFailure;
    };
}

std::shared_ptr<const MPServerTable> makeTable(const char* name, std::int32_t first, std::int32_t end,
                                               std::vector<Row> rows)
{
    std::map<std::int32_t, MPRoutine> routines;
    for (Row& row : rows)
        routines[row.identifier] = {row.name, std::move(row.signature), row.handler ? std::move(row.handler) : standIn(row.name)};
    return std::make_shared<MPServerTable>(name, first, end, std::move(routines));
}

// Accessibility's sideways switch between applications, without fingers.
int _HTXXProgrammaticSwitchAppGestureMoveToLeft(MPServerCall&)
{
    HTUIController::sharedInstance()->programmaticSwitchAppGestureMoveToLeft();
    return kHTMachResultSuccess;
}

int _HTXXProgrammaticSwitchAppGestureMoveToRight(MPServerCall&)
{
    HTUIController::sharedInstance()->programmaticSwitchAppGestureMoveToRight();
    return kHTMachResultSuccess;
}

int _HTXXWatchdogIsAlive(MPServerCall& call)
{
    call.setInt32(0, 1);
    return kHTMachResultSuccess;
}

} // namespace

std::shared_ptr<const MPServerTable> HTMainMachServiceTable()
{
    static const auto table = makeTable("com.varnel.hearth.services", 2000000, 2000112, {
        {2000000, "_HTXXDisplayIdentifierForPID", {{Int32}, {String}, true}, _HTXXDisplayIdentifierForPID},
        {2000001, "_HTXXApplicationDisplayIdentifiers", {{UInt8, UInt8}, {PropertyList}, true}, _HTXXApplicationDisplayIdentifiers},
        {2000002, "_HTXXFrontmostApplicationDisplayIdentifier", {{}, {String}, true}, _HTXXFrontmostApplicationDisplayIdentifier},
        {2000003, "_HTXXBundlePathForDisplayIdentifier", {{String}, {String}, true}, _HTXXBundlePathForDisplayIdentifier},
        {2000004, "_HTXXDataReset", {{Int32}, {}, true}, _HTXXDataReset},
        {2000005, "_HTXXSuspend", {{UInt8}, {}, true}, _HTXXSuspend},
        {2000006, "_HTXXSuspendFrontmostApp", {{}, {}, true}, _HTXXSuspendFrontmostApp},
        {2000007, "_HTXXInterruptKeybagRefetch", {{}, {}, true}, _HTXXInterruptKeybagRefetch},
        {2000008, "_HTXXWorkspaceCarStatusBarChange", {{UInt8, Int32, Double, SendRight}, {}, true}, _HTXXWorkspaceCarStatusBarChange},
        {2000009, "_HTXXCarHandleUnhandledBack", {{}, {}, true}, _HTXXCarHandleUnhandledBack},
        {2000010, "_HTXXSetDeactivationAnimationDelay", {{Double}, {}, true}, _HTXXSetDeactivationAnimationDelay},
        {2000011, "_HTXXShowsSystemVolumeHUDForCategory", {{String}, {UInt8}, true}, _HTXXShowsSystemVolumeHUDForCategory},
        {2000012, "_HTXXSetSystemVolumeHUDEnabled", {{String, Int32}, {}, true}, _HTXXSetSystemVolumeHUDEnabled},
        {2000013, "_HTXXActiveInterfaceOrientation", {{}, {Int32}, false}, _HTXXActiveInterfaceOrientation},
        {2000014, "_HTXXOverrideDefaultInterfaceOrientation", {{Int32}, {}, true}, _HTXXOverrideDefaultInterfaceOrientation},
        {2000015, "_HTXXRemoveDefaultInterfaceOrientationOverride", {{}, {}, true}, _HTXXRemoveDefaultInterfaceOrientationOverride},
        {2000016, "_HTXXGetActiveInterfaceOrientation", {{}, {Int32}, false}, _HTXXGetActiveInterfaceOrientation},
        {2000017, "_HTXXGetRingerSwitchState", {{}, {Int32}, false}, _HTXXGetRingerSwitchState},
        {2000018, "_HTXXReboot", {{}, {}, true}, _HTXXReboot},
        {2000019, "_HTXXShutDown", {{}, {}, true}, _HTXXShutDown},
        {2000020, "_HTXXSetApplicationBadgeNumber", {{String, Int32}, {}, true}, _HTXXSetApplicationBadgeNumber},
        {2000021, "_HTXXSetApplicationBadgeString", {{String, String}, {}, true}, _HTXXSetApplicationBadgeString},
        {2000022, "_HTXXSetShowsProgress", {{Int32}, {}, true}, _HTXXSetShowsProgress},
        {2000023, "_HTXXSetApplicationShowsProgress", {{String, Int32}, {}, true}, _HTXXSetApplicationShowsProgress},
        {2000024, "_HTXXSetAllApplicationsShowProgress", {{Int32}, {}, true}, _HTXXSetAllApplicationsShowProgress},
        {2000025, "_HTXXSetShowsSyncIndicator", {{Int32}, {}, true}, _HTXXSetShowsSyncIndicator},
        {2000026, "_HTXXSetShowsOverridesForRecording", {{UInt8}, {}, true}, _HTXXSetShowsOverridesForRecording},
        {2000027, "_HTXXSetWantsVolumeButtonEvents", {{Int32}, {}, true}, _HTXXSetWantsVolumeButtonEvents},
        {2000028, "_HTXXSetWantsLockButtonEvents", {{Int32}, {}, true}, _HTXXSetWantsLockButtonEvents},
        {2000029, "_HTXXEnableLockScreenBundle", {{UInt8, String, PropertyList}, {}, true}, _HTXXEnableLockScreenBundle},
        {2000030, "_HTXXIgnoredStringAndInteger", {{String, Int32}, {}, false}, _HTXXIgnoredStringAndInteger},
        {2000031, "_HTXXWillShowMiniAlert", {{}, {}, true}, _HTXXWillShowMiniAlert},
        {2000032, "_HTXXWillDismissMiniAlert", {{}, {}, true}, _HTXXWillDismissMiniAlert},
        {2000033, "_HTXXDidDismissMiniAlert", {{SendRight}, {}, true}, _HTXXDidDismissMiniAlert},
        {2000034, "_HTXXGetLockState", {{}, {UInt8, UInt8}, false}, _HTXXGetLockState},
        {2000035, "_HTXXRequestDeviceUnlock", {{}, {}, false}, _HTXXRequestDeviceUnlock},
        {2000036, "_HTXXLockDevice", {{Int32}, {}, true}, _HTXXLockDevice},
        {2000037, "_HTXXNoteNetworkUsage", {{UInt8}, {}, true}, _HTXXNoteNetworkUsage},
        {2000038, "_HTXXSetUsesBackgroundNetwork", {{UInt8}, {}, true}, _HTXXSetUsesBackgroundNetwork},
        {2000039, "_HTXXGetUsesBackgroundNetwork", {{}, {UInt8}, true}, _HTXXGetUsesBackgroundNetwork},
        {2000040, "_HTXXGetBacklightFactor", {{}, {Float}, false}, _HTXXGetBacklightFactor},
        {2000041, "_HTXXUndimScreen", {{Int32}, {}, false}, _HTXXUndimScreen},
        {2000042, "_HTXXGetBatteryUsageTimeString", {{}, {String}, false}, _HTXXGetBatteryUsageTimeString},
        {2000043, "_HTXXCopySleepWakeHistory", {{}, {PropertyList}, false}, _HTXXCopySleepWakeHistory},
        {2000044, "_HTXXCopyScheduledPowerEvents", {{}, {PropertyList}, false}, _HTXXCopyScheduledPowerEvents},
        {2000045, "_HTXXGetBatteryUsageTimes", {{}, {Float, Float, UInt8, UInt8}, false}, _HTXXGetBatteryUsageTimes},
        {2000046, "_HTXXCanAddIcon", {{}, {UInt8}, false}, _HTXXCanAddIcon},
        {2000047, "_HTXXAddWebClip", {{String}, {}, false}, _HTXXAddWebClip},
        {2000048, "_HTXXRemoveWebClip", {{String}, {}, false}, _HTXXRemoveWebClip},
        {2000049, "_HTXXReloadIconForIdentifier", {{String}, {}, true}, _HTXXReloadIconForIdentifier},
        {2000050, "_HTXXUnsupportedTwoStrings", {{String, String}, {}, false}, _HTXXUnsupportedTwoStrings},
        {2000051, "_HTXXUnsupportedThreeStrings", {{String, String, String}, {}, false}, _HTXXUnsupportedThreeStrings},
        {2000052, "_HTXXCancelDownloadingIconForDisplayIdentifier", {{String}, {}, false}, _HTXXCancelDownloadingIconForDisplayIdentifier},
        {2000053, "_HTXXScrollToIconWithDisplayIdentifier", {{String, UInt8}, {}, true}, _HTXXScrollToIconWithDisplayIdentifier},
        {2000054, "_HTXXNowPlayingApplicationDisplayIdentifier", {{}, {String}, false}, _HTXXNowPlayingApplicationDisplayIdentifier},
        {2000055, "_HTXXIgnoredPropertyList", {{PropertyList}, {}, true}, _HTXXIgnoredPropertyList},
        {2000056, "_HTXXSetApplicationNetworkFlags", {{UInt8, UInt8}, {}, true}, _HTXXSetApplicationNetworkFlags},
        {2000057, "_HTXXGetApplicationNetworkFlags", {{}, {UInt8, UInt8}, true}, _HTXXGetApplicationNetworkFlags},
        {2000058, "_HTXXWiredAccessoryProtocolsForDisplayIdentifier", {{String}, {PropertyList}, false}, _HTXXWiredAccessoryProtocolsForDisplayIdentifier},
        {2000059, "_HTXXDisplayIdentifiersForWiredAccessoryProtocol", {{String}, {PropertyList}, false}, _HTXXDisplayIdentifiersForWiredAccessoryProtocol},
        {2000060, "_HTXXRegisterRemoteView", {{String, UInt32, UInt8, Float, Float}, {}, true}, _HTXXRegisterRemoteView},
        {2000061, "_HTXXUnregisterRemoteView", {{String}, {}, true}, _HTXXUnregisterRemoteView},
        {2000062, "_HTXXPresentRemoteViewAsSheet", {{String, UInt8, UInt8}, {}, true}, _HTXXPresentRemoteViewAsSheet},
        {2000063, "_HTXXDismissRemoteViewSheet", {{String, UInt8}, {}, true}, _HTXXDismissRemoteViewSheet},
        {2000064, "_HTXXSetNowPlayingHUDDisabled", {{UInt8}, {}, true}, _HTXXSetNowPlayingHUDDisabled},
        {2000065, "_HTXXIsShowingLockScreenMediaControls", {{}, {UInt8}, false}, _HTXXIsShowingLockScreenMediaControls},
        {2000066, "_HTXXIsControlCenterVisible", {{}, {UInt8}, false}, _HTXXIsControlCenterVisible},
        {2000067, "_HTXXGetOperatorName", {{}, {String}, false}, _HTXXGetOperatorName},
        {2000068, "_HTXXAppSwitcherServiceRegister", {{SendRight, String, String}, {}, true}, _HTXXAppSwitcherServiceRegister},
        {2000069, "_HTXXSetVoiceControlEnabled", {{UInt8}, {}, true}, _HTXXSetVoiceControlEnabled},
        {2000070, "_HTXXSetMenuButtonIntercept", {{UInt8, UInt8}, {}, true}, _HTXXSetMenuButtonIntercept},
        {2000071, "_HTXXGetMediaVolume", {{}, {Float}, false}, _HTXXGetMediaVolume},
        {2000072, "_HTXXSetMediaVolume", {{Float}, {}, false}, _HTXXSetMediaVolume},
        {2000073, "_HTXXGetHomeScreenMetrics",
         {{}, {Double, Double, Double, Double, Int32, Int32, Int32, Int32, Int32, Int32, Int32}, false}, _HTXXGetHomeScreenMetrics},
        {2000074, "_HTXXGetIconState", {{UInt8}, {PropertyList}, true}, _HTXXGetIconState},
        {2000075, "_HTXXGetPendingIconState", {{UInt8}, {PropertyList}, true}, _HTXXGetPendingIconState},
        {2000076, "_HTXXGetFlattenedIconState", {{UInt8}, {PropertyList}, true}, _HTXXGetFlattenedIconState},
        {2000077, "_HTXXSetIconState", {{PropertyList}, {}, true}, _HTXXSetIconState},
        {2000078, "_HTXXFlashScreenColor", {{Float, Float, Float}, {}, false}, _HTXXFlashScreenColor},
        {2000079, "_HTXXProgrammaticSwitchAppGestureMoveToLeft", {{}, {}, false}, _HTXXProgrammaticSwitchAppGestureMoveToLeft},
        {2000080, "_HTXXProgrammaticSwitchAppGestureMoveToRight", {{}, {}, false}, _HTXXProgrammaticSwitchAppGestureMoveToRight},
        {2000081, "_HTXXSetNextVoiceRecognitionAudioInputPaths", {{PropertyList}, {}, false}, _HTXXSetNextVoiceRecognitionAudioInputPaths},
        {2000082, "_HTXXSetAssistantRecognitionStrings", {{PropertyList}, {}, false}, _HTXXSetAssistantRecognitionStrings},
        {2000083, "_HTXXSetAlertSuppressionContexts", {{PropertyList}, {}, true}, _HTXXSetAlertSuppressionContexts},
        {2000084, "_HTXXSetAlertSuppressionContextsBySectionIdentifier", {{PropertyList}, {}, true},
         _HTXXSetAlertSuppressionContextsBySectionIdentifier},
        {2000085, "_HTXXSetAppIsConnectedToEA", {{Int32, UInt8}, {}, true}, _HTXXSetAppIsConnectedToEA},
        {2000086, "_HTXXUnsupportedDouble", {{Double}, {}, true}, _HTXXUnsupportedDouble},
        {2000087, "_HTXXGetHomeScreenWallpaperPreview", {{Double}, {Data}, false}, _HTXXGetHomeScreenWallpaperPreview},
        {2000088, "_HTXXGetLockScreenWallpaperPreview", {{Double}, {Data}, false}, _HTXXGetLockScreenWallpaperPreview},
        {2000089, "_HTXXHasAlertItems", {{}, {UInt8}, false}, _HTXXHasAlertItems},
        {2000090, "_HTXXLockDeviceWithOptions", {{Int32, Int32}, {}, true}, _HTXXLockDeviceWithOptions},
        {2000091, "_HTXXAddThermalWarningSuppressionAssertion", {{String, SendRight}, {}, true}, _HTXXAddThermalWarningSuppressionAssertion},
        {2000092, "_HTXXActivateAssistantWithContext", {{UInt32, PropertyList}, {}, true}, _HTXXActivateAssistantWithContext},
        {2000093, "_HTXXDeactivateAssistant", {{Double, UInt8, SendRight}, {UInt8}, true}, _HTXXDeactivateAssistant},
        {2000094, "_HTXXPresentRemoteAlert", {{String, PropertyList, String, String}, {}, true}, _HTXXPresentRemoteAlert},
        {2000095, "_HTXXIsNamedRemoteAlertCurrentlyActive", {{String, String}, {UInt8}, true}, _HTXXIsNamedRemoteAlertCurrentlyActive},
        {2000096, "_HTXXSetProceduralWallpaper", {{String, UInt8, PropertyList}, {}, true}, _HTXXSetProceduralWallpaper},
        {2000097, "_HTXXSetWallpaperImage",
         {{Data, UInt8, Float, Float, Float, Float, Float, Float, UInt8, UInt8, UInt8, Double, String}, {UInt8}, true}, _HTXXSetWallpaperImage},
        {2000098, "_HTXXSetWallpaperImageSurface",
         {{SendRight, UInt8, Float, Float, Float, Float, Float, Float, UInt8, UInt8, UInt8, Double, String}, {UInt8}, true},
         _HTXXSetWallpaperImageSurface},
        {2000099, "_HTXXSetWallpaperVideo", {{String, UInt8, Float, Float, Float, Float}, {UInt8}, true}, _HTXXSetWallpaperVideo},
        {2000100, "_HTXXRemoveWallpaperVideo", {{}, {UInt8}, true}, _HTXXRemoveWallpaperVideo},
        {2000101, "_HTXXGetWallpaperOptions",
         {{UInt8}, {Float, Float, Float, Float, Float, Float, UInt8, UInt8, UInt8, Double}, true}, _HTXXGetWallpaperOptions},
        {2000102, "_HTXXSetWallpaperVariant", {{UInt8}, {UInt8}, true}, _HTXXSetWallpaperVariant},
        {2000103, "_HTXXGetWallpaperLegibilitySettings", {{UInt8}, {Data}, true}, _HTXXGetWallpaperLegibilitySettings},
        {2000104, "_HTXXAddAlertItemsSuppressionAssertion", {{String, SendRight}, {}, true}, _HTXXAddAlertItemsSuppressionAssertion},
        {2000105, "_HTXXAddBiometricAssertion", {{String, SendRight, UInt8}, {}, true}, _HTXXAddBiometricAssertion},
        {2000106, "_HTXXSetReachabilitySupported", {{UInt8}, {}, true}, _HTXXSetReachabilitySupported},
        {2000107, "_HTXXGetReachabilityEnabled", {{}, {UInt8}, true}, _HTXXGetReachabilityEnabled},
        {2000108, "_HTXXSetReachabilityEnabled", {{UInt8}, {}, true}, _HTXXSetReachabilityEnabled},
        {2000109, "_HTXXGetAurigaDisplayedAppInfo", {{}, {PropertyList}, true}, _HTXXGetAurigaDisplayedAppInfo},
        {2000110, "_HTXXSetAurigaDisplayedAppIdentifierOrder", {{PropertyList}, {}, true}, _HTXXSetAurigaDisplayedAppIdentifierOrder},
        {2000111, "_HTXXOverrideDisplayedDate", {{String}, {}, true}, _HTXXOverrideDisplayedDate},
    });
    return table;
}

std::shared_ptr<const MPServerTable> HTWatchdogMachServiceTable()
{
    static const auto table = makeTable("com.varnel.hearth.watchdogserver", 1000000, 1000001, {
        {1000000, "_HTXXWatchdogIsAlive", {{}, {Int32}, false}, _HTXXWatchdogIsAlive},
    });
    return table;
}

std::shared_ptr<const MPServerTable> HTBackgroundMachServiceTable()
{
    static const auto table = makeTable("com.varnel.hearth.backgroundappservices", 4000000, 4000010, {
        {4000000, "_HTXXDisplayIdentifiersForPID", {{Int32}, {PropertyList}, true}, _HTXXDisplayIdentifiersForPID},
        {4000001, "_HTXXGetDisplayIdentifiers", {{}, {PropertyList}, true}, _HTXXGetDisplayIdentifiers},
        {4000004, "_HTXXLocalizedApplicationNameForDisplayIdentifier", {{String}, {String}, true}, _HTXXLocalizedApplicationNameForDisplayIdentifier},
        {4000005, "_HTXXSetTypingActive", {{UInt8}, {}, true}, _HTXXSetTypingActive},
        {4000006, "_HTXXDeactivateReachability", {{}, {}, true}, _HTXXDeactivateReachability},
        {4000007, "_HTXXSetMinimumBackgroundFetchInterval", {{Double}, {}, true}, _HTXXSetMinimumBackgroundFetchInterval},
        {4000008, "_HTXXSetControlCenterAmbiguousActivationMargin", {{Float}, {}, true}, _HTXXSetControlCenterAmbiguousActivationMargin},
        {4000009, "_HTXXAddWallpaperAnimationSuspensionAssertion", {{String, SendRight}, {}, true}, _HTXXAddWallpaperAnimationSuspensionAssertion},
    });
    return table;
}

std::shared_ptr<const MPServerTable> HTIconGenerationMachServiceTable()
{
    static const auto table = makeTable("com.varnel.hearth.icongeneration", 6000000, 6000001, {
        {6000000, "_HTXXGetIconPNGData", {{String, UInt8}, {Data}, true}, _HTXXGetIconPNGData},
    });
    return table;
}
