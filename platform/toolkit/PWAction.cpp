/*
 * Describes an open-URL action by class name, address and URL.
 */
#include "toolkit/PWAction.h"

#include "foundation/FNFormat.h"

std::string PWOpenURLAction::description() const
{
    return FNFormat("<%@: %p; url = %@>", className(), static_cast<const void*>(this), url_);
}
