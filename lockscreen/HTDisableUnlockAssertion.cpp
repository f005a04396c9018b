#include "lockscreen/HTDisableUnlockAssertion.h"

#include "foundation/FNFormat.h"
#include "lockscreen/HTLockScreenManager.h"

HTDisableUnlockAssertion::HTDisableUnlockAssertion(std::string reason) : reason_(std::move(reason))
{
    HTLockScreenManager::sharedInstance()->_addDisableUnlockAssertion(this);
}

HTDisableUnlockAssertion::~HTDisableUnlockAssertion()
{
    invalidate();
}

void HTDisableUnlockAssertion::invalidate()
{
    if (auto manager = HTLockScreenManager::sharedInstanceIfExists())
        manager->_removeDisableUnlockAssertion(this);
}

std::string HTDisableUnlockAssertion::description() const
{
    return FNFormat("<%@:%p> reason = %@", className(), static_cast<const void*>(this), reason_);
}
