/*
 * Registers freezing assertions with the application status-bar manager when they are constructed
 * and removes them when they are invalidated or destroyed. The manager is handed raw pointers, so
 * the removal in the destructor is what keeps it from holding a dead one.
 */
#include "statusbar/HTStatusBarChangeAssertion.h"

#include "foundation/FNFormat.h"
#include "statusbar/HTAppStatusBarManager.h"

std::string HTStatusBarChangeAssertion::description() const
{
    return FNFormat("<%@:%p = reason:%@>", className(), static_cast<const void*>(this), reason_);
}

HTDisableAppStatusBarAlphaChangesAssertion::HTDisableAppStatusBarAlphaChangesAssertion(std::string reason)
    : HTStatusBarChangeAssertion(std::move(reason))
{
    HTAppStatusBarManager::sharedInstance()->_addDisableAppStatusBarAlphaChangesAssertion(this);
}

HTDisableAppStatusBarAlphaChangesAssertion::~HTDisableAppStatusBarAlphaChangesAssertion()
{
    // The qualified name fixes the call to this class's version, as virtual dispatch no longer
    // reaches a subclass during destruction.
    HTDisableAppStatusBarAlphaChangesAssertion::invalidate();
}

void HTDisableAppStatusBarAlphaChangesAssertion::invalidate()
{
    // An assertion that outlives the manager must not create a new one just to be removed from it.
    if (auto manager = HTAppStatusBarManager::sharedInstanceIfExists())
        manager->_removeDisableAppStatusBarAlphaChangesAssertion(this);
}

HTDisableAppStatusBarUserInteractionChangesAssertion::HTDisableAppStatusBarUserInteractionChangesAssertion(std::string reason)
    : HTStatusBarChangeAssertion(std::move(reason))
{
    HTAppStatusBarManager::sharedInstance()->_addDisableAppStatusBarUserInteractionChangesAssertion(this);
}

HTDisableAppStatusBarUserInteractionChangesAssertion::~HTDisableAppStatusBarUserInteractionChangesAssertion()
{
    HTDisableAppStatusBarUserInteractionChangesAssertion::invalidate();
}

void HTDisableAppStatusBarUserInteractionChangesAssertion::invalidate()
{
    if (auto manager = HTAppStatusBarManager::sharedInstanceIfExists())
        manager->_removeDisableAppStatusBarUserInteractionChangesAssertion(this);
}
