#include "core/HTExternalPaneworksDefaults.h"

void HTExternalPaneworksDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("fakeForegroundTransitionForBackgroundFetch", "PWFakeForegroundTransitionForBackgroundFetch", true, 1);
}
