/*
 * Passes the shell's screen-state calls on to the simulated server's display. A call goes first
 * through recordingCall with its name and arguments, which leads to the server, and from there to
 * the display object that holds the state. The record is therefore made before the state is
 * changed or read, and queries are recorded as well as changes.
 */
#include "keelson/KLSDisplayServices.h"

#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"

void KLSDisplayServicesSetScreenBlanked(bool blanked)
{
    KLSServerSimulation::recordingCall("KLSDisplayServicesSetScreenBlanked", {blanked})->display()->setScreenBlanked(blanked);
}

void KLSDisplayServicesWillUnblank(int options)
{
    KLSServerSimulation::recordingCall("KLSDisplayServicesWillUnblank", {options})->display()->noteWillUnblank(options);
}

bool KLSDisplayServicesDisplayIsTethered()
{
    return KLSServerSimulation::recordingCall("KLSDisplayServicesDisplayIsTethered")->display()->isDisplayTethered();
}

bool KLSDisplayServicesTetherPrefsNeedImmediateUpdate()
{
    return KLSServerSimulation::recordingCall("KLSDisplayServicesTetherPrefsNeedImmediateUpdate")
        ->display()
        ->tetherPrefsNeedImmediateUpdate();
}

void KLSDisplayServicesSetMirroredDisplayOrientation(int orientation)
{
    KLSServerSimulation::recordingCall("KLSDisplayServicesSetMirroredDisplayOrientation", {orientation})
        ->display()
        ->setMirroredDisplayOrientation(orientation);
}

void KLSDisplayServicesSetTetheredDisplayOrientation(int orientation)
{
    // Only the record shows this call: unlike the mirrored orientation above, the value is not
    // stored in the display.
    KLSServerSimulation::recordingCall("KLSDisplayServicesSetTetheredDisplayOrientation", {orientation});
}

void KLSDisplaySetSecureMode(bool secure)
{
    KLSServerSimulation::recordingCall("KLSDisplaySetSecureMode", {secure})->display()->setSecureMode(secure);
}
