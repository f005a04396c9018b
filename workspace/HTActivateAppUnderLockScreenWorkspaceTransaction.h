#pragma once

#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"

#include <functional>
#include <memory>

class HTDisableActiveInterfaceOrientationChangeAssertion;
class HTLockScreenViewControllerBase;

// Launches applications into the layout under the lock screen: it makes sure the lock screen is
// up first (bringing it up when it is not), then runs the launch without animation, with the
// active interface orientation frozen, so the applications are in place when the lock screen
// goes later. The lock screen's coming up is held open until the layout transition has ended.
class HTActivateAppUnderLockScreenWorkspaceTransaction : public HTToAppsWorkspaceTransaction,
                                                          public HTAlertChangeTransactionDelegate {
public:
    static constexpr const char* kOrientationAssertionReason = "LaunchUnderLock";

    HTActivateAppUnderLockScreenWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                     std::shared_ptr<HTLockScreenViewControllerBase> lockScreenController);
    ~HTActivateAppUnderLockScreenWorkspaceTransaction() override;

    const std::shared_ptr<HTLockScreenViewControllerBase>& lockScreenController() const { return lockScreenController_; }
    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }

    // HTAlertChangeTransactionDelegate
    bool implementsAlertDidActivate() const override { return true; }
    void alertDidActivateWithCompletion(const std::shared_ptr<HTAlert>& alert, std::function<void()> completion) override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _endTransition() override;
    bool _shouldUpdateUnderLockStateForForegroundScenes() const override;

private:
    void _kickoffAlertActivation();
    void _setupAndActivate();
    void _callAndClearAlertActivationCompletionIfNecessary();

    std::shared_ptr<HTLockScreenViewControllerBase> lockScreenController_;
    std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion> disableActiveOrientationChangeAssertion_;
    std::shared_ptr<HTAlertChangeTransaction> toLockscreenAlertTransaction_;
    std::function<void()> alertActivationCompletion_;
};
