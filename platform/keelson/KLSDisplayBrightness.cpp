#include "keelson/KLSDisplayBrightness.h"

#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"

float KLSDisplayBrightnessGetCurrent()
{
    return KLSServerSimulation::recordingCall("KLSDisplayBrightnessGetCurrent")->display()->brightness();
}

void KLSDisplayBrightnessSet(float level, int options)
{
    KLSServerSimulation::recordingCall("KLSDisplayBrightnessSet", {level, options})->display()->setBrightness(level, options);
}

std::shared_ptr<KLSDisplayBrightnessTransaction> KLSDisplayBrightnessTransactionCreate()
{
    return KLSServerSimulation::recordingCall("KLSDisplayBrightnessTransactionCreate")->display()->beginBrightnessTransaction();
}

void KLSDisplayBrightnessRestoreSystemBrightness()
{
    KLSServerSimulation::recordingCall("KLSDisplayBrightnessRestoreSystemBrightness")->display()->restoreSystemBrightness();
}
