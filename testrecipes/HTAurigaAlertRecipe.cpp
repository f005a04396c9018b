#include "testrecipes/HTAurigaAlertRecipe.h"

#include "car/HTAurigaScreenManager.h"
#include "testrecipes/HTTestAurigaAlert.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"

void HTAurigaAlertRecipe::handleVolumeIncrease()
{
    auto controller = HTAurigaScreenManager::sharedInstance()->currentScreenController();
    if (!controller || alert_)
        return;
    alert_ = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(controller, alert_);
}

void HTAurigaAlertRecipe::handleVolumeDecrease()
{
    if (auto alert = std::exchange(alert_, nullptr))
        alert->dismissAlert();
}
