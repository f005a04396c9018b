#include "core/HTExternalPhoneDefaults.h"

void HTExternalPhoneDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("hideMyPhoneNumber", "HideMyNumber", false, 2);
}
