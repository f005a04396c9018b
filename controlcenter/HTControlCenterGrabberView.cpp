/*
 * Shows status texts in place of the chevron by running a small state machine on one timer. An
 * update enters through presentStatusUpdate, which files it by reason and starts it at once unless
 * an update with another reason is active. _animateNextStatus then takes one string at a time,
 * fades it in and sets the timer whose handler calls it again, until no strings are left and the
 * chevron returns. The map of waiting updates and the queue of reasons must change together, and
 * dismissal clears both along with the timer.
 */
#include "controlcenter/HTControlCenterGrabberView.h"

#include "controlcenter/HTControlCenterMetrics.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "gestures/HTChevronView.h"
#include "groundwork/GWTimer.h"
#include "toolkit/PWColor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Any ease-in-out curve, starting from what is shown.
constexpr unsigned kGrabberAnimationOptions = PWViewAnimationOptionCurveEaseInOut | PWViewAnimationOptionBeginFromCurrentState;

void grabberAnimate(double duration, double delay, const PWView::Animations& animations)
{
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(duration, delay, kGrabberAnimationOptions, animations,
                                                                nullptr);
}

} // namespace

HTControlCenterGrabberView::HTControlCenterGrabberView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    chevronView_ = HTChevronView::withColor(HTUIControlCenterControlColorForState(HTUIControlCenterControlStateNormal));
    chevronView_->setState(HTChevronView::None);
    // The list holds the members' addresses, because a list of the pointers themselves would be
    // copies and the members would stay null.
    for (auto* label : {&statusLabel_, &statusLabel2_}) {
        *label = std::make_shared<HTUIControlCenterLabel>(FNRect{});
        (*label)->setFontSize(14);
        (*label)->setHighlighted(true);
        (*label)->setAlpha(0);
    }
    HTUIControlCenterControlConfigureForState(*chevronView_, HTUIControlCenterControlStateNormal);
    // Read back after the configure call, so that it is the alpha the chevron returns to once the
    // texts are gone.
    defaultChevronAlpha_ = chevronView_->alpha();
    setClipsToBounds(true);
}

// Subviews and observer are attached here because no shared pointer owns the view while its
// constructor runs. _animateNextStatus calls shared_from_this, so the view must be owned by one.
std::shared_ptr<HTControlCenterGrabberView> HTControlCenterGrabberView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTControlCenterGrabberView>(frame);
    view->addSubview(view->statusLabel_);
    view->addSubview(view->statusLabel2_);
    view->addSubview(view->chevronView_);
    HTUIControlCenterControlAddObserver(view);
    return view;
}

HTControlCenterGrabberView::~HTControlCenterGrabberView()
{
    HTUIControlCenterControlRemoveObserver(this);
    _cancelTimer();
}

// The orientation is ignored. A non-tablet screen of exactly 568 gets 25, and only a taller one
// gets 26.
double HTControlCenterGrabberView::defaultHeightForOrientation(int)
{
    return !HTControlCenterIsTablet() && HTControlCenterMainScreenHeight() > 568 ? 26 : 25;
}

FNSize HTControlCenterGrabberView::sizeThatFits(FNSize size) const
{
    return {size.width, defaultHeightForOrientation(1)};
}

FNRect HTControlCenterGrabberView::_grabberRect() const
{
    const FNSize fitting = chevronView_->sizeThatFits({});
    const double scale = HTControlCenterMainScreenScale();
    const FNRect b = bounds();
    FNRect rect{{b.origin.x + (b.size.width - fitting.width) / 2, b.origin.y + (b.size.height - fitting.height) / 2},
                fitting};
    // Rounds to whole device pixels: at scale 2, an origin of 10.3 becomes 20.6, then 21, then
    // 10.5.
    rect.origin.x = std::round(rect.origin.x * scale) / scale;
    rect.origin.y = std::round(rect.origin.y * scale) / scale;
    // Tablets shift the centred position down by 4, while tall non-tablet screens discard it for a
    // fixed 8.5. Other screens keep the centred value.
    if (HTControlCenterIsTablet())
        rect.origin.y += 4;
    else if (HTControlCenterMainScreenHeight() > 568)
        rect.origin.y = 8.5;
    return rect;
}

void HTControlCenterGrabberView::layoutSubviews()
{
    const FNRect grabber = _grabberRect();
    chevronView_->setFrame(grabber);
    chevronView_->setCenter({grabber.origin.x + grabber.size.width / 2, grabber.origin.y + grabber.size.height / 2});
    for (const auto& label : {statusLabel_, statusLabel2_}) {
        if (label->superview().get() != this)
            continue;
        label->sizeToFit();
        label->setFrame(PWRectCenteredIntegralRect(FNRect{{}, label->bounds().size}, bounds()));
    }
}

void HTControlCenterGrabberView::presentStatusUpdate(const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    // The reason is the key for queueing and replacing, so an update without one is dropped.
    if (!update || !update->reason())
        return;
    const std::string& reason = *update->reason();
    std::shared_ptr<HTControlCenterStatusUpdate> waiting;
    if (auto found = statusByReason_.find(reason); found != statusByReason_.end())
        waiting = found->second;
    if (waiting && waiting->type() == 1 && update->type() == 1) {
        // Two quick opposite toggles of one button show nothing.
        _rescindStatusUpdate(waiting);
        return;
    }
    // A newer update replaces the waiting one and loses its place: with a and b queued, a new a
    // leaves b, a. The active update has already left the map, so it is never found as waiting.
    if (waiting)
        _rescindStatusUpdate(waiting);
    statusByReason_[reason] = update;
    statusReasonQueue_.push_back(reason);
    _evaluateStatusStateForNewStatus(update);
}

// Removes the reason from both queue and map. The caller must hold its own pointer to the update,
// since erasing the map entry may release the last other one while the reason is still being read.
void HTControlCenterGrabberView::_rescindStatusUpdate(const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    const std::string& reason = *update->reason();
    std::erase(statusReasonQueue_, reason);
    statusByReason_.erase(reason);
}

void HTControlCenterGrabberView::_evaluateStatusStateForNewStatus(const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    // Another reason is on screen, so the new update stays queued until the timer chain reaches
    // it.
    if (activeStatus_ && activeStatus_->reason() != update->reason())
        return;
    // The same reason is on screen, so the new update jumps the queue and the old one's remaining
    // strings are dropped. With b active and a, b queued, the order becomes b, a, and b's new text
    // starts without waiting out the timer.
    if (activeStatus_) {
        const std::string& reason = *update->reason();
        std::erase(statusReasonQueue_, reason);
        statusReasonQueue_.insert(statusReasonQueue_.begin(), reason);
        activeStatus_ = nullptr;
    }
    _animateNextStatus();
}

std::shared_ptr<HTControlCenterStatusUpdate> HTControlCenterGrabberView::_popNextStatus()
{
    if (statusReasonQueue_.empty())
        return nullptr;
    // A copy, because erasing the front element would invalidate a reference to it.
    const std::string reason = statusReasonQueue_.front();
    statusReasonQueue_.erase(statusReasonQueue_.begin());
    auto found = statusByReason_.find(reason);
    if (found == statusByReason_.end())
        return nullptr;
    auto update = found->second;
    statusByReason_.erase(found);
    return update;
}

// The active update stays active until its strings run out, so one update can show several texts
// in a row before the next reason gets its turn. A null result leaves activeStatus_ null, which
// lets the next presented update start at once.
std::optional<std::string> HTControlCenterGrabberView::_getNextStatusString()
{
    for (;;) {
        if (!activeStatus_)
            activeStatus_ = _popNextStatus();
        if (!activeStatus_)
            return std::nullopt;
        if (auto string = activeStatus_->popStatusString())
            return string;
        activeStatus_ = nullptr;
    }
}

// Each call does one step: show the next string, fade the last text out, or bring the chevron
// back. With nothing to show in state 0 or 1 it starts nothing, and a timer already pending
// carries on.
void HTControlCenterGrabberView::_animateNextStatus()
{
    std::weak_ptr<HTControlCenterGrabberView> weakSelf =
        std::static_pointer_cast<HTControlCenterGrabberView>(shared_from_this());
    if (auto string = _getNextStatusString()) {
        // The two labels take turns: the new text goes into the second label if the first is
        // visible, and otherwise into the first.
        const bool firstShowing = statusLabel_->alpha() > 0;
        auto incoming = firstShowing ? statusLabel2_ : statusLabel_;
        auto outgoing = firstShowing ? statusLabel_ : statusLabel2_;
        const bool labelWasShowing = statusLabel_->alpha() > 0 || statusLabel2_->alpha() > 0;
        // Text and layout are set while the label is transparent and outside any animation, so
        // only the alpha change is animated and not the move to the new size.
        PWView::performWithoutAnimation([&] {
            incoming->setText(*string);
            incoming->setAlpha(0);
            setNeedsLayout();
            layoutIfNeeded();
        });
        grabberAnimate(0.3, 0, [this] { chevronView_->setAlpha(0); });
        const double shownAlpha = _HTUIControlCenterControlAlphaForState(HTUIControlCenterControlStateHighlighted);
        double interval = 1.0;
        if (labelWasShowing) {
            grabberAnimate(0.35, 0, [&] { outgoing->setAlpha(0); });
            grabberAnimate(0.35, 0.35, [&] { incoming->setAlpha(shownAlpha); });
            // Covers both halves of the cross-fade, 0.35 out and then 0.35 in. With the further
            // 1.0 in state 2, a following text takes 1.7 seconds and a first one 2.0.
            interval = 0.7;
        } else {
            grabberAnimate(1.0, 0, [&] {
                incoming->setAlpha(shownAlpha);
                outgoing->setAlpha(0);
            });
        }
        _setStatusState(1);
        // Handlers capture a weak pointer, so a pending timer does not keep the view alive.
        _restartTimerWithIntervalHandler(interval, [weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->_setStatusState(2);
            self->_restartTimerWithIntervalHandler(1.0, [weakSelf] {
                if (auto again = weakSelf.lock())
                    again->_animateNextStatus();
            });
        });
        return;
    }
    // The last text has had its time. State 1 covers its fade-out, and the handler then moves to
    // state 3 so that the next call takes the chevron branch.
    if (statusState_ == 2) {
        grabberAnimate(0.7, 0, [this] {
            statusLabel_->setAlpha(0);
            statusLabel2_->setAlpha(0);
        });
        _setStatusState(1);
        _restartTimerWithIntervalHandler(0.7, [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->_setStatusState(3);
                self->_animateNextStatus();
            }
        });
    } else if (statusState_ == 3) {
        grabberAnimate(0.3, 0, [this] { chevronView_->setAlpha(defaultChevronAlpha_); });
        _restartTimerWithIntervalHandler(0.3, [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->_setStatusState(0);
                self->_resetLabelAndChevronState();
                // Runs in state 0, so with an empty queue the chain of timers ends here.
                self->_animateNextStatus();
            }
        });
    }
}

// Only one step may be pending, so the earlier timer is cancelled first. The new one cancels
// itself before running the handler, which makes it fire once.
void HTControlCenterGrabberView::_restartTimerWithIntervalHandler(double interval, std::function<void()> handler)
{
    _cancelTimer();
    statusTimer_ = std::make_shared<GWTimer>("HTControlCenterGrabberView status");
    statusTimer_->scheduleWithFireIntervalHandler(interval, [handler = std::move(handler)](GWTimer& timer) {
        timer.cancel();
        handler();
    });
}

void HTControlCenterGrabberView::_cancelTimer()
{
    // Clears the member before cancelling, and does nothing when no timer is set.
    if (auto timer = std::exchange(statusTimer_, nullptr))
        timer->cancel();
}

void HTControlCenterGrabberView::_resetLabelAndChevronState()
{
    PWView::performWithoutAnimation([this] {
        for (const auto& label : {statusLabel_, statusLabel2_}) {
            label->setText(std::nullopt);
            label->setAlpha(0);
        }
        chevronView_->setAlpha(defaultChevronAlpha_);
    });
}

// Queues and timer go first so that no later step can start. Running animations are then removed
// before the resting look is set without animation.
void HTControlCenterGrabberView::controlCenterDidDismiss()
{
    _setStatusState(0);
    statusByReason_.clear();
    statusReasonQueue_.clear();
    activeStatus_ = nullptr;
    _cancelTimer();
    for (const auto& view : {std::static_pointer_cast<PWView>(statusLabel_), std::static_pointer_cast<PWView>(statusLabel2_),
                             std::static_pointer_cast<PWView>(chevronView_)})
        view->removeAllAnimations();
    removeAllAnimations();
    _resetLabelAndChevronState();
}

void HTControlCenterGrabberView::controlAppearanceDidChangeForState(int state)
{
    if (state != HTUIControlCenterControlStateNormal)
        return;
    chevronView_->setColor(HTUIControlCenterControlColorForState(state));
    HTUIControlCenterControlConfigureForState(*chevronView_, state);
    defaultChevronAlpha_ = chevronView_->alpha();
}

void HTControlCenterGrabberView::controlConfigurationDidChangeForState(int state)
{
    if (state != HTUIControlCenterControlStateNormal)
        return;
    defaultChevronAlpha_ = HTUIControlCenterControlAlphaForState(state);
    // A chevron hidden behind a status text is left alone, since configuring it could make it
    // visible. It picks up the new alpha from defaultChevronAlpha_ when it returns.
    if (chevronView_->alpha() >= std::numeric_limits<float>::epsilon())
        HTUIControlCenterControlConfigureForState(*chevronView_, state);
}
