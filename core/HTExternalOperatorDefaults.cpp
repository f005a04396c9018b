#include "core/HTExternalOperatorDefaults.h"

void HTExternalOperatorDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("statusBarImageDictionaries", "StatusBarImages", FNValue(), 1);
}
