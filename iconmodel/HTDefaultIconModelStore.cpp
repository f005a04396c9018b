#include "iconmodel/HTDefaultIconModelStore.h"

#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"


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
    static const std::shared_ptr<HTDefaultIconModelStore> store = std::make_shared<HTDefaultIconModelStore>();
    return store;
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
    FNValue state = HTIconModelPropertyListFileStore::loadDesiredIconState(error);
    if (!state.isNull())
        FNLogDebug("Read desired icon state from disk.");
    return state;
}
