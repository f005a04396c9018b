/*
 * Stores the reason, options and URL of a relaunch request and renders them as text.
 */
#include "hearthservices/HTSRelaunchAction.h"

#include "foundation/FNFormat.h"

HTSRelaunchAction::HTSRelaunchAction(std::string reason, unsigned options, std::string targetURL)
    : reason_(std::move(reason)), options_(options), targetURL_(std::move(targetURL))
{
}

std::string HTSRelaunchAction::description() const
{
    // The options print as a decimal mask: 5 is an event-routing restart (1) with a fade to black
    // (4).
    return FNFormat("<%@: %p; reason = %@; options = %u; targetURL = %@>", className(), static_cast<const void*>(this),
                    reason_, options_, targetURL_.empty() ? std::string("(null)") : targetURL_);
}
