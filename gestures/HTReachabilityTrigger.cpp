/*
 * Counts finger-off events from the biometric monitor and tells its delegate when enough have come
 * in a row. A counted tap starts a debounce, during which further ones are ignored, and, if more
 * are needed, an expiry that puts the count back to zero. Both timers carry a generation number
 * and act only if it is still the current one.
 */
#include "gestures/HTReachabilityTrigger.h"

#include "aggregation/AGClient.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"

namespace {

std::shared_ptr<HTReachabilitySettings> tapTriggerSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
}

} // namespace

// The number of taps is fixed here for the life of the trigger, while the intervals are read anew
// each time a timer starts.
HTReachabilityTrigger::HTReachabilityTrigger(std::weak_ptr<HTReachabilityTriggerDelegate> delegate)
    : numberOfTaps_(static_cast<std::uint32_t>(tapTriggerSettings()->numberOfTapsForTapTrigger())), delegate_(std::move(delegate))
{
}

std::shared_ptr<HTReachabilityTrigger> HTReachabilityTrigger::initWithDelegate(
    const std::shared_ptr<HTReachabilityTriggerDelegate>& delegate)
{
    auto trigger = std::make_shared<HTReachabilityTrigger>(delegate);
    HTUIBiometricEventMonitor::sharedInstance()->addObserver(trigger);
    trigger->setEnabled(true);
    return trigger;
}

HTReachabilityTrigger::~HTReachabilityTrigger()
{
    if (auto monitor = HTUIBiometricEventMonitor::sharedInstance()) {
        monitor->removeObserver(this);
        if (enabled_)
            monitor->setFingerDetectEnabledRequester(false, "HTReachabilityFingerDetectRequester");
    }
}

void HTReachabilityTrigger::setEnabled(bool enabled)
{
    // Repeated calls stop here, so the monitor gets a request only when the state changes.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    HTUIBiometricEventMonitor::sharedInstance()->setFingerDetectEnabledRequester(enabled, "HTReachabilityFingerDetectRequester");
}

void HTReachabilityTrigger::biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>&,
                                                                      unsigned event)
{
    if (event != HTUIBiometricEventFingerOff || !enabled_)
        return;
    FNLogDebug("HTReachabilityTapTrigger: FINGER OFF Debounced: %@ Home Debounced: %@", FNYesNo(debounced_), FNYesNo(debouncedHome_));
    // A finger-off too soon after the last counted one is dropped; it neither counts nor lengthens
    // the wait.
    if (!debounced_) {
        if (currentNumberOfTaps_ != 0)
            AGClientAddValueForScalarKey("com.varnel.hearth.reachability.tapsTooQuick", 1);
        return;
    }
    if (!debouncedHome_)
        return;
    ++currentNumberOfTaps_;
    // With two taps required, the first makes 1 and starts the expiry; a second in time makes 2
    // and triggers. After an expiry the next tap is a first one again.
    if (currentNumberOfTaps_ < numberOfTaps_) {
        _setExpirationTimer();
    } else {
        FNLogDebug("HTReachabilityTapTrigger: TRIGGERED");
        // Cancels the expiry of the previous tap, which would otherwise log a single tap after a
        // successful trigger.
        ++expirationGenCount_;
        if (auto delegate = delegate_.lock())
            delegate->triggerDidTriggerReachability(std::static_pointer_cast<HTReachabilityTrigger>(shared_from_this()));
        currentNumberOfTaps_ = 0;
    }
    _debounce();
}

void HTReachabilityTrigger::handleHomeButtonPress()
{
    FNLogDebug("HTReachabilityTapTrigger: RESET FROM HOME");
    currentNumberOfTaps_ = 0;
    ++expirationGenCount_;
    // Lifting the finger after a press is a finger-off too; this keeps it from counting as a tap.
    debouncedHome_ = false;
    std::weak_ptr<HTReachabilityTrigger> weakSelf = std::static_pointer_cast<HTReachabilityTrigger>(shared_from_this());
    FNQueue::main()->asyncAfter(tapTriggerSettings()->debounceHomeButtonPress(), [weakSelf] {
        if (auto self = weakSelf.lock())
            self->debouncedHome_ = true;
    });
}

void HTReachabilityTrigger::_setExpirationTimer()
{
    // Each counted tap outdates the previous expiry, so the interval runs from the latest tap.
    const std::int32_t generation = ++expirationGenCount_;
    std::weak_ptr<HTReachabilityTrigger> weakSelf = std::static_pointer_cast<HTReachabilityTrigger>(shared_from_this());
    FNQueue::main()->asyncAfter(tapTriggerSettings()->tapToTapMaxInterval(), [weakSelf, generation] {
        auto self = weakSelf.lock();
        if (!self || self->expirationGenCount_ != generation)
            return;
        FNLogDebug("HTReachabilityTapTrigger: RESET FROM EXPIRE");
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.singleTaps", 1);
        self->currentNumberOfTaps_ = 0;
    });
}

void HTReachabilityTrigger::_debounce()
{
    // Only the newest debounce may set debounced_ again; an older timer finds another number and
    // does nothing.
    const std::int32_t generation = ++debounceGenCount_;
    debounced_ = false;
    std::weak_ptr<HTReachabilityTrigger> weakSelf = std::static_pointer_cast<HTReachabilityTrigger>(shared_from_this());
    FNQueue::main()->asyncAfter(tapTriggerSettings()->debounceFingerOff(), [weakSelf, generation] {
        auto self = weakSelf.lock();
        if (self && self->debounceGenCount_ == generation)
            self->debounced_ = true;
    });
}
