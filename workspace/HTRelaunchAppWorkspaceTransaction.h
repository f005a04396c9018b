#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

#include <memory>

class HTDisableActiveInterfaceOrientationChangeAssertion;
class HTWorkspaceApplication;

// Starts again an application that must come back after it exited (or is relaunched in the
// background): once its old scene is gone when it was still in front, without visible motion, and
// quietly (no animation, launched occluded, the active orientation frozen) behind an active
// full-screen alert.
class HTRelaunchAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    static constexpr const char* kOrientationAssertionReason = "ApplicationRelaunchUnderAlert";

    // The setup assistant gets its own relaunch; everything else this one.
    static std::shared_ptr<HTRelaunchAppWorkspaceTransaction> withTransitionRequest(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    explicit HTRelaunchAppWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTRelaunchAppWorkspaceTransaction() override;

    bool relaunchSuspended() const { return relaunchSuspended_; }
    bool willBeOccluded() const { return willBeOccluded_; }
    const std::shared_ptr<HTWorkspaceApplication>& toApp() const { return toApp_; }

    // SHApplicationUpdateScenesTransactionObserver
    void transactionDidCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction& transaction,
                                         const std::shared_ptr<SHScene>& scene, bool success) override;

protected:
    void _begin() override;
    void _didComplete() override;
    std::shared_ptr<HTUIAnimationController> _setupAnimation() override;
    void _handleApplicationUpdateScenesTransactionFailed(const std::shared_ptr<HTApplicationSceneUpdateTransaction>& transaction) override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    void _handleAppRelaunch(const std::shared_ptr<HTWorkspaceApplication>& entity);
    void _cleanUpAnimation();
    // Outside the scene server's callbacks, keeping the transaction alive meanwhile.
    void _cleanUpAnimationOnALaterTurn();

    bool relaunchSuspended_ = false;
    bool willBeOccluded_ = false;
    std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion> disableActiveOrientationChangeAssertion_;
    std::shared_ptr<HTWorkspaceApplication> toApp_;
};

// The setup assistant's relaunch: the setup logo covers the screen first, and nothing animates or
// dismisses overlays.
class HTRelaunchStewardWorkspaceTransaction : public HTRelaunchAppWorkspaceTransaction {
public:
    using HTRelaunchAppWorkspaceTransaction::HTRelaunchAppWorkspaceTransaction;

protected:
    void _begin() override;
    std::shared_ptr<HTUIAnimationController> _setupAnimation() override { return nullptr; }
    std::uint32_t _serialOverlayPreDismissalOptions() const override { return 0; }
};
