/*
 * Connects the clock's scheduled notifications to the countdown view. Lists arrive by an initial
 * request and by change notifications, and both paths hop to the main queue and end in the same
 * handler, which picks the countdown and sets the end date. A repeating timer then refreshes the
 * label until the end passes, the countdown disappears or the owner disables it. Starting always
 * goes through stopping, so at most one update timer is held.
 */
#include "lockscreen/HTLockScreenTimerViewController.h"

#include "device/HTClockNotificationManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTLockScreenTimerView.h"
#include "timekeeper/TKCountdownManager.h"

std::shared_ptr<HTLockScreenTimerViewController> HTLockScreenTimerViewController::make()
{
    auto controller = std::make_shared<HTLockScreenTimerViewController>();
    // Weak here and in the other callbacks, so that neither the observation nor a pending answer
    // keeps the controller alive; an answer that comes too late is dropped.
    std::weak_ptr<HTLockScreenTimerViewController> weak = controller;
    // The clock may answer from another thread: its lists come to the main queue first.
    controller->clockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTClockScheduledNotificationsDidChangeNotification, nullptr, nullptr, [weak](const auto& notification) {
            // The list is built before the hop to the main queue. Items of another type are
            // skipped, and a missing array gives an empty list, which is handled as no countdown.
            UESLocalNotifications list;
            if (const FNValue::Array* items = notification->userInfo()[HTClockLocalNotificationKey].asArray())
                for (const auto& item : *items)
                    if (auto scheduled = item.asObjectOf<UESLocalNotification>())
                        list.push_back(scheduled);
            FNQueue::main()->async([weak, list] {
                if (auto self = weak.lock())
                    self->_scheduledLocalNotificationsDidChange(list);
            });
        });
    // Called here and not from a constructor because it uses shared_from_this(), which needs a
    // shared owner to exist already.
    controller->_fetchScheduledNotifications();
    return controller;
}

// Invalidates the timer directly and not through _stopTimer, so the delegate is not called with a
// controller that is being destroyed.
HTLockScreenTimerViewController::~HTLockScreenTimerViewController()
{
    clockObservation_.reset();
    if (updateTimer_)
        updateTimer_->invalidate();
}

void HTLockScreenTimerViewController::_fetchScheduledNotifications()
{
    std::weak_ptr<HTLockScreenTimerViewController> weak =
        std::static_pointer_cast<HTLockScreenTimerViewController>(shared_from_this());
    HTClockNotificationManager::sharedInstance()->scheduledLocalNotificationsWithResult([weak](const UESLocalNotifications& list) {
        FNQueue::main()->async([weak, list] {
            if (auto self = weak.lock())
                self->_scheduledLocalNotificationsDidChange(list);
        });
    });
}

void HTLockScreenTimerViewController::loadView() { setView(HTLockScreenTimerView::withFrame(FNRect::make(0, 0, 0, 0))); }

// The cast is unchecked and relies on loadView having set a view of this type.
std::shared_ptr<HTLockScreenTimerView> HTLockScreenTimerViewController::timerView()
{
    return std::static_pointer_cast<HTLockScreenTimerView>(view());
}

void HTLockScreenTimerViewController::setEnabled(bool enabled)
{
    // Setting the same value again neither restarts the tick nor tells the delegate anything.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        _startTimer();
    else
        _stopTimer();
}

bool HTLockScreenTimerViewController::isTimerActive() const { return updateTimer_ && updateTimer_->isValid(); }

void HTLockScreenTimerViewController::setTimerHidden(bool hidden) { timerView()->setTimerHidden(hidden); }

void HTLockScreenTimerViewController::setEndDate(const std::optional<FNDate>& date)
{
    if (date == endDate_)
        return;
    endDate_ = date;
    if (date)
        timerView()->setEndDate(*date);
}

void HTLockScreenTimerViewController::setContentAlpha(double alpha) { timerView()->setAlpha(alpha); }

void HTLockScreenTimerViewController::_scheduledLocalNotificationsDidChange(const UESLocalNotifications& notifications)
{
    std::shared_ptr<UESLocalNotification> countdown;
    // The first countdown in the list wins. If there is none the pointer stays null, which clears
    // the end date and stops the tick.
    for (const auto& notification : notifications)
        if (TKCountdownManager::isTimerNotification(notification)) {
            countdown = notification;
            break;
        }
    _scheduledTimerDidChange(countdown);
}

void HTLockScreenTimerViewController::_scheduledTimerDidChange(const std::shared_ptr<UESLocalNotification>& notification)
{
    // The date goes in before the start, because _startTimer refuses to run without an end that
    // lies ahead.
    setEndDate(notification ? notification->fireDate() : std::optional<FNDate>{});
    if (notification)
        _startTimer();
    else
        _stopTimer();
}

bool HTLockScreenTimerViewController::endDateIsValid() const
{
    return endDate_ && endDate_->timeIntervalSinceDate(FNDate::now()) > 0;
}

// Stops first, so the delegate hears of a stop before every start, and hears only the stop when
// the controller is disabled or the end has passed.
void HTLockScreenTimerViewController::_startTimer()
{
    _stopTimer();
    if (!enabled_ || !endDateIsValid())
        return;
    std::weak_ptr<HTLockScreenTimerViewController> weak =
        std::static_pointer_cast<HTLockScreenTimerViewController>(shared_from_this());
    updateTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(1.0, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_updateTimerFired();
    });
    // The common modes let the label go on ticking while the run loop is tracking a scroll.
    FNRunLoop::current()->addTimerForMode(updateTimer_, kFNRunLoopCommonModes);
    // Drawn at once, as the first tick is a full second away.
    _updateTimerLabelView();
    // Starting makes the view visible again: setTimerHidden and setContentAlpha write this same
    // alpha, so a value set earlier is replaced.
    timerView()->setAlpha(1);
    if (auto delegate = delegate_.lock())
        delegate->timerControllerDidStartTimer(*this);
}

// Refreshes the label before checking the end. With 0.4 seconds left a tick still counts as valid;
// the next one, about 0.6 seconds past the end, writes the text a last time, clears the date and
// stops.
void HTLockScreenTimerViewController::_updateTimerFired()
{
    _updateTimerLabelView();
    if (!endDateIsValid()) {
        setEndDate(std::nullopt);
        _stopTimer();
    }
}

void HTLockScreenTimerViewController::_updateTimerLabelView()
{
    auto view = timerView();
    view->updateTimerLabel();
    // The view's fitting size includes the label's width, so it is fitted after the new text is
    // in.
    view->sizeToFit();
}

void HTLockScreenTimerViewController::_stopTimer()
{
    // The timer is dropped before the delegate is called, so isTimerActive() is already false if
    // the delegate asks. The delegate is told even when no timer was running.
    if (updateTimer_) {
        updateTimer_->invalidate();
        updateTimer_.reset();
    }
    if (auto delegate = delegate_.lock())
        delegate->timerControllerDidStopTimer(*this);
}
