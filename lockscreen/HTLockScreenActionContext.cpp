#include "lockscreen/HTLockScreenActionContext.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string HTLockScreenActionContext::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier");
    builder->appendBoolIfYes(requiresUIUnlock_, "requiresUIUnlock");
    builder->appendBoolIfYes(deactivateAwayController_, "deactivateAwayController");
    builder->appendBoolIfYes(canBypassPinLock_, "canBypassPinLock");
    return builder->build();
}
