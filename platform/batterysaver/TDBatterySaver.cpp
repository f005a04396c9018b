/*
 * Reads and sets low power mode through the shared power simulation, keeping no mode of its own.
 */
#include "batterysaver/TDBatterySaver.h"

#include "power/PMSPowerSimulation.h"

std::shared_ptr<TDBatterySaver> TDBatterySaver::batterySaver()
{
    static const auto saver = std::make_shared<TDBatterySaver>();
    return saver;
}

long TDBatterySaver::getPowerMode() const
{
    return PMSPowerSimulation::sharedInstance()->isBatterySaverModeActive() ? 1 : 0;
}

bool TDBatterySaver::setPowerMode(long mode)
{
    // Refused before the call is recorded, so an invalid mode leaves no trace in the simulation.
    if (mode != 0 && mode != 1)
        return false;
    PMSPowerSimulation::recordingCall("TDBatterySaverSetPowerMode", {static_cast<std::int64_t>(mode)})
        ->setBatterySaverModeActive(mode == 1);
    return true;
}
