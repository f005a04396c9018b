/*
 * Keeps the lock screen's date view showing the right time in the right format. Minute ticks and
 * text size changes lead to _updateView(), format changes to _updateFormat(), which ends there
 * too, and a lit screen sets the date directly. An override date freezes the display and
 * disablesUpdates_ suspends the ticks; the timer token records whether ticks are subscribed, and
 * start and stop both check it, so they can be called in any state.
 */
#include "lockscreen/HTLockScreenDateViewController.h"

#include "device/HTBacklightController.h"
#include "device/HTDateTimeController.h"
#include "device/HTPreciseClockTimer.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWDateTimeCache.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "toolkit/PWAccessibility.h"

HTLockScreenDateViewController::HTLockScreenDateViewController()
{
    auto center = FNNotificationCenter::defaultCenter();
    // Each observation is guarded, so no block outlives the controller.
    auto observe = [this, &center](const char* name, void (HTLockScreenDateViewController::*handler)()) {
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this, handler](const auto&) { (this->*handler)(); }));
    };
    // The formats follow the locale and the time zone, as the date-time cache tells; the view is
    // drawn anew at another text size.
    GWDateTimeCache::sharedInstance();
    observe(GWDateTimeCacheChangedNotification, &HTLockScreenDateViewController::_updateFormat);
    observe(HTBacklightLevelChangedNotification, &HTLockScreenDateViewController::_backlightChanged);
    observe(PWContentSizeCategoryDidChangeNotification, &HTLockScreenDateViewController::_updateView);
    observe(PWAccessibilityLargeTextChangedNotification, &HTLockScreenDateViewController::_updateView);
}

HTLockScreenDateViewController::~HTLockScreenDateViewController()
{
    // Dropped first, so that no notification reaches a half-destroyed controller. The date-time
    // controller is looked up only if it exists, to avoid creating it just to leave it.
    observations_.clear();
    if (auto dates = HTDateTimeController::sharedInstanceIfExists())
        dates->removeObserver(this);
    _stopUpdateTimer();
}

// Goes through view(), so unlike dateViewIfExists() it can cause the view to be loaded.
std::shared_ptr<HTFLockScreenDateView> HTLockScreenDateViewController::dateView()
{
    return std::static_pointer_cast<HTFLockScreenDateView>(view());
}

std::shared_ptr<HTFLockScreenDateView> HTLockScreenDateViewController::dateViewIfExists() const
{
    return std::static_pointer_cast<HTFLockScreenDateView>(viewIfLoaded());
}

void HTLockScreenDateViewController::loadView()
{
    auto dates = HTDateTimeController::sharedInstance();
    // Registered here and not in the constructor, where shared_from_this() isn't usable yet.
    dates->addObserver(std::static_pointer_cast<HTLockScreenDateViewController>(shared_from_this()));
    auto view = HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0));
    view->setUserInteractionEnabled(false);
    view->setLegibilitySettings(legibilitySettings_);
    setView(view);
    // A frozen date needs no ticks. If the override is lifted later,
    // controllerDidChangeOverrideDateFromDate() starts them.
    if (const auto frozen = dates->overrideDate()) {
        view->setDate(*frozen);
        return;
    }
    view->setDate(HTPreciseClockTimer::now());
    if (!disablesUpdates_)
        _startUpdateTimer();
}

bool HTLockScreenDateViewController::isDateHidden() const
{
    auto view = dateViewIfExists();
    return view && view->isDateHidden();
}

void HTLockScreenDateViewController::setDateHidden(bool hidden) { dateView()->setDateHidden(hidden); }

void HTLockScreenDateViewController::setContentAlphaWithDateVisible(double alpha, bool dateVisible)
{
    // Without a loaded view the values are dropped, not stored for later; the same goes for the
    // custom subtitle below.
    if (auto view = dateViewIfExists())
        view->setContentAlphaWithDateVisible(alpha, dateVisible);
}

void HTLockScreenDateViewController::setCustomSubtitleTextWithColor(const std::optional<std::string>& text,
                                                                    const std::shared_ptr<PWColor>& color)
{
    if (auto view = dateViewIfExists())
        view->setCustomSubtitleTextWithColor(text, color);
}

void HTLockScreenDateViewController::setView(const std::shared_ptr<PWView>& view)
{
    PWViewController::setView(view);
    // Ticks have nothing to draw on once the view is gone.
    if (!view)
        _stopUpdateTimer();
}

void HTLockScreenDateViewController::willMoveToParentViewController(const std::shared_ptr<PWViewController>& parent)
{
    // Leaving the parent discards the view, which through setView() also stops the timer.
    if (!parent)
        setView(nullptr);
}

void HTLockScreenDateViewController::setDisablesUpdates(bool disables)
{
    if (disables == disablesUpdates_)
        return;
    // The flag must change before _updateFormat() is called, since that method returns at once
    // while updates are disabled.
    disablesUpdates_ = disables;
    if (disables) {
        _stopUpdateTimer();
        return;
    }
    // Catches up on format and time changes missed in the meantime.
    _updateFormat();
    if (!HTDateTimeController::sharedInstance()->overrideDate())
        _startUpdateTimer();
}

void HTLockScreenDateViewController::controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                                             const std::optional<FNDate>&)
{
    // The timer is settled before the redraw: a new override stops the ticks, and _updateFormat()
    // then shows the frozen date; a lifted one starts them and shows the present time.
    if (controller.overrideDate())
        _stopUpdateTimer();
    else if (!disablesUpdates_)
        _startUpdateTimer();
    if (!disablesUpdates_)
        _updateFormat();
}

void HTLockScreenDateViewController::_startUpdateTimer()
{
    // One subscription at a time: a second would overwrite the token of the first, which could
    // then no longer be stopped.
    if (timerToken_)
        return;
    // The timer service is shared and keeps the handler, so the controller is held weakly and a
    // tick after its death does nothing.
    std::weak_ptr<FNObject> weak = weak_from_this();
    timerToken_ = HTPreciseClockTimer::sharedInstance()->startMinuteUpdatesWithHandler([weak](FNDate) {
        if (auto self = std::static_pointer_cast<HTLockScreenDateViewController>(weak.lock()))
            self->_updateView();
    });
}

void HTLockScreenDateViewController::_stopUpdateTimer()
{
    if (!timerToken_)
        return;
    HTPreciseClockTimer::sharedInstance()->stopMinuteUpdatesForToken(*timerToken_);
    // Cleared so that a later start subscribes anew and a second stop does nothing.
    timerToken_.reset();
}

void HTLockScreenDateViewController::_updateView()
{
    // A tick or notification that still arrives while updates are disabled ends the subscription
    // instead of drawing.
    if (disablesUpdates_) {
        _stopUpdateTimer();
        return;
    }
    auto view = dateViewIfExists();
    if (const auto frozen = HTDateTimeController::sharedInstance()->overrideDate()) {
        if (view)
            view->setDate(*frozen);
        return;
    }
    if (view)
        view->setDate(HTPreciseClockTimer::now());
    _startUpdateTimer();
}

void HTLockScreenDateViewController::_updateFormat()
{
    if (disablesUpdates_)
        return;
    // The format is renewed before the date is set again, so the new date is drawn in the new
    // format.
    if (auto view = dateViewIfExists())
        view->updateFormat();
    _updateView();
}

void HTLockScreenDateViewController::_backlightChanged()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // Only a lit screen matters: the date is set as soon as it comes on, without waiting for the
    // next minute tick.
    if (!backlight || !backlight->screenIsOn())
        return;
    if (auto view = dateViewIfExists())
        view->setDate(HTDateTimeController::sharedInstance()->currentDate());
}
