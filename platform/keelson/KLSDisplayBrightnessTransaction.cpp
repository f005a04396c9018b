#include "keelson/KLSDisplayBrightnessTransaction.h"

#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"

KLSDisplayBrightnessTransaction::~KLSDisplayBrightnessTransaction()
{
    KLSServerSimulation::sharedInstance()->display()->endBrightnessTransaction(generation_);
}
