#include "device/HTRestoreFailureAlertItem.h"

#include "core/HTPlatformController.h"
#include "device/HTSyncController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWAlertView.h"

void HTRestoreFailureAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    const auto platformName = HTPlatformController::sharedInstance()->localizedPlatformName().value_or("");
    sheet->setMessage(FNFormat(localizedString("RESTORE_FAILURE_ALERT_BODY_TEXT"), platformName));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("RESTORE_FAILURE_ALERT_RESTART_BUTTON_TITLE")));
}

void HTRestoreFailureAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long)
{
    restartSystemEvent();
    buttonDismissed();
}

void HTRestoreFailureAlertItem::performUnlockAction()
{
    restartSystemEvent();
    dismiss();
}

void HTRestoreFailureAlertItem::restartSystemEvent()
{
    if (pendingRestart_)
        pendingRestart_->cancel();
    pendingRestart_ = FNQueue::main()->asyncAfter(kRestartDelay, [] { HTSyncController::_rebootNow(); });
}
