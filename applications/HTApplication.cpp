#include "applications/HTApplication.h"

#include "groundwork/GWDescriptionBuilder.h"

HTApplication::HTApplication(std::string bundleIdentifier, std::string sandboxPath)
    : bundleIdentifier_(std::move(bundleIdentifier)), sandboxPath_(std::move(sandboxPath))
{
}

std::string HTApplication::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    builder->appendInt(pid(), "pid");
    return builder->build();
}
