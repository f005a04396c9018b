#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class FNTimer;
class HTSIMLockAlertItem;
class HTSIMLockEntryAlert;

// The shell's SIM status, mapped from the telephony service's status strings.
using HTSIMStatus = std::int32_t;
inline constexpr HTSIMStatus HTSIMStatusNone = 0;
inline constexpr HTSIMStatus HTSIMStatusNotReady = 1;
inline constexpr HTSIMStatus HTSIMStatusReady = 2;
inline constexpr HTSIMStatus HTSIMStatusNotInserted = 3;
inline constexpr HTSIMStatus HTSIMStatusMemoryFailure = 4;
inline constexpr HTSIMStatus HTSIMStatusPINLocked = 5;
inline constexpr HTSIMStatus HTSIMStatusPUKLocked = 6;
inline constexpr HTSIMStatus HTSIMStatusPermanentlyLocked = 7;
inline constexpr HTSIMStatus HTSIMStatusFixedDialingLocked = 8;
inline constexpr HTSIMStatus HTSIMStatusNetworkLocked = 9;
inline constexpr HTSIMStatus HTSIMStatusCorporateLocked = 10;
inline constexpr HTSIMStatus HTSIMStatusOperatorLocked = 11;
inline constexpr HTSIMStatus HTSIMStatusOperatorSubsetLocked = 12;
inline constexpr HTSIMStatus HTSIMStatusServiceProviderLocked = 13;

// Posted (no object) after a new SIM was inserted.
inline constexpr const char* HTNewSIMNotification = "HTNewSIMNotification";

// The one owner of the SIM's lock state: it follows the SIM status the telephony service reports,
// shows the SIM alert item a status calls for, the PIN or PUK entry alert when the user asks to
// unlock, and keeps both in step with every later status. Main thread.
class HTSIMLockManager : public FNObject {
public:
    HTSIMLockManager();
    ~HTSIMLockManager() override;
    static std::shared_ptr<HTSIMLockManager> sharedInstance();
    static std::shared_ptr<HTSIMLockManager> sharedInstanceIfExists();
    // The shell's status for the telephony service's status string (0 for none or an unknown one).
    static HTSIMStatus statusForTelephonyStatus(const std::optional<std::string>& status);

    void registerForAlerts();
    HTSIMStatus status() const { return status_; }
    std::shared_ptr<HTSIMLockAlertItem> currentAlert() const { return currentAlert_.lock(); }
    void setCurrentAlert(const std::shared_ptr<HTSIMLockAlertItem>& alert)
    {
        currentAlert_ = alert;
        currentAlertAddress_ = alert.get();
    }
    const std::shared_ptr<HTSIMLockEntryAlert>& lockEntryAlert() const { return lockEntryAlert_; }

    void attemptUnlock();
    void repopAlert();
    void alertItemDismissed(const HTSIMLockAlertItem* item);
    void lockEntryAlertDismissed(const HTSIMLockEntryAlert* alert);
    int pinLockAttemptsRemaining() const;
    int pukLockAttemptsRemaining() const;
    void airplaneModeChanged();

private:
    HTSIMStatus _statusFromCT() const;
    void _tryToUpdateStatus() { _updateToStatus(_statusFromCT()); }
    void _updateToStatus(HTSIMStatus status);
    bool _shouldSuppressAlert() const;
    void _updateSIMStatusWithOptions(const std::string& name, const FNValue& info);
    void _simStatusChangedNotification(const std::string& name, const FNValue& info);
    void _tearDownAlertAndUpdateStatus();
    void _setupAppActivationStateDidChange(const std::shared_ptr<FNObject>& application);
    void _externalSIMStatusChanged(const FNObjectRef& object);
    void _telephonyDidRestart() { SIMSeen_ = false; }
    void _dismissEntryAlertDisplay();
    // A one-shot main-run-loop timer that is cancelled by being replaced or dropped.
    std::shared_ptr<FNTimer> _after(double seconds, void (HTSIMLockManager::*step)());

    HTSIMStatus status_ = HTSIMStatusNone;
    std::weak_ptr<HTSIMLockAlertItem> currentAlert_;
    const HTSIMLockAlertItem* currentAlertAddress_ = nullptr;
    std::shared_ptr<HTSIMLockEntryAlert> lockEntryAlert_;
    bool SIMSeen_ = false;
    bool identificationModuleNeeded_ = false;
    std::shared_ptr<FNTimer> updateTimer_;
    std::shared_ptr<FNTimer> tearDownTimer_;
    std::shared_ptr<FNNotificationObservation> setupObservation_;
    std::shared_ptr<FNNotificationObservation> restartObservation_;
    std::shared_ptr<FNNotificationObservation> airplaneObservation_;
    std::shared_ptr<FNNotificationObservation> statusObservation_;
    std::optional<int> promptToken_;
    bool registered_ = false;
};
