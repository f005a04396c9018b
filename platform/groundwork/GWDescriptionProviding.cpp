/*
 * Turns the builders a describing object supplies into finished strings, so that an implementer of
 * the interface writes the two builder methods and inherits both texts.
 */
#include "groundwork/GWDescriptionProviding.h"

#include "groundwork/GWDescriptionBuilder.h"

GWDescriptionProviding::~GWDescriptionProviding() = default;

std::string GWDescriptionProviding::succinctDescription() const
{
    return GWDescriptionBuilder::build(succinctDescriptionBuilder());
}

std::string GWDescriptionProviding::descriptionWithMultilinePrefix(const std::string& prefix) const
{
    return GWDescriptionBuilder::build(descriptionBuilderWithMultilinePrefix(prefix));
}
