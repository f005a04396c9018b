/*
 * Checks the button precedence before it is stored, so a refused value leaves the earlier one
 * standing.
 */
#include "keelson/KLSSwitchesSimulation.h"

#include "foundation/FNLog.h"

void KLSSwitchesSimulation::setVolumeAndPowerButtonPrecedence(int precedence)
{
    if (precedence < 0 || precedence > 2) {
        FNLogError("Refusing the volume and power button precedence %d", precedence);
        return;
    }
    state_.write(&State::buttonPrecedence, precedence);
}
