/*
 * Backs a home screen's layout with two property list files under the home directory and takes
 * over a layout found in the local defaults. Loading the desired state asks the legacy defaults
 * first and reads the file only when they hold no usable layout. Saving or deleting it works on
 * the file first and clears the legacy values only once that has succeeded. Loading and clearing
 * apply the same damage check, so a value that would not be adopted is not cleared either.
 */
#include "iconmodel/HTDefaultIconModelStore.h"

#include "foundation/FNDevice.h"
#include "core/HTDefaults.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "iconmodel/HTIconStateArchiver.h"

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
    const std::pair<FNValue, const char*> legacies[] = {{defaults->legacyIconState(), "1"},
                                                        {defaults->legacyIconState2(), "2"}};
    // The order is the precedence: if both values are layouts, "1" is returned and "2" is not
    // examined. A legacy layout also wins over the desired file, and error is not written on that
    // path.
    for (const auto& [legacy, number] : legacies) {
        if (legacy.isNull())
            continue;
        // Only a layout is adopted; anything else stays in the defaults as it is.
        if (std::string damage = HTIconStateArchiver::damageOfStoredRootArchive(legacy); !damage.empty()) {
            FNLogError("The legacy icon state in the user defaults [%@] is no layout and is left as it is: %@",
                       number, damage);
            continue;
        }
        FNLogDebug("Read desired icon state from legacy user-defaults [%@].", number);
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
    // Clearing comes after the write, because until the file holds the layout the legacy value may
    // be the last copy of it.
    _deleteLegacyState();
    return true;
}

bool HTDefaultIconModelStore::deleteDesiredIconState(HTIconModelStoreError* error)
{
    if (!HTIconModelPropertyListFileStore::deleteDesiredIconState(error))
        return false;
    // Without this the next loadDesiredIconState would find the legacy layout again and bring back
    // a state that was just deleted.
    _deleteLegacyState();
    return true;
}

void HTDefaultIconModelStore::_deleteLegacyState()
{
    // A value that is no layout was never adopted, so it is not the store's to remove.
    HTDefaults::localDefaults()->iconDefaults()->clearLegacyDefaults(
        [](const FNValue& value) { return HTIconStateArchiver::damageOfStoredRootArchive(value).empty(); });
}
