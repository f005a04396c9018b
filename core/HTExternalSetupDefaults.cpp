#include "core/HTExternalSetupDefaults.h"

void HTExternalSetupDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("setupFinishedAllSteps", "SetupFinishedAllSteps", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("setupState", "SetupState", FNValue(), 1);
}
