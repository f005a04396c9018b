#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"

#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion>
HTDisableActiveInterfaceOrientationChangeAssertion::withReason(const std::string& reason)
{
    auto assertion = std::make_shared<HTDisableActiveInterfaceOrientationChangeAssertion>(reason);
    if (auto application = Hearth::sharedApplicationIfExists())
        application->addDisableActiveInterfaceOrientationChangeAssertion(assertion);
    return assertion;
}

HTDisableActiveInterfaceOrientationChangeAssertion::HTDisableActiveInterfaceOrientationChangeAssertion(std::string reason)
    : reason_(std::move(reason))
{
    FN_ASSERT(!reason_.empty(), "Reason is required.");
}

HTDisableActiveInterfaceOrientationChangeAssertion::~HTDisableActiveInterfaceOrientationChangeAssertion()
{
    invalidate();
}

void HTDisableActiveInterfaceOrientationChangeAssertion::invalidate()
{
    if (!std::exchange(valid_, false))
        return;
    if (auto application = Hearth::sharedApplicationIfExists())
        application->removeDisableActiveInterfaceOrientationChangeAssertion(this);
}

std::string HTDisableActiveInterfaceOrientationChangeAssertion::description() const
{
    return FNFormat("<%p: reason='%@'>", static_cast<const void*>(this), reason_);
}
