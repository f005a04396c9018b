#pragma once

#include "alerts/HTAlertManager.h"
#include "groundwork/GWTransaction.h"

#include <functional>
#include <memory>

class HTAlert;

// Told when the transaction's alert has come up or gone; the completion must be called once.
class HTAlertChangeTransactionDelegate {
public:
    virtual ~HTAlertChangeTransactionDelegate() = default;
    virtual bool implementsAlertDidActivate() const { return false; }
    virtual void alertDidActivateWithCompletion(const std::shared_ptr<HTAlert>&, std::function<void()> completion) { completion(); }
    virtual bool implementsAlertDidDeactivate() const { return false; }
    virtual void alertDidDeactivateWithCompletion(const std::shared_ptr<HTAlert>&, std::function<void()> completion) { completion(); }
};

// Brings one alert up on a display's alert manager and/or takes one down, and completes when the
// manager has reported each step and the delegate has done its part; meanwhile it keeps the lock
// flag of the main display's foreground application scenes in step with the interface lock.
class HTAlertChangeTransaction : public GWTransaction, public HTAlertManagerObserver {
public:
    HTAlertChangeTransaction(std::shared_ptr<HTAlertManager> alertManager, std::shared_ptr<HTAlert> toAlert,
                             std::shared_ptr<HTAlert> fromAlert = nullptr);
    // A pure deactivation: the from-alert alone, or every alert of the manager.
    HTAlertChangeTransaction(std::shared_ptr<HTAlertManager> alertManager, std::shared_ptr<HTAlert> fromAlert, bool deactivateAll);

    const std::shared_ptr<HTAlert>& toAlert() const { return toAlert_; }
    const std::shared_ptr<HTAlert>& fromAlert() const { return fromAlert_; }
    const std::shared_ptr<HTAlertManager>& alertManager() const { return alertManager_; }
    std::shared_ptr<HTAlertChangeTransactionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTAlertChangeTransactionDelegate>& delegate) { delegate_ = delegate; }

    // HTAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                 const std::vector<std::shared_ptr<HTAlert>>&) override;
    void alertManagerDidActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                const std::vector<std::shared_ptr<HTAlert>>&) override;
    void alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool) override;
    void alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool) override;

protected:
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }

private:
    void addActivationMilestones();
    void addDeactivationMilestones();
    void _updateForegroundScenesUnderLock(bool underLock);

    const std::shared_ptr<HTAlertManager> alertManager_;
    const std::shared_ptr<HTAlert> toAlert_;
    const std::shared_ptr<HTAlert> fromAlert_;
    std::weak_ptr<HTAlertChangeTransactionDelegate> delegate_;
    const bool deactivateAll_ = false;
    bool suppressingActivationOcclusion_ = false;
};
