#include "statusbar/HTStatusBarStyleOverridesAssertion.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string HTStatusBarStyleOverridesAssertion::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(pid_, "pid");
    builder->appendUnsignedInteger(statusBarStyleOverrides_, "overrides");
    builder->appendString(reason_, "reason");
    builder->appendBoolIfYes(!valid_, "invalidated");
    return builder->build();
}
