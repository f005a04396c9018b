#include "workspace/HTWorkspaceAlert.h"

#include "alerts/HTAlert.h"

HTWorkspaceAlert::HTWorkspaceAlert(std::shared_ptr<HTAlert> alert) : alert_(std::move(alert))
{
    if (alert_)
        setIdentifier(alert_->className());
}
