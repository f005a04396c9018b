#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class HTPasscodeAlertItem;
class HTPasscodeComplianceAlertItem;

// The name of the backup service's state of its restore-completed alert (1 while it is up).
inline constexpr const char* HTRestoreCompletedAlertStateChangedNotifyName =
    "com.hearth.backup.RestoreCompletedAlertStateChanged";

// Walks the user through the passcode change the device-management policy asks for: a compliance
// alert, then the current passcode (when one is set), a new one and its confirmation, each an
// alert item; the policy service checks and makes the change. It watches the policy's settings,
// the call state (a call abandons the change) and the backup service's restore-completed alert (a
// compliance alert waits for it). Passcodes are held in memory only while a change runs.
// Main thread.
class HTPasscodeController : public FNObject {
public:
    HTPasscodeController();
    ~HTPasscodeController() override;
    static std::shared_ptr<HTPasscodeController> sharedInstance();

    void checkPasscodeCompliance();
    void forceUserToChangePasscode();
    void _userWantsToComplyNow(bool comply);
    void _passwordEntered(const std::string& text);
    void _abort();
    void _didEndCall();

    // The step of the change: 0 the current passcode, 1 a new one, 2 its confirmation.
    int mode() const { return mode_; }
    const std::shared_ptr<HTPasscodeAlertItem>& passcodeAlertItem() const { return passcodeAlertItem_; }
    const std::shared_ptr<HTPasscodeComplianceAlertItem>& complianceAlertItem() const { return complianceAlertItem_; }
    bool isHoldingPasscodes() const { return previousPasscode_.has_value() || newPasscode_.has_value(); }
    bool isComplianceAlertWaitingForRestoreCompletedAlert() const
    {
        return delayedComplianceAlertUntilAfterRestoreCompletedAlert_;
    }

private:
    void _fetchAndSetUnlockScreenTypeForNewPasscode(bool newPasscode);
    void _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(int mode,
                                                                                const std::optional<std::string>& error,
                                                                                int unlockScreenType);
    void _activateComplianceAlert();
    bool _isRestoreCompletedAlertActive() const;
    void _startListeningToManagedConfigurationNotification();
    void _stopListeningToManagedConfigurationNotification();
    void _startListeningToTelephonyNotifications();
    void _stopListeningToTelephonyNotifications();
    void _startListeningToRestoreCompletedAlertStateChangedNotifications();
    void _stopListeningToRestoreCompletedAlertStateChangedNotifications();
    void restoreCompletedAlertStateChanged();
    void effectiveSettingsChanged();
    void callStateChanged();
    std::shared_ptr<FNNotificationObservation> observeOnMainQueue(const std::string& name,
                                                                  void (HTPasscodeController::*handler)());
    void dismissPasscodeAlertItem();
    void dismissComplianceAlertItem();
    void forgetPasscodes();
    void advance();
    // A fresh new-passcode step telling why (without a reason the current item only loses its error).
    void askForNewPasscodeAgain(const std::optional<std::string>& message);
    void complianceWarningArrived(int kind, const std::string& title, const std::string& message);

    std::shared_ptr<HTPasscodeAlertItem> passcodeAlertItem_;
    int mode_ = 0;
    std::optional<std::string> previousPasscode_;
    std::optional<std::string> newPasscode_;
    int unlockScreenType_ = 0;
    int simplePasscodeType_ = -1;
    std::shared_ptr<HTPasscodeComplianceAlertItem> complianceAlertItem_;
    std::shared_ptr<FNNotificationObservation> manageConfigurationEffectiveSettingsObserver_;
    std::shared_ptr<FNNotificationObservation> telephonyNotificationObserver_;
    int restoreCompletedAlertStateChangedToken_ = 0;
    bool delayedComplianceAlertUntilAfterRestoreCompletedAlert_ = false;
};
