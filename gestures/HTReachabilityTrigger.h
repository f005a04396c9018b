#pragma once

#include "foundation/FNObject.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"

#include <cstdint>
#include <memory>

class HTReachabilityTrigger;

class HTReachabilityTriggerDelegate {
public:
    virtual ~HTReachabilityTriggerDelegate() = default;
    virtual void triggerDidTriggerReachability(const std::shared_ptr<HTReachabilityTrigger>& trigger) = 0;
};

// Counts light touches on the home button's fingerprint sensor (finger lifts, without a press)
// and tells its delegate when enough came close enough together: a lift within the finger-off
// debounce of the previous one counts once, a home press resets the count and holds touches back
// for its own debounce, and a count not completed within the tap-to-tap interval expires.
// Main thread.
class HTReachabilityTrigger : public FNObject, public HTUIBiometricEventMonitorDelegate {
public:
    explicit HTReachabilityTrigger(std::weak_ptr<HTReachabilityTriggerDelegate> delegate);
    // Observes the sensor and switches on.
    static std::shared_ptr<HTReachabilityTrigger> initWithDelegate(const std::shared_ptr<HTReachabilityTriggerDelegate>& delegate);
    ~HTReachabilityTrigger() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void handleHomeButtonPress();
    std::uint32_t numberOfTaps() const { return numberOfTaps_; }
    void setNumberOfTaps(std::uint32_t taps) { numberOfTaps_ = taps; }
    std::shared_ptr<HTReachabilityTriggerDelegate> delegate() const { return delegate_.lock(); }

    // HTUIBiometricEventMonitorDelegate
    void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>& monitor,
                                                   unsigned event) override;

private:
    void _setExpirationTimer();
    void _debounce();

    bool enabled_ = false;
    bool debounced_ = true;
    bool debouncedHome_ = true;
    std::uint32_t numberOfTaps_ = 2;
    std::uint32_t currentNumberOfTaps_ = 0;
    std::int32_t expirationGenCount_ = 0;
    std::int32_t debounceGenCount_ = 0;
    std::weak_ptr<HTReachabilityTriggerDelegate> delegate_;
};
