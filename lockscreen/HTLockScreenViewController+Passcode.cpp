#include "lockscreen/HTLockScreenViewController.h"

#include "foundation/FNGuardedBlock.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"

void HTLockScreenViewController::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    if (passcodeSubmissions_.isAttemptingUnlock() || bioAttemptingUnlock_) {
        HTFLog("Exiting early because we're already attempting unlock!");
        return;
    }
    std::weak_ptr<HTLockScreenViewController> weakSelf = FNWeakSelf(this);
    passcodeSubmissions_.submit(view, false,
                                [weakSelf](const std::optional<std::string>& passcode,
                                           const std::shared_ptr<HTUIPasscodeLockView>& lockView, bool) {
                                    auto self = weakSelf.lock();
                                    auto owner = self ? self->delegate() : nullptr;
                                    const bool unlocked = owner && passcode && owner->attemptUnlockWithPasscode(*passcode);
                                    if (!lockView)
                                        return;
                                    if (unlocked)
                                        lockView->reset();
                                    else
                                        lockView->resetForFailedPasscode();
                                });
}
