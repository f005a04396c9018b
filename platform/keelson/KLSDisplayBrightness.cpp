#include "keelson/KLSDisplayBrightness.h"

#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSServerSimulation.h"

float KLSDisplayBrightnessGetCurrent()
{
    return KLSServerSimulation::recordingCall("KLSDisplayBrightnessGetCurrent")->brightness();
}

void KLSDisplayBrightnessSet(float level, int options)
{
    KLSServerSimulation::recordingCall("KLSDisplayBrightnessSet", {level, options})->setBrightness(level, options);
}

std::shared_ptr<KLSDisplayBrightnessTransaction> KLSDisplayBrightnessTransactionCreate()
{
    return KLSServerSimulation::recordingCall("KLSDisplayBrightnessTransactionCreate")->beginBrightnessTransaction();
}

void KLSDisplayBrightnessRestoreSystemBrightness()
{
    KLSServerSimulation::recordingCall("KLSDisplayBrightnessRestoreSystemBrightness")->restoreSystemBrightness();
}
