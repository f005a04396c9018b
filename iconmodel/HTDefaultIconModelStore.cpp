#include "iconmodel/HTDefaultIconModelStore.h"

#include "foundation/FNDevice.h"
#include "core/HTDefaults.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"

namespace {

std::string homePath(const char* relative)
{
    return FNPathByAppendingComponent(FNDevice::homeDirectory(), relative);
}

} // namespace

HTDefaultIconModelStore::HTDefaultIconModelStore()
    : HTIconModelPropertyListFileStore(homePath("Library/Hearth/IconState.plist"),
                                       homePath("Library/Hearth/DesiredIconState.plist"))
{
}

std::shared_ptr<HTDefaultIconModelStore> HTDefaultIconModelStore::sharedInstance()
{
    static FNProcessWide<HTDefaultIconModelStore> shared;
    return shared.get();
}

FNValue HTDefaultIconModelStore::loadCurrentIconState(HTIconModelStoreError* error)
{
    FNValue state = HTIconModelPropertyListFileStore::loadCurrentIconState(error);
    if (!state.isNull())
        FNLogDebug("Read current icon state from disk.");
    return state;
}

FNValue HTDefaultIconModelStore::loadDesiredIconState(HTIconModelStoreError* error)
{
    const std::shared_ptr<HTIconDefaults> defaults = HTDefaults::localDefaults()->iconDefaults();
    if (FNValue legacy = defaults->legacyIconState(); !legacy.isNull()) {
        FNLogDebug("Read desired icon state from legacy user-defaults [1].");
        return legacy;
    }
    if (FNValue legacy = defaults->legacyIconState2(); !legacy.isNull()) {
        FNLogDebug("Read desired icon state from legacy user-defaults [2].");
        return legacy;
    }
    FNValue state = HTIconModelPropertyListFileStore::loadDesiredIconState(error);
    if (!state.isNull())
        FNLogDebug("Read desired icon state from disk.");
    return state;
}

bool HTDefaultIconModelStore::saveDesiredIconState(const FNValue& state, HTIconModelStoreError* error)
{
    if (!HTIconModelPropertyListFileStore::saveDesiredIconState(state, error))
        return false;
    _deleteLegacyState();
    return true;
}

bool HTDefaultIconModelStore::deleteDesiredIconState(HTIconModelStoreError* error)
{
    if (!HTIconModelPropertyListFileStore::deleteDesiredIconState(error))
        return false;
    _deleteLegacyState();
    return true;
}

void HTDefaultIconModelStore::_deleteLegacyState()
{
    HTDefaults::localDefaults()->iconDefaults()->clearLegacyDefaults();
}
