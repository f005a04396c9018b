#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"

#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTSlideToUnlockTriangleView.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTouch.h"

#include <cmath>
#include <numbers>

namespace {

// Limits that differ (nothing sets them so) meet halfway.
double slideFailureEffectiveAngle(double minimum, double maximum)
{
    return std::fabs(maximum - minimum) <= 0.001 ? maximum : (minimum + maximum) / 2;
}

} // namespace

HTSlideToUnlockFailureRecognizer::HTSlideToUnlockFailureRecognizer()
{
    settings_ = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->slideToUnlockFailureRecognizerSettings();
    settingsObserver_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    if (settings_) {
        settings_->addKeyObserver(settingsObserver_);
        _loadFromSettings(*settings_);
    }
    // The keypad under the lock page keeps its touches when a slide strays.
    setCancelsTouchesInView(false);
    reset();
}

HTSlideToUnlockFailureRecognizer::~HTSlideToUnlockFailureRecognizer()
{
    _setDebugViewsVisible(false);
    settingsObserver_->detach();
    if (settings_)
        settings_->removeKeyObserver(settingsObserver_);
}

std::shared_ptr<PWView> HTSlideToUnlockFailureRecognizer::relativeView() const
{
    auto relative = relativeView_.lock();
    return relative ? relative : view();
}

void HTSlideToUnlockFailureRecognizer::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    if (settings_)
        _loadFromSettings(*settings_);
}

void HTSlideToUnlockFailureRecognizer::_loadFromSettings(const HTSlideToUnlockFailureRecognizerSettings& settings)
{
    setEnabled(settings.enabled());
    viewDebugArea_ = settings.viewDebugArea();
    maxAllowableVerticalOffset_ = settings.maxAllowableVerticalOffset();
    maxAllowedTopAngle_ = minAllowedTopAngle_ = settings.topAngle();
    maxAllowedBottomAngle_ = minAllowedBottomAngle_ = settings.bottomAngle();
}

bool HTSlideToUnlockFailureRecognizer::canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& other) const
{
    if (!other)
        return false;
    const PWGestureRecognizer* recognizer = other.get();
    if (dynamic_cast<const HTLockScreenHintTapGestureRecognizer*>(recognizer) ||
        dynamic_cast<const HTLockScreenHintLongPressGestureRecognizer*>(recognizer) ||
        dynamic_cast<const HTLockScreenHintPanGestureRecognizer*>(recognizer))
        return true;
    return std::dynamic_pointer_cast<HTLockScreenNotificationScrollView>(other->view()) != nullptr;
}

void HTSlideToUnlockFailureRecognizer::reset()
{
    PWGestureRecognizer::reset();
    tracking_ = false;
    startingLocation_ = FNPoint();
    effectiveTopAngle_ = 0;
    effectiveBottomAngle_ = 0;
    _setDebugViewsVisible(false);
}

void HTSlideToUnlockFailureRecognizer::_setDebugViewsVisible(bool visible)
{
    for (const std::shared_ptr<PWView>& debug :
         {debugHorizontalView_, std::static_pointer_cast<PWView>(debugInclineUpView_), std::static_pointer_cast<PWView>(debugInclineDownView_)})
        if (debug)
            debug->removeFromSuperview();
    debugHorizontalView_ = nullptr;
    debugInclineUpView_ = nullptr;
    debugInclineDownView_ = nullptr;
    auto relative = visible ? relativeView() : nullptr;
    if (!relative)
        return;
    const double offset = static_cast<double>(maxAllowableVerticalOffset_);
    debugHorizontalView_ = std::make_shared<PWView>(
        FNRect::make(0, startingLocation_.y - offset, relative->bounds().size.width, 2 * offset));
    debugHorizontalView_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 1, 0, 1));
    debugInclineUpView_ = std::make_shared<HTSlideToUnlockTriangleView>(0, *this, startingLocation_, relative);
    debugInclineDownView_ = std::make_shared<HTSlideToUnlockTriangleView>(1, *this, startingLocation_, relative);
    for (const std::shared_ptr<PWView>& debug :
         {debugHorizontalView_, std::static_pointer_cast<PWView>(debugInclineUpView_), std::static_pointer_cast<PWView>(debugInclineDownView_)}) {
        debug->setAlpha(0.5);
        relative->addSubview(debug);
    }
}

std::size_t HTSlideToUnlockFailureRecognizer::_activeTouchCount() const
{
    std::size_t count = 0;
    for (const auto& touch : touches()) {
        const PWTouchPhase phase = touch->phase();
        count += phase == PWTouchPhase::Began || phase == PWTouchPhase::Moved || phase == PWTouchPhase::Stationary;
    }
    return count;
}

bool HTSlideToUnlockFailureRecognizer::_isOutOfBoundsVertically(FNPoint point) const
{
    return std::floor(std::fabs(point.y - startingLocation_.y)) > static_cast<double>(maxAllowableVerticalOffset_);
}

bool HTSlideToUnlockFailureRecognizer::_isOutOfBoundsForAngle(FNPoint point, double degrees) const
{
    if (!_isOutOfBoundsVertically(point))
        return false;
    const double dy = std::floor(std::fabs(point.y - startingLocation_.y));
    const double dx = std::fabs(point.x - startingLocation_.x);
    return dy - static_cast<double>(maxAllowableVerticalOffset_) > dx * std::fabs(std::tan(degrees * std::numbers::pi / 180));
}

bool HTSlideToUnlockFailureRecognizer::_isLocationOutOfBounds(FNPoint point) const
{
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const bool behind = rightToLeft ? point.x > startingLocation_.x : point.x < startingLocation_.x;
    if (behind)
        return _isOutOfBoundsVertically(point);
    return _isOutOfBoundsForAngle(point, point.y > startingLocation_.y ? effectiveBottomAngle_ : effectiveTopAngle_);
}

void HTSlideToUnlockFailureRecognizer::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    // A second finger (a key of the passcode page, reached while sliding) is no failed slide:
    // the recognizer gives way and the slide goes on.
    if (_activeTouchCount() >= 2 && !allowMultiTouch_) {
        if (state() == State::Possible)
            setState(State::Failed);
        return;
    }
    if (tracking_)
        return;
    startingLocation_ = locationInView(relativeView());
    tracking_ = true;
    effectiveTopAngle_ = slideFailureEffectiveAngle(minAllowedTopAngle_, maxAllowedTopAngle_);
    effectiveBottomAngle_ = slideFailureEffectiveAngle(minAllowedBottomAngle_, maxAllowedBottomAngle_);
    if (viewDebugArea_)
        _setDebugViewsVisible(true);
}

void HTSlideToUnlockFailureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    const bool outOfBounds = _isLocationOutOfBounds(locationInView(relativeView()));
    if (state() == State::Possible) {
        if (outOfBounds)
            setState(State::Began);
    } else if (state() == State::Began && (allowMultiTouch_ || _activeTouchCount() == 1) && !outOfBounds) {
        setState(State::Ended);
    }
}

void HTSlideToUnlockFailureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (_activeTouchCount() > 0)
        return;
    if (state() == State::Began)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void HTSlideToUnlockFailureRecognizer::touchesCancelled(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (_activeTouchCount() > 0)
        return;
    if (state() == State::Began)
        setState(State::Cancelled);
    else if (state() == State::Possible)
        setState(State::Failed);
}
