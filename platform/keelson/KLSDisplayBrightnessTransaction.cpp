#include "keelson/KLSDisplayBrightnessTransaction.h"

#include "keelson/KLSDisplaySimulation.h"

KLSDisplayBrightnessTransaction::~KLSDisplayBrightnessTransaction()
{
    if (auto display = display_.lock())
        display->endBrightnessTransaction(generation_);
}
