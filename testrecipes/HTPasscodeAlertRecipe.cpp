#include "testrecipes/HTPasscodeAlertRecipe.h"

#include "applications/HTActivationSettings.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"
#include "workspace/HTWorkspaceAlerts.h"

void HTPasscodeAlertRecipe::handleVolumeIncrease()
{
    if (alert_)
        return;
    alert_ = std::make_shared<HTPasscodeEntryAlertViewController>();
    alert_->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
    HTWorkspaceActivateAlert(alert_);
}

void HTPasscodeAlertRecipe::handleVolumeDecrease()
{
    if (auto alert = std::exchange(alert_, nullptr))
        alert->dismissAlert();
}
