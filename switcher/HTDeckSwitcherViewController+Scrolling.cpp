// The deck's scrolling: the card under a dragging finger stays under it, flings come to rest on
// a card, and completions wait for the content to stop.
#include "switcher/HTDeckSwitcherViewController.h"

#include "compositing/LYTransaction.h"
#include "foundation/FNAssert.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Tracks whether the deck is moving, and turns raw scroll offsets into ones that respect the
// cards. Completions of animated scrolls wait in a list that is run when scrolling_ falls from
// true to false, whichever delegate call or cancel brings that about. During a drag each proposed
// offset is replaced by the one that keeps the held card under the finger, and on release the
// target is moved to a card's resting place. Both work in normalized progress, which is 0 at the
// right end of the range left to right and at the left end right to left.
void HTDeckSwitcherViewController::setScrolling(bool scrolling)
{
    const bool was = std::exchange(scrolling_, scrolling);
    if (was && !scrolling)
        _runPendingScrollingBlocks();
}

void HTDeckSwitcherViewController::_runPendingScrollingBlocks()
{
    // The list is emptied before any block runs. A block may start another animated scroll and
    // queue a completion, which must neither disturb this loop nor run with it.
    auto blocks = std::exchange(blocksToPerformWhenScrollingEnds_, {});
    for (const auto& block : blocks)
        if (block)
            block(true);
}

bool HTDeckSwitcherViewController::_scrollViewThinksItsScrolling()
{
    auto scroll = scrollView();
    return scroll->isDragging() || scroll->isDecelerating() || scroll->isScrollAnimating();
}

void HTDeckSwitcherViewController::_setContentOffsetAnimatedCompletion(FNPoint offset, bool animated, ScrollingCompletion completion)
{
    auto scroll = scrollView();
    // No movement means no end to wait for, so the completion runs here, followed by the ones
    // still waiting.
    if (offset == scroll->contentOffset()) {
        if (completion)
            completion(true);
        _runPendingScrollingBlocks();
        return;
    }
    // Queued before the animation starts, so that an end reported straight away still finds it. A
    // completion is either queued or called below, never both.
    if (completion && animated)
        blocksToPerformWhenScrollingEnds_.push_back(completion);
    scroll->setContentOffsetAnimated(offset, animated);
    if (!animated && completion)
        completion(true);
    // An animation begun counts as scrolling, so that whatever stops it short runs the completions
    // waiting on its end.
    setScrolling(_scrollViewThinksItsScrolling());
}

void HTDeckSwitcherViewController::_cancelScrolling()
{
    auto scroll = scrollView();
    // Set from outside, the offset stops any glide or animation where it is.
    scroll->setContentOffset(scroll->contentOffset());
    // The offset is equal by now, so this takes the early way out, whose use here is to run the
    // waiting completions even if scrolling_ was already false.
    _setContentOffsetAnimatedCompletion(scroll->contentOffset(), false, nullptr);
    setScrolling(_scrollViewThinksItsScrolling());
}

void HTDeckSwitcherViewController::_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(std::size_t index, bool animated,
                                                                                                ScrollingCompletion completion)
{
    // Card 0, an index not found and one beyond the count all go to progress 0, the front end of
    // the deck.
    const double progress = index == 0 || index == kNotFound || index > displayItems_.size() ? 0 : _scrollProgressForCenteringIndex(index);
    _setNormalizedScrollProgressAnimatedCompletion(progress, animated, std::move(completion));
}

// PWScrollViewDelegate

void HTDeckSwitcherViewController::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(true);
}

void HTDeckSwitcherViewController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(_scrollViewThinksItsScrolling());
    const FNPoint offset = scrollView()->contentOffset();
    // Forward means that x fell: from 300 to 280 gives true.
    scrollViewLastScrolledForward_ = scrollViewLastContentOffset_.x > offset.x;
    scrollViewLastContentOffset_ = offset;
    // The cards follow the finger in step with the display, so that what moves stays together.
    LYTransaction::setLowLatency(false);
    _requestLayout();
}

FNPoint HTDeckSwitcherViewController::_snappedTargetContentOffsetForVelocity(FNPoint target, FNPoint velocity)
{
    auto scroll = scrollView();
    const double range = scroll->contentSize().width - scroll->bounds().width();
    const std::size_t count = displayItems_.size();
    if (range <= 0 || count < 2)
        return target;
    const bool rightToLeft = _isRightToLeft();
    const double fraction = target.x / range;
    const double proposed = rightToLeft ? fraction : 1 - fraction;
    // Targets at or past either end are left alone. Written as a negation, the test also turns
    // away a value that is not a number.
    if (!(proposed > 0 && proposed < 1))
        return target;
    const double resting = static_cast<float>(_desiredXOriginForQuantizedTopPage());
    const double speed = rightToLeft ? -velocity.x : velocity.x;
    std::size_t best = kNotFound;
    double bestDistance = 1;
    for (std::size_t index = 0; index < count; ++index) {
        const double progress =
            _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(index, count, 1, resting, true);
        const double distance = proposed - progress;
        // Distance and speed of opposite signs mean the card lies back where the fling came from.
        // At speed 0 the product is 0, so cards on both sides count.
        if (distance * speed < 0)
            continue;
        if (std::fabs(distance) < bestDistance) {
            bestDistance = std::fabs(distance);
            best = index;
        }
    }
    const double progress =
        best == kNotFound ? 0
                          : _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(best, count, 1,
                                                                                                                    resting, true);
    return {range * (rightToLeft ? progress : 1 - progress), target.y};
}

void HTDeckSwitcherViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                                         FNPoint velocity, FNPoint* targetContentOffset)
{
    if (targetContentOffset)
        *targetContentOffset = _snappedTargetContentOffsetForVelocity(*targetContentOffset, velocity);
}

void HTDeckSwitcherViewController::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    // Without a glide no end of deceleration will follow, so scrolling ends here. Otherwise it
    // goes on until the glide stops.
    if (!decelerate)
        setScrolling(false);
    // Forgotten, so that the next drag looks up its own card and starting point.
    grabbedDraggingIndex_ = kNotFound;
}

void HTDeckSwitcherViewController::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(false);
}

void HTDeckSwitcherViewController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(false);
}

// Works out the content offset at which the card at index has the same spot under the finger as
// when it was taken hold of.
double HTDeckSwitcherViewController::_adjustedOffsetXForIndexOffsetStartOriginalLocationInView(std::size_t index, FNPoint offset,
                                                                                             FNPoint start,
                                                                                             FNPoint originalLocationInView)
{
    auto scroll = scrollView();
    const double width = _rootWidth();
    const double range = scroll->contentSize().width - scroll->bounds().width();
    const bool rightToLeft = _isRightToLeft();
    const auto normalized = [&](double x) {
        const double fraction = range != 0 ? x / range : 0;
        return rightToLeft ? fraction : 1 - fraction;
    };
    const double progress = transitionParameters_.progress;
    const double atStart = normalized(start.x);
    const double startScale = _scaleForTransformForIndexProgressPresentedScrollProgress(index, progress, atStart);
    // The grabbed spot in the card's own unscaled points. A touch 60 points from the edge of a
    // card at scale 0.8 is 75 points in.
    const double touched = ((start.x + originalLocationInView.x) -
                            _scaleTransformedXOriginScrollProgress(static_cast<float>(index), atStart)) /
                           (startScale != 0 ? startScale : 1);
    // Where the finger is now in the view: a start of 500, a touch at 100 and an offset of 460
    // give 140, so 40 points to the right.
    const double finger = start.x + originalLocationInView.x - offset.x - inputContentOffsetAdjustmentForIndexChange_;
    const double scale = _scaleForTransformForIndexProgressPresentedScrollProgress(index, progress, normalized(scroll->contentOffset().x));
    // Scaling about the centre moves the left edge, so the unscaled origin has to be put back.
    // With width 400, scale 0.9, finger 140 and touched 100 that is 140 - 90 - 20 = 30. Right to
    // left measures from the other edge.
    const double x = rightToLeft ? finger + (width * scale - scale * touched) - (width / 2) * (scale - 1)
                                 : finger - scale * touched + (width / 2) * (scale - 1);
    const double s =
        _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(index, displayItems_.size(), 1, x, true);
    return range * (rightToLeft ? s : 1 - s);
}

FNPoint HTDeckSwitcherViewController::_scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
    const std::shared_ptr<PWScrollView>& scroll, FNPoint offset, FNPoint translation, FNPoint startPoint, FNPoint locationInView,
    double* horizontalVelocity, double* verticalVelocity)
{
    if (!_shouldAdjustScrollViewTracking() || scroll != scrollView_)
        return offset;
    FN_PARAMETER_ASSERT_TEXT(horizontalVelocity != nullptr, "hv != nil");
    FN_PARAMETER_ASSERT_TEXT(verticalVelocity != nullptr, "vv != nil");
    const FNPoint current = scroll->contentOffset();
    // The location comes in content coordinates, and taking off the live offset makes it a place
    // in the view.
    const FNPoint finger{locationInView.x - current.x, locationInView.y - current.y};
    // First call of a drag: the card is looked up and the finger's starting place is recovered by
    // taking off the translation so far.
    if (grabbedDraggingIndex_ == kNotFound) {
        grabbedDraggingIndex_ = _topIndexAtPoint({startPoint.x + finger.x, startPoint.y + finger.y});
        inputContentOffsetAdjustmentForIndexChange_ = 0;
        outputContentOffsetAdjustmentForIndexChange_ = 0;
        start_ = startPoint;
        originalLocationInView_ = {finger.x - translation.x, finger.y - translation.y};
    }
    const std::size_t under = _topIndexAtPoint(locationInView);
    const std::size_t grabbed = grabbedDraggingIndex_ == kNotFound ? 0 : grabbedDraggingIndex_;
    double adjusted = _adjustedOffsetXForIndexOffsetStartOriginalLocationInView(grabbed, offset, start_, originalLocationInView_);
    if (under < grabbed) {
        // The finger moved onto a card in front: that card is held from here on, without a jump.
        const double before = adjusted;
        grabbedDraggingIndex_ = under;
        start_ = current;
        originalLocationInView_ = finger;
        // Cancels the distance already dragged, so that the new card is measured as if its drag
        // began at this moment.
        inputContentOffsetAdjustmentForIndexChange_ = start_.x - offset.x;
        adjusted = _adjustedOffsetXForIndexOffsetStartOriginalLocationInView(under, offset, start_, originalLocationInView_);
        // The two cards give different offsets for the same finger. If the old one gives 200 and
        // the new one 230, 30 is added here and taken off below, so the result stays 200. The sum
        // grows over several changes of card.
        outputContentOffsetAdjustmentForIndexChange_ += adjusted - before;
    }
    const FNPoint result{adjusted - outputContentOffsetAdjustmentForIndexChange_, offset.y};
    const FNPoint perMillisecond = switcherScrollView()->contentOffsetVelocityConsideringNextContentOffset(result);
    const FNPoint perSecond{perMillisecond.x * 1000, perMillisecond.y * 1000};
    // The velocity is replaced only by one of the same sign, so the correction can change a
    // fling's speed but not its direction.
    if (perSecond.x * *horizontalVelocity > 0)
        *horizontalVelocity = perSecond.x;
    if (perSecond.y * *verticalVelocity > 0)
        *verticalVelocity = perSecond.y;
    return result;
}
