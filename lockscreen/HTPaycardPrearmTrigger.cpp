#include "lockscreen/HTPaycardPrearmTrigger.h"

#include "accessibility/ACSettings.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"

namespace {

// The home-click speed the time-outs are made for.
constexpr float kPrearmStandardHomeClickSpeed = 0.3f;
constexpr float kPrearmHomeClickSpeedTolerance = 0.001f;

bool prearmSensorIsMatching()
{
    return HTUIBiometricEventMonitor::sharedInstance()->matchMode() != 0;
}

} // namespace

HTPaycardPrearmTrigger::HTPaycardPrearmTrigger(const std::shared_ptr<HTPaycardPrearmTriggerDelegate>& delegate,
                                               double fingerDownTimeout, double menuPressTimeout)
    : baseFingerDownTimeout_(fingerDownTimeout), baseMenuPressTimeout_(menuPressTimeout),
      fingerDownTimeout_(_accessibilityModifyTimeoutForHomeClickSpeed(fingerDownTimeout)),
      menuPressTimeout_(_accessibilityModifyTimeoutForHomeClickSpeed(menuPressTimeout)), delegate_(delegate)
{
}

HTPaycardPrearmTrigger::~HTPaycardPrearmTrigger()
{
    _reset();
}

std::weak_ptr<HTPaycardPrearmTrigger> HTPaycardPrearmTrigger::weakSelf()
{
    return std::static_pointer_cast<HTPaycardPrearmTrigger>(shared_from_this());
}

double HTPaycardPrearmTrigger::_accessibilityModifyTimeoutForHomeClickSpeed(double timeout)
{
    if (!_ACSHomeClickEnabled())
        return timeout;
    const float extra = _ACSHomeClickSpeed() - kPrearmStandardHomeClickSpeed;
    return extra > kPrearmHomeClickSpeedTolerance ? timeout + extra : timeout;
}

void HTPaycardPrearmTrigger::accessibilityHomeClickTimeoutsChanged()
{
    fingerDownTimeout_ = _accessibilityModifyTimeoutForHomeClickSpeed(baseFingerDownTimeout_);
    menuPressTimeout_ = _accessibilityModifyTimeoutForHomeClickSpeed(baseMenuPressTimeout_);
}

void HTPaycardPrearmTrigger::_reset()
{
    fingerOnTimerActive_ = false;
    doubleTapTimerActive_ = false;
    homePressCount_ = 0;
}

void HTPaycardPrearmTrigger::tellDelegate(void (HTPaycardPrearmTriggerDelegate::*callback)(HTPaycardPrearmTrigger&))
{
    FNQueue::main()->async([weak = weakSelf(), callback] {
        auto self = weak.lock();
        auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate)
            ((*delegate).*callback)(*self);
    });
}

void HTPaycardPrearmTrigger::fingerOn()
{
    if (isTrackingUserInput() || prearmSensorIsMatching())
        return;
    FNLogInfo("HTPaycardPrearmTrigger: fingerOn");
    fingerOnTimerActive_ = true;
    // Timers are never cancelled: one no longer wanted finds its flag off.
    FNQueue::main()->asyncAfter(fingerDownTimeout_, [weak = weakSelf()] {
        auto self = weak.lock();
        if (!self || !self->fingerOnTimerActive_)
            return;
        FNLogInfo("HTPaycardPrearmTrigger: _fingerOnTimerExpired");
        self->tellDelegate(&HTPaycardPrearmTriggerDelegate::triggerDidTimeoutForFingerOn);
        self->_reset();
    });
}

void HTPaycardPrearmTrigger::menuButtonDown()
{
    FNLogInfo("HTPaycardPrearmTrigger: _homePressTotalCount: %lu, _homePressCountWhenHomeUp: %lu",
              static_cast<unsigned long>(homePressTotalCount_), static_cast<unsigned long>(homePressCountWhenHomeUp_));
    // A second down with no up between is the same press.
    if (homePressTotalCount_ != homePressCountWhenHomeUp_) {
        homePressCountWhenHomeUp_ = homePressTotalCount_;
        return;
    }
    if (prearmSensorIsMatching())
        return;
    FNLogInfo("HTPaycardPrearmTrigger: menuButtonDown entered");
    ++homePressCount_;
    ++homePressTotalCount_;
    if (homePressCount_ == 2) {
        homePressTotalCountWhenFired_ = homePressTotalCount_;
        _reset();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventTimestampNotificationPrearmMatch);
        FNLogInfo("HTPaycardPrearmTrigger: triggerDidFire");
        tellDelegate(&HTPaycardPrearmTriggerDelegate::triggerDidFire);
        return;
    }
    fingerOnTimerActive_ = false;
    if (doubleTapTimerActive_)
        return;
    doubleTapTimerActive_ = true;
    FNQueue::main()->asyncAfter(menuPressTimeout_, [weak = weakSelf(), pressCount = homePressTotalCount_] {
        auto self = weak.lock();
        if (!self || !self->doubleTapTimerActive_ || self->homePressTotalCountWhenFired_ >= pressCount)
            return;
        FNLogInfo("HTPaycardPrearmTrigger: doubleTapTimerExpired");
        self->tellDelegate(&HTPaycardPrearmTriggerDelegate::triggerDidTimeoutForDoubleTap);
        self->_reset();
    });
}
