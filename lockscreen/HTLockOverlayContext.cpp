#include "lockscreen/HTLockOverlayContext.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "lockscreen/HTLockOverlayViewController.h"

std::string HTLockOverlayContext::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(priority_, "priority");
    builder->appendObject(viewController_.get(), "viewController");
    return builder->build();
}
