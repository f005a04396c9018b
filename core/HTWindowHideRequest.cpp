/*
 * Builds the log text for a hide request and for a window's hide state, printing the alpha without
 * decimals.
 */
#include "core/HTWindowHideRequest.h"

#include "foundation/FNFormat.h"

std::string HTWindowHideRequest::description() const
{
    return FNFormat("<HTWindowHideRequest: range = %@; reason = %@>", HTStringFromWindowLevelRange(range_), reason_);
}

std::string HTWindowHideState::description() const
{
    return FNFormat("<HTWindowHideState: hidden = %@; desiredAlpha = %.f>", hidden_ ? "YES" : "NO", desiredAlpha_);
}
