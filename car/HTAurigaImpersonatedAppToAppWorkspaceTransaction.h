#pragma once

#include "car/HTAurigaAppToAppWorkspaceTransaction.h"

#include <memory>

class HTAlert;
class HTAlertChangeTransaction;

// The car leaving an alert that stood in for an application: the change's animations start from
// the alert's picture, and the alert is taken down once the animation has finished animating (the
// animation stays alive until it is gone); a failed launch fails that deactivation.
class HTAurigaImpersonatedAppToAppWorkspaceTransaction : public HTAurigaAppToAppWorkspaceTransaction {
public:
    static constexpr const char* kAnimationKeepAliveMilestone = "animationKeepAlive";

    // The request's alert to deactivate is the alert it leaves; it no longer waits for the next
    // launch, and a zoom into the launcher lands on the icon of the application it stood for.
    explicit HTAurigaImpersonatedAppToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTAlert>& deactivatingAlert() const { return deactivatingAlert_; }
    const std::shared_ptr<HTAlertChangeTransaction>& deactivateAlertTransaction() const { return deactivateAlertTransaction_; }

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller, bool willAnimate) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;
    // HTMainScreenApplicationSceneTransactionObserver
    void mainScreenApplicationUpdateScenesTransactionCompleted(const std::shared_ptr<SHApplicationUpdateScenesTransaction>& update) override;

protected:
    void _doCommit() override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>& fromApp,
                                                                       const std::shared_ptr<HTWorkspaceApplication>& toApp) override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>& fromApp) override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp) override;

private:
    void _deactivateAlertIfPossible();
    void _handleFailureToLaunch();

    std::shared_ptr<HTAlert> deactivatingAlert_;
    std::shared_ptr<HTAlertChangeTransaction> deactivateAlertTransaction_;
};
