#include "keelson/KLSHIDServices.h"

#include "keelson/KLSBacklight.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSUserEventTimer.h"

void KLSHIDServicesResetUserEventTimer(float seconds, int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesResetUserEventTimer", {seconds, mode})
        ->userEventTimer()
        ->resetWithMode(seconds, mode);
}

void KLSHIDServicesNotifyOnNextUserEvent()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesNotifyOnNextUserEvent")
        ->userEventTimer()
        ->notifyOnNextUserEvent();
}

bool KLSHIDServicesSafeToResetIdleTimer()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesSafeToResetIdleTimer")->userEventTimer()->isSafeToReset();
}

float KLSHIDServicesGetBacklightFactor()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetBacklightFactor")->backlight()->factor();
}

void KLSHIDServicesSetBacklightFactorWithFadeDuration(float factor, float fadeSeconds, int passThrough)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorWithFadeDuration",
                                       {factor, fadeSeconds, passThrough})
        ->backlight()
        ->setFactorWithFadeDuration(factor, fadeSeconds);
}

void KLSHIDServicesSetBacklightFactorWithFadeDurationSilently(float factor, float fadeSeconds, int passThrough)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorWithFadeDurationSilently",
                                       {factor, fadeSeconds, passThrough})
        ->backlight()
        ->setFactorWithFadeDuration(factor, fadeSeconds);
}

void KLSHIDServicesSetBacklightFactorPending(bool pending)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetBacklightFactorPending", {pending})
        ->backlight()
        ->setFactorPending(pending);
}

int KLSHIDServicesGetDeviceBacklightArchitectureVersion()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetDeviceBacklightArchitectureVersion")
        ->backlight()
        ->architectureVersion();
}

void KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(float level, float fadeSeconds)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration", {level, fadeSeconds})
        ->setMinimumBrightnessLevel(level, fadeSeconds);
}

void KLSHIDServicesAmbientLightSensorEnableAutoBrightness(bool enabled)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesAmbientLightSensorEnableAutoBrightness", {enabled})
        ->setAutoBrightnessEnabled(enabled);
}

void KLSHIDServicesRequestProximityDetectionMode(int mode)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesRequestProximityDetectionMode", {mode})
        ->setProximityDetectionMode(mode);
}

void KLSHIDServicesSetHIDUILockedState(bool locked, bool proximity)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetHIDUILockedState", {locked, proximity})
        ->setHIDUILockedState(locked, proximity);
}

void KLSHIDServicesSetPocketTouchesExpected(bool expected)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetPocketTouchesExpected", {expected})
        ->setPocketTouchesExpected(expected);
}

void KLSHIDServicesSetDeviceInterfaceOrientation(int orientation)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetDeviceInterfaceOrientation", {orientation})
        ->setDeviceInterfaceOrientation(orientation);
}

void KLSHIDServicesLockOrientation(int orientation, bool userLock)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesLockOrientation", {orientation, userLock})
        ->lockOrientation(orientation, userLock);
}

void KLSHIDServicesUnlockOrientation()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesUnlockOrientation")->unlockOrientation();
}

int KLHIDServicesGetNonFlatDeviceOrientation()
{
    return KLSServerSimulation::recordingCall("KLHIDServicesGetNonFlatDeviceOrientation")->nonFlatDeviceOrientation();
}

int KLSHIDServicesGetRingerState()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesGetRingerState")->isRingerSwitchMuted() ? 0 : 1;
}

bool KLSHIDServicesIsSmartCoverClosed()
{
    return KLSServerSimulation::recordingCall("KLSHIDServicesIsSmartCoverClosed")->isSmartCoverClosed();
}

void KLSHIDServicesSetVolumeAndPowerButtonPrecedence(int precedence)
{
    KLSServerSimulation::recordingCall("KLSHIDServicesSetVolumeAndPowerButtonPrecedence", {precedence})
        ->setVolumeAndPowerButtonPrecedence(precedence);
}

void KLHIDServicesCancelPhysicalButtonEvents(int usagePage, int usage, const std::string& displayIdentifier)
{
    KLSServerSimulation::recordingCall("KLHIDServicesCancelPhysicalButtonEvents", {usagePage, usage, displayIdentifier})
        ->cancelButtonPress(usagePage, usage, displayIdentifier);
}

void KLSHIDServicesCancelTouchesOnAllDisplays()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesCancelTouchesOnAllDisplays");
}

void KLSHIDServicesCancelTouchesOnMainDisplay()
{
    KLSServerSimulation::recordingCall("KLSHIDServicesCancelTouchesOnMainDisplay");
}
