#include "applications/HTApplicationRestrictionController.h"

#include "workspace/HTWorkspaceActivation.h"

bool HTApplicationRestrictionController::isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const
{
    return HTWorkspaceIsBundleIdentifierRestricted(bundleIdentifier);
}
