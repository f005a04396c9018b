#include "core/HTExternalTandemDefaults.h"

void HTExternalTandemDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("tandemWhitelistedApps", "TandemWhitelistedApps", FNValue(), 1);
}
