#include "core/HTExternalWifiDefaults.h"

void HTExternalWifiDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("wifiEnabled", "wifi-network", false, 2);
}
