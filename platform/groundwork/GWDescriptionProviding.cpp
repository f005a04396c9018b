#include "groundwork/GWDescriptionProviding.h"

#include "groundwork/GWDescriptionBuilder.h"

GWDescriptionProviding::~GWDescriptionProviding() = default;

std::string GWDescriptionProviding::succinctDescription() const
{
    return succinctDescriptionBuilder()->build();
}

std::string GWDescriptionProviding::descriptionWithMultilinePrefix(const std::string& prefix) const
{
    return descriptionBuilderWithMultilinePrefix(prefix)->build();
}
