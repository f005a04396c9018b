#include "core/HTDefaults.h"

#include "core/HTExternalDefaults.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"

std::shared_ptr<HTLocalDefaults> HTDefaults::localDefaults()
{
    static FNProcessWide<HTLocalDefaults> defaults;
    return defaults.get();
}

std::shared_ptr<HTExternalDefaults> HTDefaults::externalDefaults()
{
    static FNProcessWide<HTExternalDefaults> defaults;
    return defaults.get();
}
