#include "core/HTExternalBluetoothDefaults.h"

void HTExternalBluetoothDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("hideTrinketPowerWarning", "HideTrinketPowerWarning", false, 1);
}
