// Cards coming and going while the deck is on screen: the card looked at stays still while the
// new or leaving card slides on a stiff spring and its neighbours make or close the gap.
#include "switcher/HTDeckSwitcherViewController.h"

#include "applications/HTDisplayItem.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "settings/HTAppSwitcherSettings.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/_PWDynamicValueAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// Adds, removes and replaces cards in displayItems_ while one chosen card keeps its place on
// screen. A change in sight gets an entry in statuses_, whose progress runs from 1 (out) to 0 (in
// place) for a new card and the other way for a leaving one; a spring drives it and asks for
// layout at each step. The list itself changes through a helper that measures the kept card,
// mutates the list and solves for the scroll progress that puts the card back. A new card joins
// the list before its slide, a leaving one goes after it. Kill drags use the same entries, driven
// by the finger.
double deckEditsScreenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

} // namespace

void HTDeckSwitcherViewController::_beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(
    const std::shared_ptr<HTDisplayItem>& item, std::uint32_t direction, std::uint32_t style, float progress)
{
    if (!item)
        return;
    const HTDeckInsertionRemovalStatus status{style, direction, progress};
    bool listed = false;
    // One entry per item: a begin for a card already listed overwrites its direction, style and
    // progress in place, so lookups that take the first match cannot find a stale one.
    for (auto& [entry, entryStatus] : statuses_)
        if (entry->isEqual(item.get())) {
            entryStatus = status;
            listed = true;
        }
    if (!listed)
        statuses_.emplace_back(item, status);
    // The front card's floor, taken afresh at every begin with the statuses as they now are.
    const HTSwitcherTransitionParameters presented{1, 1, 0, 0};
    const double leading = _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        0, displayItems_.size(), presented, 0, true);
    // A negative leading offset counts as 0, so the floor never lies left of the origin: -12 gives
    // 0, while 12 is kept and then rounded for the screen's scale.
    topmostItemMinimumFrameXOrigin_ = HTFloatRoundForScale(std::max(0.0, leading), deckEditsScreenScale());
    topmostItemMinimumScale_ = _scaleForTransformForIndexProgressPresentedScrollProgress(0, 1, 0);
}

void HTDeckSwitcherViewController::_updateProgressOfInsertingOrRemovingDisplayItemProgress(
    const std::shared_ptr<HTDisplayItem>& item, float progress)
{
    // Only existing entries change. A late animation step for a card whose status has already
    // ended does nothing, and does not bring the entry back.
    for (auto& [entry, status] : statuses_)
        if (item && entry->isEqual(item.get()))
            status.progress = progress;
}

void HTDeckSwitcherViewController::_endInsertionOrRemovalOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    // A null item matches nothing, so the entries stay as they are.
    std::erase_if(statuses_, [&](const auto& entry) { return item && entry.first->isEqual(item.get()); });
    // Both floors are shared by all the entries, so they are reset only when the last one goes.
    // With two slides running, the first to finish must leave them for the other.
    if (statuses_.empty()) {
        topmostItemMinimumFrameXOrigin_ = 0;
        topmostItemMinimumScale_ = 0;
    }
}

HTDeckInsertionRemovalStatus HTDeckSwitcherViewController::_insertionRemovalStatusForDisplayItem(
    const std::shared_ptr<HTDisplayItem>& item) const
{
    for (const auto& [entry, status] : statuses_)
        if (item && entry->isEqual(item.get()))
            return status;
    // A card neither coming nor going gets a default-made status, so callers can read its fields
    // without checking for an entry.
    return {};
}

// Drives applier with a value that starts at 1 and springs to 0. Insertions use it as their
// progress, removals use 1 minus it. The completion is called unchecked, so it must not be empty,
// and it is not called once the controller is gone.
void HTDeckSwitcherViewController::_runInsertionRemovalSlideAnimation(std::function<void(double)> applier,
                                                                     std::function<void()> completion)
{
    auto animation = std::make_shared<_PWDynamicValueAnimation>(1.0, 0.0, 1.0);
    const double mass = settings_ ? settings_->insertMass() : 3;
    const double stiffness = settings_ ? settings_->insertStiffness() : 10000;
    // With the fallback numbers critical damping is 2 * sqrt(3 * 10000), about 346. The 500 used
    // here is above it, so the spring settles without overshooting and a card does not swing past
    // its place.
    const double damping = settings_ ? settings_->insertDamping() : 500;
    animation->matchSpringWithMassStiffnessDampingTarget(mass, stiffness, damping, 0);
    // Several slides can run at once, and each is held here until its own completion takes it out
    // again.
    slideAnimations_.push_back(animation);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    // Weak, because an animation that keeps its completion closure would otherwise hold itself
    // alive through it.
    std::weak_ptr<_PWDynamicValueAnimation> weakAnimation = animation;
    animation->runWithApplierCompletion([applier = std::move(applier)](double value, double) { applier(value); },
                                        [weakSelf, weakAnimation, completion = std::move(completion)] {
                                            auto strong = weakSelf.lock();
                                            if (!strong)
                                                return;
                                            if (auto finished = weakAnimation.lock())
                                                std::erase(strong->slideAnimations_, finished);
                                            completion();
                                        });
}

// Changes the list so that the card at subsequent afterwards stands where the card at prior stood
// before. Here prior is an index into the old list and subsequent one into the new list. The
// scroll progress is set without animation, so the swap shows no movement of the kept card.
void HTDeckSwitcherViewController::_updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(
    std::size_t prior, std::size_t subsequent, const std::function<void(Items&)>& mutation)
{
    const double progress = _normalizedScrollProgress();
    // Must be measured before the mutation, while prior, the old count and the old progress still
    // belong together. The scroll offset is ignored here and in the solving step below, so both
    // speak of the same coordinates.
    const FNRect before =
        _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            prior, displayItems_.size(), transitionParameters_, progress, true, true, true);
    mutation(displayItems_);
    _requestLayout();
    auto scroll = scrollView();
    // The content size has to follow the new count before the progress is set, since a normalized
    // progress is a fraction of the scrollable range.
    scroll->setContentSize(_scrollViewContentSizeForDisplayItemCount(displayItems_.size()));
    // With no cards left there is none to hold still, and size() - 1 below would wrap around.
    if (displayItems_.empty())
        return;
    // Taking the last of five cards away while subsequent is 4 leaves four cards, so the index is
    // clamped to 3.
    const std::size_t kept = std::min(subsequent, displayItems_.size() - 1);
    const double kept_progress = _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
        kept, displayItems_.size(), transitionParameters_.progress, before.origin.x, true);
    // If no finite progress puts the card there, the deck falls back to 0, the end where card 0 is
    // centred.
    _setNormalizedScrollProgressAnimatedCompletion(std::isfinite(kept_progress) ? kept_progress : 0, false, nullptr);
}

// Finds the item's index after the mutation by trying it on a copy, then hands over to the index
// version. The mutation therefore runs twice, and must change nothing but the list it is given.
// With the item at 4 and card 1 removed, the copy shows it at 3, so 4 and 3 are passed on.
void HTDeckSwitcherViewController::_updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(
    const std::shared_ptr<HTDisplayItem>& item, std::size_t originalIndex, const std::function<void(Items&)>& mutation)
{
    Items copy = displayItems_;
    mutation(copy);
    std::size_t subsequent = kNotFound;
    for (std::size_t index = 0; index < copy.size(); ++index)
        if (item && copy[index]->isEqual(item.get()))
            subsequent = index;
    // The item itself may be the one removed, or null. Then whichever card moves into its slot is
    // held instead, or the new last card if the slot is past the end.
    if (subsequent == kNotFound)
        subsequent = copy.empty() ? originalIndex : std::min(originalIndex, copy.size() - 1);
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(originalIndex, subsequent, mutation);
}

// Returns the kept card's index before and after an insertion, and sets direction to true if the
// new card comes in front of it. Everything is in the numbering before the insertion except the
// second index, so it must be called before any stored index is shifted.
std::pair<std::size_t, std::size_t> HTDeckSwitcherViewController::_indicesToKeepStillWhenInsertingAtIndex(std::size_t index,
                                                                                                         bool animated, bool& direction)
{
    const std::size_t top = _indexOfDisplayItem(_topVisibleItem());
    const std::size_t topIndex = top == kNotFound ? 0 : top;
    if (!animated) {
        direction = true;
        // The top card is held. With top 2, inserting at 1 gives {2, 3}, as the card moves back by
        // one, and inserting at 3 gives {2, 2}.
        return {topIndex, topIndex + (topIndex >= index ? 1 : 0)};
    }
    if (transitioning_ && presenting_ && initialDisplayItem_ && initialDisplayItem_->isHomeScreenDisplayItem()) {
        direction = false;
        const std::size_t initial = _indexOfDisplayItem(initialDisplayItem_);
        // Opening from the home screen holds the slot and not the card: the index is the same
        // before and after, whichever card ends up there.
        return {initial, initial};
    }
    // A card under the finger has first claim. Otherwise the card behind the top one is held: with
    // top 2, prior is 3, so inserting at 3 gives {3, 4} and comes in front, and inserting at 4
    // gives {3, 3} and comes behind.
    const std::size_t prior = grabbedDraggingIndex_ != kNotFound ? grabbedDraggingIndex_ : topIndex + 1;
    direction = prior >= index;
    return {prior, prior + (direction ? 1 : 0)};
}

void HTDeckSwitcherViewController::insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                         std::size_t index, bool,
                                                                                         FinishedCompletion completion)
{
    if (!item)
        return;
    // An index past the end appends.
    index = std::min(index, displayItems_.size());
    auto [location, length] = visibleItemRange_;
    // The visible range is in the old numbering. A range that starts at or behind the new card
    // moves back by one with its cards.
    if (location >= index)
        ++location;
    // Only a card landing inside the visible range slides. With the range {2, 3}, inserting at 3
    // or 4 does, while inserting at 2 first moves the start to 3 and does not. The test location
    // <= index comes before the subtraction, which is unsigned and would wrap.
    const bool animated = isViewLoaded() && configuredScrollviewForThisPresentation_ && location <= index && index - location < length;
    bool direction = false;
    const auto [prior, subsequent] = _indicesToKeepStillWhenInsertingAtIndex(index, animated, direction);
    const auto insert = [item, index](Items& items) { items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), item); };
    // Shifted only now, since the indices to keep still were worked out from the old value. The
    // finger goes on holding the same card.
    if (grabbedDraggingIndex_ != kNotFound && grabbedDraggingIndex_ >= index)
        ++grabbedDraggingIndex_;
    if (!animated) {
        _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(prior, subsequent, insert);
        if (completion)
            completion(true);
        _requestLayout();
        return;
    }
    // The status is in place before the card joins the list, so that layout first meets it fully
    // out, at progress 1, and not already in its slot.
    _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(
        item, direction ? HTDeckInsertionRemovalStatus::kDirectionInFront : HTDeckInsertionRemovalStatus::kDirectionBehind,
        HTDeckInsertionRemovalStatus::kStyleSlide, 1);
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(prior, subsequent, insert);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item](double value) {
            if (auto strong = weakSelf.lock()) {
                strong->_updateProgressOfInsertingOrRemovingDisplayItemProgress(item, static_cast<float>(value));
                strong->_requestLayout();
            }
        },
        [weakSelf, item, completion] {
            if (completion)
                completion(true);
            if (auto strong = weakSelf.lock()) {
                strong->_requestLayout();
                strong->_endInsertionOrRemovalOfDisplayItem(item);
            }
        });
}

// Picks the card held during a removal and sets direction to true when the leaving card counts as
// in front of it. With five cards and top 2, removing 3 holds 2 and gives false; removing 2 holds
// 3 and gives true. A last card that is also on top falls back to the one in front, and a lone
// card to itself.
std::size_t HTDeckSwitcherViewController::_itemToKeepStillWhenRemovingIndex(std::size_t index, bool& direction)
{
    const std::size_t top = _indexOfDisplayItem(_topVisibleItem());
    if (index != top && index > 0) {
        direction = false;
        return index - 1;
    }
    // Card 0 has nothing in front of it: the card behind stays still.
    direction = true;
    if (index + 1 < displayItems_.size())
        return index + 1;
    return index > 0 ? index - 1 : index;
}

void HTDeckSwitcherViewController::removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                           bool, int reason,
                                                                                           FinishedCompletion completion)
{
    const std::size_t index = _indexOfDisplayItem(item);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    // Shared by every way out that gets this far: the caller hears first, then the page view is
    // purged. An item that is not in the deck ends the same way.
    auto finish = [weakSelf, item, completion] {
        if (completion)
            completion(true);
        if (auto strong = weakSelf.lock(); strong && strong->pageViewProvider_)
            strong->pageViewProvider_->purgePageViewForDisplayItem(item);
    };
    if (index == kNotFound) {
        finish();
        return;
    }
    const auto remove = [item](Items& items) {
        std::erase_if(items, [&](const auto& listed) { return listed->isEqual(item.get()); });
    };
    const std::size_t last = displayItems_.size() - 1;
    // These two reasons remove at once, without a slide.
    if (reason == kRemovalReasonShortenDismissal || reason == kRemovalReasonUserKill) {
        std::size_t kept = index < last ? index + 1 : (index > 0 ? index - 1 : index);
        if (reason == kRemovalReasonUserKill) {
            // The side chosen when the kill drag began decides which neighbour holds still. For
            // card 2 of five that is card 1 if the direction is behind, otherwise card 3. The last
            // card, 4, may name itself: it is then gone from the list, and the helper puts card 3
            // in its place.
            if (_insertionRemovalStatusForDisplayItem(item).direction != HTDeckInsertionRemovalStatus::kDirectionBehind)
                kept = index < last ? index + 1 : index;
            else
                kept = index > 0 ? index - 1 : std::min(index + 1, last);
        }
        _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(displayItems_[kept], kept, remove);
        finish();
        return;
    }
    // A held card at or behind the leaving one moves forward by one, from 3 to 2 when card 1 goes.
    // The check against 0 keeps the unsigned index from wrapping.
    if (grabbedDraggingIndex_ != kNotFound && grabbedDraggingIndex_ >= index && grabbedDraggingIndex_ > 0)
        --grabbedDraggingIndex_;
    // A card out of sight goes at once, even one that keeps its view off screen (a service): sliding
    // it out would move the cards looked at to close the gap.
    if (!itemContainerForDisplayItem(item) || !_isIndexVisible(index)) {
        auto top = _topVisibleItem();
        const std::size_t topIndex = _indexOfDisplayItem(top);
        _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(top, topIndex == kNotFound ? 0 : topIndex,
                                                                                            remove);
        finish();
        _requestLayout();
        return;
    }
    bool direction = false;
    const std::size_t keptIndex = _itemToKeepStillWhenRemovingIndex(index, direction);
    auto kept = displayItems_[keptIndex];
    // The card stays in displayItems_ for the whole slide, so that it is still laid out while its
    // progress grows from 0 to 1.
    _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(
        item, direction ? HTDeckInsertionRemovalStatus::kDirectionInFront : HTDeckInsertionRemovalStatus::kDirectionBehind,
        HTDeckInsertionRemovalStatus::kStyleSlide, 0);
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item](double value) {
            if (auto strong = weakSelf.lock()) {
                strong->_updateProgressOfInsertingOrRemovingDisplayItemProgress(item, static_cast<float>(1 - value));
                strong->_requestLayout();
            }
        },
        [weakSelf, item, kept, keptIndex, remove, finish] {
            auto strong = weakSelf.lock();
            if (!strong)
                return;
            // The card leaves the list before its status ends. With the status dropped first, a
            // layout in between would show it back in its full place.
            strong->_updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(kept, keptIndex, remove);
            finish();
            strong->_requestLayout();
            strong->_endInsertionOrRemovalOfDisplayItem(item);
        });
}

// Swaps one card for another in the same slot. The replacement must not be equal to the old item,
// because remove takes out everything equal to it. An unlisted item or a null replacement
// completes at once and leaves the list alone.
void HTDeckSwitcherViewController::replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                              const std::shared_ptr<HTDisplayItem>& replacement,
                                                                              ReplaceCompletion completion)
{
    const std::size_t index = _indexOfDisplayItem(item);
    if (index == kNotFound || !replacement) {
        if (completion)
            completion(true, replacement, item);
        return;
    }
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    const auto remove = [item](Items& items) {
        std::erase_if(items, [&](const auto& listed) { return listed->isEqual(item.get()); });
    };
    const auto insert = [replacement, index](Items& items) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(index, items.size())), replacement);
    };
    const std::size_t top = _indexOfDisplayItem(_topVisibleItem());
    const std::size_t topIndex = top == kNotFound ? 0 : top;
    if (!itemContainerForDisplayItem(item)) {
        // Inserting and removing in one mutation leaves the count as it was, so the top slot has
        // the same index on both sides.
        _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(topIndex, topIndex, [&](Items& items) {
            insert(items);
            remove(items);
        });
        if (completion)
            completion(true, replacement, item);
        _requestLayout();
        if (pageViewProvider_)
            pageViewProvider_->purgePageViewForDisplayItem(item);
        return;
    }
    // Both cards are in the list during the slide, with the replacement in front at index and the
    // old one at index + 1. Their progresses always add up to 1: at a value of 0.25 the new card
    // is a quarter out and the old one three quarters out.
    _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(replacement, HTDeckInsertionRemovalStatus::kDirectionBehind,
                                                               HTDeckInsertionRemovalStatus::kStyleSlide, 1);
    _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(item, HTDeckInsertionRemovalStatus::kDirectionBehind,
                                                               HTDeckInsertionRemovalStatus::kStyleSlide, 0);
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(topIndex, topIndex, insert);
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item, replacement](double value) {
            if (auto strong = weakSelf.lock()) {
                strong->_updateProgressOfInsertingOrRemovingDisplayItemProgress(replacement, static_cast<float>(value));
                strong->_updateProgressOfInsertingOrRemovingDisplayItemProgress(item, static_cast<float>(1 - value));
                strong->_requestLayout();
            }
        },
        [weakSelf, item, replacement, topIndex, remove, completion] {
            auto strong = weakSelf.lock();
            if (!strong)
                return;
            strong->_updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(topIndex, topIndex, remove);
            strong->_endInsertionOrRemovalOfDisplayItem(replacement);
            strong->_endInsertionOrRemovalOfDisplayItem(item);
            if (completion)
                completion(true, replacement, item);
            strong->_requestLayout();
            if (strong->pageViewProvider_)
                strong->pageViewProvider_->purgePageViewForDisplayItem(item);
        });
}

void HTDeckSwitcherViewController::scrollViewKillingProgressUpdatedOfContainer(float progress, HTDeckSwitcherItemContainer& container)
{
    auto item = container.displayItem();
    if (!isDisplayItemOfContainerRemovable(container))
        return;
    if (progress == 0) {
        // Back at 0 the drag has let go of the card, so its entry goes and the next drag chooses
        // its side afresh.
        _endInsertionOrRemovalOfDisplayItem(item);
    } else if (std::any_of(statuses_.begin(), statuses_.end(), [&](const auto& entry) { return entry.first->isEqual(item.get()); })) {
        // The side is not worked out again during a drag. The neighbours would otherwise change
        // which of them moves while the finger is still down.
        _updateProgressOfInsertingOrRemovingDisplayItemProgress(item, progress);
    } else {
        auto scroll = scrollView();
        const double offset = scroll->contentOffset().x;
        const double cardWidth = _contentSizeDeltaForItemDeletion();
        const FNRect frame = container.frame();
        bool inFront = false;
        if (_isRightToLeft())
            inFront = frame.minX() < offset || offset + cardWidth + _rootWidth() >= scroll->contentSize().width;
        else
            inFront = offset - cardWidth < 0 || frame.maxX() > offset + scroll->bounds().width();
        // Left to right, the card counts as in front when there is less than one card's width to
        // scroll back, or when its right edge is out of sight. An offset of 100 with a width of
        // 240 gives -140, so in front. Right to left the tests are mirrored.
        _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(
            item, inFront ? HTDeckInsertionRemovalStatus::kDirectionInFront : HTDeckInsertionRemovalStatus::kDirectionBehind,
            HTDeckInsertionRemovalStatus::kStyleKillDrag, std::clamp(progress, 0.0f, 1.0f));
    }
    _requestLayout();
    _restyleAllCards();
}
