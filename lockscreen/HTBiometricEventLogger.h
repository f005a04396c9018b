#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class FNNotificationObservation;

// Time-stamps the steps of a fingerprint unlock (screen on, finger on, try again, keybag unlock,
// unlock animation, payment pre-arm match) for measurement: trace points and log lines when the
// fingerprint defaults ask for them, and the count of fingerprint unlocks for analytics. It
// observes the notifications the lock screen posts at each step and changes nothing. Main thread.
class HTBiometricEventLogger : public FNObject {
public:
    static std::shared_ptr<HTBiometricEventLogger> sharedInstance();
    HTBiometricEventLogger();
    ~HTBiometricEventLogger() override;

    // Records one event: 0 screen will turn on, 1 finger on, 2 try again, 3 keybag unlock,
    // 4 unlock animation start, 5 pre-arm match.
    void timestampEvent(unsigned index);

    std::uint64_t fingerOnTime() const { return fingerOnTime_; }
    void setFingerOnTime(std::uint64_t time) { fingerOnTime_ = time; }
    std::uint64_t keybagUnlockTime() const { return keybagUnlockTime_; }
    void setKeybagUnlockTime(std::uint64_t time) { keybagUnlockTime_ = time; }
    bool fingerOnWithScreenOn() const { return fingerOnWithScreenOn_; }
    void setFingerOnWithScreenOn(bool flag) { fingerOnWithScreenOn_ = flag; }

private:
    void _screenTurnedOn();
    void _fingerOn(bool screenOn);
    void _tryAgain();
    void _keybagBioUnlock();
    void _unlockAnimationWillStart();
    void _prearmMatch();
    void _clearEverything();

    std::uint64_t fingerOnTime_ = 0;
    bool fingerOnWithScreenOn_ = false;
    std::uint64_t keybagUnlockTime_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    const bool signposts_;
    const bool timestamps_;
};
