/*
 * Lets a cell change its highlight at once or after a delay, with at most one change pending. A
 * delayed change waits on a one-shot timer and comes back through the same method with no delay.
 */
#include "car/HTCollectionViewCell.h"

#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"

#include <utility>

HTCollectionViewCell::~HTCollectionViewCell() { _cancelScheduled(); }

void HTCollectionViewCell::_cancelScheduled()
{
    if (auto timer = std::exchange(scheduled_, nullptr))
        timer->invalidate();
}

void HTCollectionViewCell::setHighlightedAfterDelay(bool highlighted, double delay)
{
    // Stands before the cancel, so a protected cell keeps its pending change when an immediate
    // unhighlight is dropped.
    if (delay <= 0 && !highlighted && protectDelayedUnhighlights_)
        return;
    // Cancelled even if the state already matches: asking an unhighlighted cell for false still
    // stops a pending highlight.
    _cancelScheduled();
    if (isHighlighted() == highlighted)
        return;
    if (delay > 0) {
        pendingHighlighted_ = highlighted;
        std::weak_ptr<HTCollectionViewCell> weakSelf = std::static_pointer_cast<HTCollectionViewCell>(FNObject::shared_from_this());
        scheduled_ = FNTimer::timerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf](FNTimer&) {
            if (auto strong = weakSelf.lock())
                strong->_performSetHighlighted();
        });
        FNRunLoop::main()->addTimerForMode(scheduled_, kFNRunLoopCommonModes);
        return;
    }
    PWCollectionViewCell::setHighlighted(highlighted);
    // The hook runs only if the base class really took the new state.
    if (isHighlighted() == highlighted)
        _didSetHighlighted(highlighted);
}

void HTCollectionViewCell::_performSetHighlighted()
{
    scheduled_ = nullptr;
    // Cleared first, or a delayed unhighlight would be dropped by the guard for immediate ones.
    protectDelayedUnhighlights_ = false;
    setHighlightedAfterDelay(pendingHighlighted_, 0);
}

void HTCollectionViewCell::prepareForReuse()
{
    // Lifts the protection so that the unhighlight below gets through and also cancels a pending
    // change.
    protectDelayedUnhighlights_ = false;
    setHighlightedAfterDelay(false, 0);
    PWCollectionViewCell::prepareForReuse();
}
