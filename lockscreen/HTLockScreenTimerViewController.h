#pragma once

#include "foundation/FNDate.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <optional>

class FNNotificationObservation;
class FNTimer;
class HTLockScreenTimerView;
class HTLockScreenTimerViewController;

// Told when the countdown starts and stops ticking on the lock screen.
class HTLockScreenTimerViewControllerDelegate {
public:
    virtual ~HTLockScreenTimerViewControllerDelegate() = default;
    virtual void timerControllerDidStartTimer(HTLockScreenTimerViewController& controller) = 0;
    virtual void timerControllerDidStopTimer(HTLockScreenTimerViewController& controller) = 0;
};

// Shows the time left on the clock's running countdown: finds the countdown among the clock's
// scheduled notifications (and follows their changes) and ticks once a second while its owner
// enables it and the end lies ahead. Main thread.
class HTLockScreenTimerViewController : public PWViewController {
public:
    // Observes the clock's schedule and asks for it once.
    static std::shared_ptr<HTLockScreenTimerViewController> make();
    ~HTLockScreenTimerViewController() override;

    std::shared_ptr<HTLockScreenTimerViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenTimerViewControllerDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<HTLockScreenTimerView> timerView();
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isTimerActive() const;
    void setTimerHidden(bool hidden);
    const std::optional<FNDate>& endDate() const { return endDate_; }
    void setEndDate(const std::optional<FNDate>& date);
    void setContentAlpha(double alpha);

    // PWViewController
    void loadView() override;

private:
    // Asks for the clock's schedule; the answer comes on the main queue.
    void _fetchScheduledNotifications();
    void _scheduledLocalNotificationsDidChange(const UESLocalNotifications& notifications);
    void _scheduledTimerDidChange(const std::shared_ptr<UESLocalNotification>& notification);
    void _startTimer();
    void _stopTimer();
    void _updateTimerFired();
    void _updateTimerLabelView();
    bool endDateIsValid() const;

    std::shared_ptr<FNNotificationObservation> clockObservation_;
    std::shared_ptr<FNTimer> updateTimer_;
    std::optional<FNDate> endDate_;
    bool enabled_ = false;
    std::weak_ptr<HTLockScreenTimerViewControllerDelegate> delegate_;
};
