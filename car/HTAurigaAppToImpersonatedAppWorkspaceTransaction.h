#pragma once

#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "foundation/FNNotificationCenter.h"

#include <memory>

class HTWorkspaceAlert;

// The main display activates an application whose car alert stands for it on the car: the car's
// top display becomes that alert, brought up once the application has activated on the main
// display (or at once when it already is), and the car animates into the alert's picture. An
// application that exits instead ends the change.
class HTAurigaAppToImpersonatedAppWorkspaceTransaction : public HTAurigaAppToAppWorkspaceTransaction {
public:
    static constexpr const char* kHostRequester = "HTAurigaAppToImpersonatedAppWorkspaceTransaction";
    static constexpr const char* kWaitingForAppMilestone = "__waitingForAppToActivateToKickOffAlertActivationTransaction";
    static constexpr const char* kCommitMilestone = "commitTransaction";

    // The request's primary application must have a car alert standing for it (a programming
    // error otherwise); the request's alert to activate is that alert.
    explicit HTAurigaAppToImpersonatedAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);
    ~HTAurigaAppToImpersonatedAppWorkspaceTransaction() override;

    const std::shared_ptr<HTWorkspaceAlert>& activatingAlert() const { return activatingAlert_; }
    const std::shared_ptr<HTWorkspaceApplication>& mainScreenApplication() const { return mainScreenApplication_; }

    void _noteWillActivateApplicationOnMainScreenUnderLock(const std::shared_ptr<HTWorkspaceApplication>& application, bool underLock) override;

protected:
    std::shared_ptr<HTWorkspaceEntity> _effectiveTopEntity() const override;
    void _doCommit() override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>& fromApp,
                                                                       const std::shared_ptr<HTWorkspaceApplication>& toApp) override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromLauncherToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp) override;
    std::shared_ptr<HTUIAnimationController> _newAnimationFromNowPlayingToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp) override;

private:
    void _finishCommit();
    void _applicationActivationStateChanged();
    void _endObservation();

    std::shared_ptr<HTWorkspaceAlert> activatingAlert_;
    std::shared_ptr<HTWorkspaceApplication> mainScreenApplication_;
    std::shared_ptr<FNNotificationObservation> activationObservation_;
    bool handledActivation_ = false;
};
