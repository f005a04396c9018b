#include "lockscreen/HTLockScreenDisableAssertion.h"

#include "foundation/FNFormat.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"

namespace {

// The class registers itself, so the framework's assertions are made by this one.
const bool kHTLockScreenDisableAssertionRegistered = [] {
    HTUILockScreenDisableAssertion::setLockScreenDisableAssertionClass([](const std::string& identifier) {
        return std::static_pointer_cast<HTUILockScreenDisableAssertion>(std::make_shared<HTLockScreenDisableAssertion>(identifier));
    });
    return true;
}();

} // namespace

HTLockScreenDisableAssertion::HTLockScreenDisableAssertion(std::string identifier)
    : identifier_(std::move(identifier)),
      disableLockAssertion_(std::make_shared<HTPasscodeLockDisableAssertion>(identifier_, 0))
{
    HTLockScreenManager::sharedInstance()->addLockScreenDisableAssertion(this);
    registered_ = true;
}

HTLockScreenDisableAssertion::~HTLockScreenDisableAssertion()
{
    invalidate();
}

void HTLockScreenDisableAssertion::invalidate()
{
    if (std::exchange(registered_, false))
        if (auto manager = HTLockScreenManager::sharedInstanceIfExists())
            manager->removeLockScreenDisableAssertion(this);
    if (auto assertion = std::exchange(disableLockAssertion_, nullptr))
        assertion->invalidate();
}

std::string HTLockScreenDisableAssertion::description() const
{
    return FNFormat("<%@: reason %@>", std::string("HTLockScreenDisableAssertion"), identifier_);
}
