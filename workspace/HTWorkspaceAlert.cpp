#include "workspace/HTWorkspaceAlert.h"

#include "groundwork/GWDescriptionBuilder.h"

HTWorkspaceAlert::HTWorkspaceAlert(std::shared_ptr<HTAlert> alert) : alert_(std::move(alert))
{
    // Unique per alert object for its life.
    if (alert_)
        setIdentifier(GWDescriptionBuilder::descriptionForObject(alert_.get()));
}
