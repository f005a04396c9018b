#pragma once

#include "alerts/HTAlertManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTDisableActiveInterfaceOrientationChangeAssertion;
class HTWindowSelfHostWrapper;
class PWView;

// The main screen's alert manager: it shows the notification and control centres' windows inside
// the alert window below a new alert (their own windows stop taking touches), holds the interface
// in portrait while a portrait-only alert is stacked, and keeps the status bar's alert layout layer
// active while alerts are up.
class HTMainAlertManager : public HTAlertManager {
public:
    HTMainAlertManager(std::shared_ptr<PWScreen> screen, const std::shared_ptr<HTAlertManagerDelegate>& delegate);
    ~HTMainAlertManager() override;

    std::vector<std::shared_ptr<PWView>> hostedAccessoryViewsForAlert(const std::shared_ptr<HTAlert>& alert) const;
    void hideHostedAccessoryViewsForAlert(const std::shared_ptr<HTAlert>& alert);
    void disablePortraitOrientationLockIfPossibleForAlert(const std::shared_ptr<HTAlert>& alert);
    bool holdsPortraitOrientationLock() const { return orientationLockAssertion_ != nullptr; }

    bool deactivate(const std::shared_ptr<HTAlert>& alert) override;

protected:
    void _noteWillDisplayAlert(const std::shared_ptr<HTAlert>& alert) override;
    bool _canAutorotate() const override { return !orientationLockAssertion_; }
    void _noteAlertWillDismiss(HTAlert& alert) override;
    void _noteFinishedWithAlertAtIndex(const std::shared_ptr<HTAlert>& alert, std::optional<std::size_t> index) override;

private:
    void _hostAccessoryWindowsForActivatingAlert(const std::shared_ptr<HTAlert>& alert);
    void _stopHostingAccessoryWindowsForDeactivatingAlert(const std::shared_ptr<HTAlert>& alert);
    void _removeHostedAccessoryViewsForRequester(const std::string& requester);
    static bool _needsPortraitOrientationLockForAlert(const HTAlert& alert);
    void _enablePortraitOrientationLock();
    void _disablePortraitOrientationLock();
    void observeAccessories();

    std::map<std::shared_ptr<HTAlert>, std::vector<std::shared_ptr<HTWindowSelfHostWrapper>>> alertToAccessoryWrappersMap_;
    std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion> orientationLockAssertion_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
