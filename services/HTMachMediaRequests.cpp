#include "services/HTMachMediaRequests.h"

#include "applications/HTApplication.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "device/HTMediaController.h"
#include "device/HTScreenFlash.h"
#include "device/VolumeControl.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWColor.h"

int _HTXXShowsSystemVolumeHUDForCategory(MPServerCall& call)
{
    bool shows = true;
    auto caller = HTApplicationForAuditToken(call.token());
    if (auto category = call.string(0); category && caller)
        shows = caller->showSystemVolumeHUDForCategory(*category);
    call.setUInt8(0, shows);
    return kHTMachResultSuccess;
}

int _HTXXSetSystemVolumeHUDEnabled(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    auto category = call.string(0);
    if (!caller || !category)
        return kHTMachResultSuccess;
    const bool enabled = call.int32(1) != 0;
    caller->setSystemVolumeHUDEnabledForCategory(enabled, *category);
    // A HUD already up for a category the application now refuses goes away with the refusal.
    auto volume = VolumeControl::sharedVolumeControl();
    if (!enabled && !caller->showSystemVolumeHUDForCategory(volume->lastDisplayedCategory()))
        volume->hideVolumeHUDIfVisible();
    return kHTMachResultSuccess;
}

int _HTXXSetNowPlayingHUDDisabled(MPServerCall& call)
{
    auto caller = HTApplicationForAuditToken(call.token());
    if (auto shell = Hearth::sharedApplicationIfExists(); caller && shell)
        shell->setAppDisabledNowPlayingHUDBundleIdentifier(call.uint8(0) != 0, caller->bundleIdentifier());
    return kHTMachResultSuccess;
}

int _HTXXGetMediaVolume(MPServerCall& call)
{
    call.setFloat(0, VolumeControl::sharedVolumeControl()->getMediaVolume());
    return kHTMachResultSuccess;
}

int _HTXXSetMediaVolume(MPServerCall& call)
{
    VolumeControl::sharedVolumeControl()->setMediaVolume(call.float32(0));
    return kHTMachResultSuccess;
}

int _HTXXNowPlayingApplicationDisplayIdentifier(MPServerCall& call)
{
    std::string identifier;
    if (auto playing = HTMediaController::sharedInstance()->nowPlayingApplication())
        identifier = playing->bundleIdentifier();
    // A name too long for the reply goes out empty; the answer is still done.
    call.setString(0, identifier);
    return kHTMachResultSuccess;
}

int _HTXXIsShowingLockScreenMediaControls(MPServerCall& call)
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    auto controller = lockScreen ? lockScreen->lockScreenViewControllerIfExists() : nullptr;
    call.setUInt8(0, controller && controller->isShowingMediaControls());
    return kHTMachResultSuccess;
}

int _HTXXIsControlCenterVisible(MPServerCall& call)
{
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    call.setUInt8(0, controlCenter && controlCenter->isVisible());
    return kHTMachResultSuccess;
}

int _HTXXGetOperatorName(MPServerCall& call)
{
    auto aggregator = HTStatusBarStateAggregator::sharedInstanceIfExists();
    call.setString(0, aggregator ? aggregator->operatorName() : std::string());
    return kHTMachResultSuccess;
}

int _HTXXFlashScreenColor(MPServerCall& call)
{
    auto color = PWColor::colorWithRedGreenBlueAlpha(call.float32(0), call.float32(1), call.float32(2), 1.0);
    HTScreenFlash::mainScreenFlasher()->flashColorWithCompletion(color, nullptr);
    return kHTMachResultSuccess;
}
