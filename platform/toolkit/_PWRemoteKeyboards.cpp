/*
 * Keeps the shared object's holder in a function-local static, constructed on first call.
 */
#include "toolkit/_PWRemoteKeyboards.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<_PWRemoteKeyboards> _PWRemoteKeyboards::sharedRemoteKeyboards()
{
    static FNProcessWide<_PWRemoteKeyboards> shared;
    return shared.get();
}
