#include "keelson/KLSDisplayBrightnessTransaction.h"

#include "keelson/KLSServerSimulation.h"

KLSDisplayBrightnessTransaction::~KLSDisplayBrightnessTransaction()
{
    KLSServerSimulation::sharedInstance()->endBrightnessTransaction(generation_);
}
