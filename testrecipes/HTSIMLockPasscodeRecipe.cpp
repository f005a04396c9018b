#include "testrecipes/HTSIMLockPasscodeRecipe.h"

#include "telephony/HTSIMLockEntryAlert.h"
#include "workspace/HTWorkspaceAlerts.h"

void HTSIMLockPasscodeRecipe::handleVolumeIncrease()
{
    alert_ = std::make_shared<HTSIMLockEntryAlert>();
    HTWorkspaceActivateAlert(alert_);
}

void HTSIMLockPasscodeRecipe::handleVolumeDecrease()
{
    if (auto alert = std::exchange(alert_, nullptr))
        alert->dismissAlert();
}
