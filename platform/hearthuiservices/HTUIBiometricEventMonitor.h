#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <set>
#include <string>

class HTUIBiometricEventMonitor;

// Biometric events of the fingerprint sensor: 0 a finger lifted off, 1 a finger placed on it, 3 an
// enrolled finger matched, 5 to 8 the sensor gave up matching, 9 to 11 a finger did not match.
inline constexpr unsigned HTUIBiometricEventFingerOff = 0;
inline constexpr unsigned HTUIBiometricEventFingerOn = 1;
inline constexpr unsigned HTUIBiometricEventIdentityMatch = 3;
inline constexpr unsigned HTUIBiometricEventMatchingGaveUp = 5;
inline constexpr unsigned HTUIBiometricEventFailedMatch = 9;
// Posted on the default centre (the monitor as object) when a matched finger may unlock the keybag.
inline constexpr const char* HTBiometricEventMonitorHasAuthenticated = "HTBiometricEventMonitorHasAuthenticated";

class HTUIBiometricEventMonitorDelegate {
public:
    virtual ~HTUIBiometricEventMonitorDelegate() = default;
    virtual void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>& monitor,
                                                           unsigned event) = 0;
};

// The fingerprint sensor's event monitor of the simulated device: observers hear the sensor's
// finger events on the main thread while at least one requester asks for finger detection.
// Main thread.
class HTUIBiometricEventMonitor : public FNObject {
public:
    static std::shared_ptr<HTUIBiometricEventMonitor> sharedInstance();

    void addObserver(const std::shared_ptr<HTUIBiometricEventMonitorDelegate>& observer) { observers_.add(observer); }
    void removeObserver(const HTUIBiometricEventMonitorDelegate* observer) { observers_.remove(observer); }
    void setFingerDetectEnabledRequester(bool enabled, const std::string& requester);
    bool isFingerDetectEnabled() const { return !fingerDetectRequesters_.empty(); }
    // Matching a finger against the enrolled ones is off while any requester asks for it (a sheet
    // on screen wants the finger on the sensor to answer it, not to unlock).
    void setMatchingDisabledRequester(bool disabled, const std::string& requester);
    bool isMatchingDisabled() const { return !matchingDisabledRequesters_.empty(); }
    const std::set<std::string>& matchingDisabledRequesters() const { return matchingDisabledRequesters_; }
    // Whether the sensor matches a finger placed on it: 0 not matching, 1 matching.
    int matchMode() const { return matchMode_; }
    void setMatchMode(int mode) { matchMode_ = mode; }

    // A match in progress is not cancelled (by a screen change) while any requester asks for it.
    void setMatchingCancelationDisabledRequester(bool disabled, const std::string& requester);
    bool isMatchingCancelationDisabled() const { return !matchingCancelationDisabledRequesters_.empty(); }
    const std::set<std::string>& matchingCancelationDisabledRequesters() const { return matchingCancelationDisabledRequesters_; }

    // The simulated sensor: a finger on or off is heard while finger detection is on; a match
    // outcome (kinds 2 and above) always.
    void injectBiometricEvent(unsigned event);
    // The simulated sensor: an enrolled finger touches it. With matching on it matches (event 3)
    // and, in match mode 1, opens the device lock (where fingerprint unlock is on) and
    // authenticates; otherwise only the finger-on is heard.
    void injectMatchingFinger();
    // Hands the event to every observer as if the sensor had reported it, whatever asked for
    // detection.
    void _updateHandlersForEvent(unsigned event);
    // The screen's state, as the lock screen tells it.
    void noteScreenWillTurnOn() { screenOn_ = true; }
    void noteScreenWillTurnOff() { screenOn_ = false; }
    void noteScreenDidTurnOff() { screenOn_ = false; }
    bool isScreenOn() const { return screenOn_; }
    // The fingers enrolled on the sensor; the simulated device's owner enrols and removes them.
    bool hasEnrolledIdentities() const { return enrolledIdentities_ > 0; }
    void enrollIdentity() { ++enrolledIdentities_; }
    void removeAllIdentities() { enrolledIdentities_ = 0; }

private:
    FNWeakCollection<HTUIBiometricEventMonitorDelegate> observers_;
    std::set<std::string> fingerDetectRequesters_;
    std::set<std::string> matchingDisabledRequesters_;
    std::set<std::string> matchingCancelationDisabledRequesters_;
    unsigned enrolledIdentities_ = 0;
    int matchMode_ = 0;
    bool screenOn_ = true;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTUIBiometricEventMonitor", [this](FNHoldReport& report) {
            report.addEach("fingerprint matching disabled", matchingDisabledRequesters_);
            report.addEach("fingerprint matching cancelation disabled", matchingCancelationDisabledRequesters_);
        });
};
