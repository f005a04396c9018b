/*
 * Dims the rows around a newly highlighted notification, fades them back, and lets a swipe on a
 * row drag the lock screen along. The fade runs in stages: a one-shot timer waits, then a display
 * link raises currentTextAlpha_, which cells configured meanwhile also take. Scroll callbacks come
 * from both the table and a row's own scroll view, and _isTable separates them. A drag goes from
 * begin through scroll to release, then perhaps a glide, and _scrollingEndedInScrollView closes
 * either path. One idle-timer hold, kept in file-level state, can span the drag.
 */
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"

#include "compositing/LYDisplayLink.h"
#include "compositing/LYLayer.h"
#include "device/HTBacklightController.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "lockscreen-notifications/HTAwayListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"

#include <cmath>
#include <limits>

namespace {

// One hold for every list view: whichever gives it back ends it. It is a reason on one backlight
// controller, so it ends with that controller.
bool listHoldsIdleTimer = false;
// Weak, so the hold does not keep the controller alive. Once another controller has taken its
// place the pointers differ and the old hold no longer counts.
std::weak_ptr<HTBacklightController> listHoldsIdleTimerOn;

bool listHoldsCurrentIdleTimer(const std::shared_ptr<HTBacklightController>& backlight)
{
    return listHoldsIdleTimer && listHoldsIdleTimerOn.lock() == backlight;
}

constexpr float kDimmedAlpha = 0.2f;
constexpr double kDimmedInterval = 5;
// Opacity regained per second: going from 0.2 to 1 is 0.8, and 0.8 / 0.16 makes a fade of 5
// seconds, after 5 seconds of waiting.
constexpr double kFadeBackPerSecond = 0.16;

std::shared_ptr<HTLockScreenNotificationCell> rowCellOf(const std::shared_ptr<PWScrollView>& scrollView)
{
    const auto row = std::dynamic_pointer_cast<HTLockScreenNotificationScrollView>(scrollView);
    return row ? row->associatedCell() : nullptr;
}

bool isRightToLeft(const std::shared_ptr<PWScrollView>&) { return PWApplication::userInterfaceLayoutDirectionIsRightToLeft(); }

} // namespace

bool HTLockScreenNotificationListView::holdsIdleTimer()
{
    return listHoldsCurrentIdleTimer(HTBacklightController::sharedInstanceIfExists());
}

// Dims the other rows and starts the wait for the fade back. indexOfNewItem_ must be set before
// this call, since it is copied here as the row to leave bright.
void HTLockScreenNotificationListView::_disableExistingContent()
{
    // Set at once so that a cell configured from now on, such as one scrolled into view, comes up
    // dimmed too.
    currentTextAlpha_ = kDimmedAlpha;
    const auto source = model();
    const std::size_t count = source ? source->count() : 0;
    std::weak_ptr<HTLockScreenNotificationListView> weakSelf = std::static_pointer_cast<HTLockScreenNotificationListView>(shared_from_this());
    const std::size_t keep = indexOfNewItem_;
    PWView::animateWithDurationAnimations(0.15, [weakSelf, count, keep] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        for (std::size_t row = 0; row < count; ++row) {
            if (row == keep)
                continue;
            if (const auto cell = self->_cellAtRow(row)) {
                cell->setContentAlpha(kDimmedAlpha);
                cell->setIsTopCell(false);
            }
        }
        // The loop skips the kept row, so when the new item is at row 0 this is what gives its
        // cell the top mark.
        if (const auto top = self->_cellAtRow(0))
            top->setIsTopCell(true);
    });
    // A second highlight during the wait or the fade begins the cycle again; the earlier timer or
    // link would otherwise brighten the rows too soon.
    _cancelFadeTimers();
    oldTextDisabledTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kDimmedInterval, false, [weakSelf](FNTimer&) {
        if (const auto self = weakSelf.lock())
            self->_textDisabledTimerFired();
    });
    FNRunLoop::current()->addTimerForMode(oldTextDisabledTimer_, kFNRunLoopCommonModes);
}

void HTLockScreenNotificationListView::_textDisabledTimerFired()
{
    oldTextDisabledTimer_.reset();
    fadeStartTimestamp_ = 0;
    if (displayLink_)
        return;
    std::weak_ptr<HTLockScreenNotificationListView> weakSelf = std::static_pointer_cast<HTLockScreenNotificationListView>(shared_from_this());
    displayLink_ = LYDisplayLink::displayLinkWithBlock([weakSelf](LYDisplayLink& link) {
        if (const auto self = weakSelf.lock())
            self->_cellTextFadeTimerFired(link);
    });
    displayLink_->setFrameInterval(6);
    displayLink_->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);
}

void HTLockScreenNotificationListView::_cellTextFadeTimerFired(LYDisplayLink& link)
{
    if (fadeStartTimestamp_ == 0) {
        fadeStartTimestamp_ = link.timestamp();
        return;
    }
    currentTextAlpha_ = static_cast<float>((link.timestamp() - fadeStartTimestamp_) * kFadeBackPerSecond + kDimmedAlpha);
    const auto source = model();
    const std::size_t count = source ? source->count() : 0;
    for (std::size_t row = 0; row < count; ++row)
        if (row != indexOfNewItem_)
            if (const auto cell = _cellAtRow(row))
                cell->setContentAlpha(std::min(currentTextAlpha_, 1.0f));
    if (currentTextAlpha_ >= 1) {
        currentTextAlpha_ = 1;
        fadeStartTimestamp_ = 0;
        // Moved out so that displayLink_ is empty before the link is invalidated and a later
        // highlight can make a new one.
        const auto link = std::move(displayLink_);
        link->invalidate();
    }
}

void HTLockScreenNotificationListView::_cancelFadeTimers()
{
    if (oldTextDisabledTimer_)
        oldTextDisabledTimer_->invalidate();
    oldTextDisabledTimer_.reset();
    if (displayLink_)
        displayLink_->invalidate();
    displayLink_.reset();
}

void HTLockScreenNotificationListView::_resetAllFadeTimers()
{
    _cancelFadeTimers();
    currentTextAlpha_ = 1;
    for (const auto& cell : visibleNotificationCells())
        cell->setContentAlpha(1);
}

// Takes or gives back the shared hold and returns whether anything changed. With no controller the
// hold is still recorded, so a later release finds it.
bool HTLockScreenNotificationListView::_disableIdleTimer(bool disable)
{
    const auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (disable == listHoldsCurrentIdleTimer(backlight))
        return false;
    if (backlight)
        backlight->setIdleTimerDisabledForReason(disable, "HTLockScreenNotificationListViewWillBeginDragging");
    listHoldsIdleTimer = disable;
    listHoldsIdleTimerOn = disable ? backlight : nullptr;
    return true;
}

// Restarts the countdown only if this call ended a hold. A drag too short to take one leaves the
// running countdown alone.
void HTLockScreenNotificationListView::_enableIdleTimerAfterScroll()
{
    if (!_disableIdleTimer(false))
        return;
    const auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    const double interval = lockScreen && lockScreen->isLockScreenPluginViewVisible() ? 25 : HTBacklightController::defaultLockScreenDimInterval();
    HTBacklightController::sharedInstance()->resetLockScreenIdleTimerWithDuration(interval);
}

double HTLockScreenNotificationListView::_idleTimerOffset() const
{
    const auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
    const auto screen = PWScreen::mainScreen();
    const bool tablet = screen && screen->_userInterfaceIdiom() == 1;
    return tablet ? settings->notificationScrollForIdleTimerDisabledOffsetSlabra() : settings->notificationScrollForIdleTimerDisabledOffset();
}

void HTLockScreenNotificationListView::_setNonSelectedCellsToVisibleWithSelectedCell(bool visible,
                                                                                     const std::shared_ptr<HTLockScreenNotificationCell>& selected)
{
    const auto cells = visibleNotificationCells();
    PWView::animateWithDurationAnimations(0.1, [cells, selected, visible] {
        for (const auto& cell : cells)
            if (cell != selected)
                cell->setContentAlpha(visible ? 1.0f : kDimmedAlpha);
    });
}

void HTLockScreenNotificationListView::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView)
{
    // Has to come before the dimming below, because it sets the visible cells to full opacity.
    _resetAllFadeTimers();
    const bool table = _isTable(scrollView);
    startingScrollOffset_ = static_cast<float>(table ? scrollView->contentOffset().y : scrollView->contentOffset().x);
    lastDistanceScrolled_ = 0;
    decelerationTarget_.reset();
    const auto owner = delegate();
    if (table) {
        if (owner)
            owner->listViewDidBeginScrolling(*this);
        return;
    }
    const auto cell = rowCellOf(scrollView);
    if (owner)
        owner->listViewCellDidBeginScrolling(*this, cell);
    _setNonSelectedCellsToVisibleWithSelectedCell(false, cell);
    const auto context = cell ? cell->lockScreenActionContext() : nullptr;
    // A row without a context counts as needing the passcode. One with a context needs it if it
    // requires an unlock and cannot bypass the lock.
    const bool needsPasscode = !context || (context->requiresUIUnlock() && !context->canBypassPinLock());
    if (HTDeviceLockController::sharedController()->isPasscodeLocked() && needsPasscode)
        notificationCellIsScrollingToPasscode_ = true;
}

void HTLockScreenNotificationListView::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    const bool table = _isTable(scrollView);
    if (scrollView->isDragging()) {
        const float offset = static_cast<float>(table ? scrollView->contentOffset().y : scrollView->contentOffset().x);
        const float distance = std::fabs(offset - startingScrollOffset_);
        const float threshold = static_cast<float>(_idleTimerOffset());
        // Acts on the callback that crosses the threshold, not on those beyond it. With a
        // threshold of 20, going from 12 to 24 takes the hold and from 24 to 30 does not.
        if (lastDistanceScrolled_ < threshold && distance >= threshold)
            _disableIdleTimer(true);
        lastDistanceScrolled_ = distance;
    }
    if (table) {
        const auto source = model();
        topPocketView_->setAlpha(source && source->count() > 0 && scrollView->contentOffset().y > 0 ? 1 : 0);
        _updateBottomShadowVisibility();
        return;
    }
    if (!notificationCellIsScrollingToPasscode_)
        return;
    const auto owner = delegate();
    const auto lockScrollView = owner ? owner->lockScreenScrollView() : nullptr;
    if (!lockScrollView)
        return;
    const double h = HTLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    const double w = scrollView->bounds().size.width;
    const double x = scrollView->contentOffset().x;
    const bool decelerating = scrollView->isDecelerating() && decelerationTarget_;
    double translation = 0;
    // Left to right, a row rests at x = w and a swipe brings x towards 0. With w = 320, h = 60 and
    // x = 200, t is 120 - 60 = 60, and a lock screen 320 wide goes to offset 260.
    if (!isRightToLeft(scrollView)) {
        double t;
        // On a glide back to rest, t shrinks from its value at release to 0 as x reaches the
        // target. A target of 0 is a completed swipe and keeps the drag formula.
        if (decelerating && decelerationTarget_->x != 0)
            t = (decelerationTarget_->x - x) * notificationScrollDecelerationRatio_;
        else
            t = std::max(0.0, (w - x) - h);
        PWView::performWithoutAnimation([&] { lockScrollView->setContentOffset({lockScrollView->bounds().size.width - t, 0}); });
        translation = -t;
    } else {
        double o;
        // The mirror case: rest is x = 0 and completion is x = w, so this falls to 0 on the way
        // back.
        if (decelerating && decelerationTarget_->x != w)
            o = x * notificationScrollDecelerationRatio_;
        else
            o = std::max(0.0, x - h);
        PWView::performWithoutAnimation([&] { lockScrollView->setContentOffset({o, 0}); });
        translation = o;
    }
    // Shifts the row's content by as much as the lock screen's content moved, in the opposite
    // direction.
    scrollView->layer()->setSublayerTransform(LYTransform3D::translation(translation, 0, 0));
}

void HTLockScreenNotificationListView::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                                                FNPoint, FNPoint* targetContentOffset)
{
    if (targetContentOffset)
        decelerationTarget_ = *targetContentOffset;
}

void HTLockScreenNotificationListView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate)
{
    if (!decelerate) {
        _scrollingEndedInScrollView(scrollView);
        return;
    }
    if (_isTable(scrollView) || !notificationCellIsScrollingToPasscode_)
        return;
    const auto owner = delegate();
    const auto lockScrollView = owner ? owner->lockScreenScrollView() : nullptr;
    if (!lockScrollView)
        return;
    const double x = scrollView->contentOffset().x;
    const double target = decelerationTarget_ ? decelerationTarget_->x : x;
    double b, c;
    if (!isRightToLeft(scrollView)) {
        // Here b is the way still to go and c how far the lock screen is pulled. Released at 200,
        // heading for 320 with c = 60, the ratio is 60 / 120 = 0.5, so at x = 260 the pull is 30.
        b = target - x;
        c = lockScrollView->bounds().size.width - lockScrollView->contentOffset().x;
    } else {
        b = x;
        c = lockScrollView->contentOffset().x;
    }
    // With no distance left there is nothing to divide by, and 0 stands in for the ratio.
    notificationScrollDecelerationRatio_ = std::fabs(b) < std::numeric_limits<float>::epsilon() ? 0.0f : static_cast<float>(c / b);
    // Touches are off during the glide, as a new drag would discard the target in use.
    // scrollViewDidEndDecelerating turns them on again.
    scrollView->setUserInteractionEnabled(false);
    lockScrollView->setUserInteractionEnabled(false);
}

void HTLockScreenNotificationListView::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView)
{
    _scrollingEndedInScrollView(scrollView);
    if (_isTable(scrollView))
        return;
    if (const auto owner = delegate())
        if (const auto lockScrollView = owner->lockScreenScrollView())
            lockScrollView->setUserInteractionEnabled(true);
    scrollView->setUserInteractionEnabled(true);
}

// Ends a scroll with or without a glide. A row at rest clears the pending unlock action, one on
// the passcode path hands its context to noteUnlockActionChanged, and otherwise the action goes
// straight to handleLockScreenActionWithContext.
void HTLockScreenNotificationListView::_scrollingEndedInScrollView(const std::shared_ptr<PWScrollView>& scrollView)
{
    _enableIdleTimerAfterScroll();
    const auto owner = delegate();
    if (_isTable(scrollView)) {
        if (owner)
            owner->listViewDidEndScrolling(*this);
        return;
    }
    const auto cell = rowCellOf(scrollView);
    if (owner)
        owner->listViewCellDidEndScrolling(*this, cell);
    const bool rtl = isRightToLeft(scrollView);
    const double w = scrollView->bounds().size.width;
    const double resting = rtl ? 0 : w;
    const auto context = cell ? cell->lockScreenActionContext() : nullptr;
    bool keptDimmed = false;
    if (std::fabs(scrollView->contentOffset().x - resting) < 0.5) {
        if (owner)
            owner->noteUnlockActionChanged(nullptr);
    } else if (notificationCellIsScrollingToPasscode_) {
        if (owner)
            owner->noteUnlockActionChanged(context);
    } else {
        if (owner)
            owner->handleLockScreenActionWithContext(context);
        // When the action does not deactivate the away controller the other rows stay dimmed, and
        // _pluginWillDisable brings them back later.
        if (context && !context->deactivateAwayController()) {
            setUpdateCellsToVisibleOnPluginWillDisable(true);
            if (cell)
                cell->setResetsScrollOnPluginWillDisable(true);
            keptDimmed = true;
        }
    }
    const auto lockScrollView = owner ? owner->lockScreenScrollView() : nullptr;
    // The lock screen's offset was set by code, not by a drag of its own, so its delegate is told
    // of the end by hand, after the unlock action has been noted.
    if (notificationCellIsScrollingToPasscode_ && lockScrollView)
        if (const auto lockDelegate = lockScrollView->delegate())
            lockDelegate->scrollViewDidEndDecelerating(lockScrollView);
    if (!keptDimmed)
        _setNonSelectedCellsToVisibleWithSelectedCell(true, cell);
    if (notificationCellIsScrollingToPasscode_) {
        // Cleared before the offset is reset, so a scroll callback caused by the reset returns
        // before it can move the lock screen.
        notificationCellIsScrollingToPasscode_ = false;
        PWView::performWithoutAnimation([&] { scrollView->setContentOffset({rtl ? 0 : scrollView->bounds().size.width, 0}); });
        scrollView->layer()->setSublayerTransform(LYTransform3D::identity());
    }
}
