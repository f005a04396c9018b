#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

class HTPaycardPrearmTrigger;

// Posted (no object) the moment a double press of the home button pre-arms the payment interface.
inline constexpr const char* HTBiometricEventTimestampNotificationPrearmMatch =
    "HTBiometricEventTimestampNotificationPrearmMatch";

class HTPaycardPrearmTriggerDelegate {
public:
    virtual ~HTPaycardPrearmTriggerDelegate() = default;
    virtual void triggerDidFire(HTPaycardPrearmTrigger& trigger) = 0;
    virtual void triggerDidTimeoutForFingerOn(HTPaycardPrearmTrigger& trigger) = 0;
    virtual void triggerDidTimeoutForDoubleTap(HTPaycardPrearmTrigger& trigger) = 0;
};

// Watches for the double press of the home button that brings up the payment interface on a
// locked device, while the fingerprint sensor is not matching: two presses (released in between)
// within the press time-out fire; a finger on the sensor, or a first press, runs a time-out the
// delegate hears of. The time-outs grow with the accessibility home-click speed. The delegate is
// told on a later turn of the main queue. Main thread.
class HTPaycardPrearmTrigger : public FNObject {
public:
    HTPaycardPrearmTrigger(const std::shared_ptr<HTPaycardPrearmTriggerDelegate>& delegate, double fingerDownTimeout,
                           double menuPressTimeout);
    ~HTPaycardPrearmTrigger() override;

    void fingerOn();
    void menuButtonDown();
    void menuButtonUp() { homePressCountWhenHomeUp_ = homePressTotalCount_; }
    bool isTrackingUserInput() const { return fingerOnTimerActive_ || doubleTapTimerActive_; }

    double fingerDownTimeout() const { return fingerDownTimeout_; }
    double menuPressTimeout() const { return menuPressTimeout_; }
    static double _accessibilityModifyTimeoutForHomeClickSpeed(double timeout);
    // For accessibility code in the process: the user's home-click speed changed, or the finger-on
    // time-out is no longer wanted.
    void accessibilityHomeClickTimeoutsChanged();
    void accessibilityCancelFingerOnTimer() { fingerOnTimerActive_ = false; }

private:
    void _reset();
    // Queued, so no callback runs inside the press or touch that caused it.
    void tellDelegate(void (HTPaycardPrearmTriggerDelegate::*callback)(HTPaycardPrearmTrigger&));
    std::weak_ptr<HTPaycardPrearmTrigger> weakSelf();

    const double baseFingerDownTimeout_;
    const double baseMenuPressTimeout_;
    double fingerDownTimeout_;
    double menuPressTimeout_;
    std::uint32_t homePressCount_ = 0;
    std::uint32_t homePressTotalCount_ = 0;
    std::uint32_t homePressTotalCountWhenFired_ = 0;
    std::uint32_t homePressCountWhenHomeUp_ = 0;
    bool fingerOnTimerActive_ = false;
    bool doubleTapTimerActive_ = false;
    std::weak_ptr<HTPaycardPrearmTriggerDelegate> delegate_;
};
