#pragma once

#include "car/HTAurigaToAppWorkspaceTransaction.h"
#include "foundation/FNNotificationCenter.h"

#include <memory>

class HTAlert;
class HTAlertChangeTransaction;
class HTApplication;

// Leaves the car screen's full-screen alert for what the main display activates (an application,
// now playing or the car launcher): the car layout follows the main display as any to-app change
// does, and the alert goes once the application is in, or at once unless it asked to wait for
// the next launch. It runs no animation of its own.
class HTAurigaAlertToAppWorkspaceTransaction : public HTAurigaToAppWorkspaceTransaction {
public:
    static constexpr const char* kAnimatingAlertDeactivationMilestone = "AnimatingAlertDeactivationLegacy";

    explicit HTAurigaAlertToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);
    ~HTAurigaAlertToAppWorkspaceTransaction() override;

    const std::shared_ptr<HTAlert>& alert() const { return alert_; }
    virtual bool _hasAnimation() const { return false; }

    // HTMainScreenApplicationSceneTransactionObserver
    void mainScreenApplicationUpdateScenesTransactionCompleted(const std::shared_ptr<SHApplicationUpdateScenesTransaction>& update) override;
    void mainScreenApplicationSceneDidCommit(const std::shared_ptr<SHScene>& scene) override;

    std::string debugDescription() const override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _alertAnimationComplete();
    void _deactivateAlertIfNecessary();
    // Told when a deactivation of the alerts succeeded; nothing here.
    virtual void _alertDidDeactivate() {}

private:
    std::shared_ptr<HTApplication> _targetApplication() const;

    std::shared_ptr<HTAlert> alert_;
    bool animatingAlertSuspension_ = false;
    bool deactivateAfterNextLaunch_ = false;
    bool waitingForAppActivation_ = false;
    std::shared_ptr<FNNotificationObservation> alertAnimationObservation_;
    std::weak_ptr<HTAlertChangeTransaction> deactivation_;
};
