#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

#include <memory>
#include <string>

class HTAlert;
class FNNotificationObservation;
class HTAutoPiPWorkspaceTransaction;
class HTPasscodeLockDisableAssertion;
class HTWorkspaceAlert;
class HTWorkspaceAlertTransitionContext;

// Takes a full-screen alert (the lock screen among them) away and shows the applications, or the
// home screen when there are none. It chooses the animation, holds the alert until the launch or
// the animation no longer needs it, takes it away in a child alert change, and tidies the lock
// screen's keyboard, status bar and floating video around it.
class HTAlertToAppsWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    explicit HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAlertToAppsWorkspaceTransaction() override;

    const std::shared_ptr<HTWorkspaceAlert>& alert() const { return alert_; }
    // Whether the alert's going animates, from the applications' settings and the alert's.
    bool _shouldAnimateTransition() const;
    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }

protected:
    void _begin() override;
    void _didComplete() override;
    void _didInterruptWithReason(const std::string& reason) override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

    std::shared_ptr<HTUIAnimationController> _setupAnimation() override;
    std::uint32_t _serialOverlayPreDismissalOptions() const override;
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    void _beginTransition() override;
    void _endTransition() override;
    void _synchronizeWithSceneUpdates() override;
    void _animationWillBegin(bool animated) override;
    void _animationDidFinish() override;
    void _animationDidRevealApplication() override;
    void _handleApplicationUpdateScenesTransactionFailed(const std::shared_ptr<HTApplicationSceneUpdateTransaction>& transaction) override;
    bool _shouldUpdateUnderLockStateForForegroundScenes() const override;
    void _clearAnimation() override;

private:
    std::shared_ptr<HTAlert> _alert() const;
    bool _alertIsLockScreen() const;
    void _activateApplications(bool animated);
    void _deactivateAlertIfNecessary();
    // Ended early with its alert still in front: the alert window takes touches again.
    void _giveTheKeptAlertItsTouchesBack();
    void _alertAnimationComplete();
    void _cleanUpAfterAnimation();
    void _backgroundScenesToBackground();
    void _withdrawNoAnimateHostingRequester();
    void _setKeyboardSceneBackgrounded(bool backgrounded);
    std::shared_ptr<HTUIAnimationController> _animationToHearth();
    std::shared_ptr<HTUIAnimationController> _animationToApplications();
    void _stopDeactivatingAfterNextLaunch();

    std::shared_ptr<HTWorkspaceAlertTransitionContext> alertTransitionContext_;
    std::shared_ptr<HTWorkspaceAlert> alert_;
    std::shared_ptr<HTAutoPiPWorkspaceTransaction> autoPiPTransaction_;
    std::shared_ptr<FNNotificationObservation> alertAnimationObservation_;
    // The assistant's unlock hold, taken over when the lock screen goes, so that what the
    // assistant unlocked for stays unlocked until this unlock is over.
    std::shared_ptr<HTPasscodeLockDisableAssertion> vesperUnlockAssertion_;
    std::string ignoreOcclusionsReasonForActivatingApps_;
    bool preventAlertDeactivationForAnimation_ = false;
    bool preventAlertDeactivationForAnimationLegacy_ = false;
    bool createdAnimation_ = false;
    bool animateActivation_ = false;
    bool goingToHearth_ = false;
    bool animatedAppActivation_ = false;
    bool deactivateAfterNextLaunch_ = false;
    bool activatingFromAssistant_ = false;
    bool fadeAssistant_ = false;
    bool updateStatusBarForLockTeardown_ = false;
    bool waitingForAppActivation_ = false;
    bool automaticallyPippingInCallAlert_ = false;
    bool hidKeyboardForTransition_ = false;
    bool alertChangeAdded_ = false;
};
