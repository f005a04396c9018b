/*
 * Describes a key command by its input, flags and action, spelling a tab out so it stays visible.
 */
#include "toolkit/PWKeyCommand.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string PWKeyCommand::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(input_ == "\t" ? std::string("\\t") : input_, "input")
        .appendInteger(modifierFlags_, "modifierFlags")
        .appendString(action_, "action");
    return builder->build();
}
