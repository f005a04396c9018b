#include "keelson/KLSDisplayServices.h"

#include "keelson/KLSServerSimulation.h"

void KLSDisplayServicesSetScreenBlanked(bool blanked)
{
    KLSServerSimulation::recordingCall("KLSDisplayServicesSetScreenBlanked", {blanked})->setScreenBlanked(blanked);
}

void KLSDisplayServicesWillUnblank(int options)
{
    KLSServerSimulation::recordingCall("KLSDisplayServicesWillUnblank", {options})->noteWillUnblank(options);
}

bool KLSDisplayServicesDisplayIsTethered()
{
    return KLSServerSimulation::recordingCall("KLSDisplayServicesDisplayIsTethered")->isDisplayTethered();
}

bool KLSDisplayServicesTetherPrefsNeedImmediateUpdate()
{
    return KLSServerSimulation::recordingCall("KLSDisplayServicesTetherPrefsNeedImmediateUpdate")
        ->tetherPrefsNeedImmediateUpdate();
}
