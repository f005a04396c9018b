#include "core/HTExternalDemoDefaults.h"

void HTExternalDemoDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("shouldLockIconsInStoreDemoMode", "LockIcons", false, 1);
}
