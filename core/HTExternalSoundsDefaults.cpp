#include "core/HTExternalSoundsDefaults.h"

void HTExternalSoundsDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("keyboardPlaysSounds", "keyboard", true, 2);
}
