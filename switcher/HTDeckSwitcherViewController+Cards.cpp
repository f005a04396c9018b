// The deck's cards: which have views, where they lie, how they look, and what they ask.
#include "switcher/HTDeckSwitcherViewController.h"

#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "foundation/FNLog.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

std::string deckCardKey(const std::shared_ptr<HTDisplayItem>& item)
{
    return item ? item->uniqueStringRepresentation() : std::string();
}

int deckCardsMainDisplayOrientation()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : 1;
}

} // namespace

void HTDeckSwitcherViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    didFinishDismissing_ = false;
    if (scrollView_)
        scrollView_->setScrollEnabled(true);
    PWView::_beginSuspendingMotionEffectsForReason(kParallaxDisablingReason);
    HTWallpaperController::sharedInstance()->suspendWallpaperAnimationForReason(kWallpaperAnimationDisablingReason);
}

void HTDeckSwitcherViewController::viewDidAppear(bool animated)
{
    PWViewController::viewDidAppear(animated);
    if (configuredScrollviewForThisPresentation_ || invalidated_)
        return;
    _updateScrollViewFrameAndContentSize();
    _updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(0, false, nullptr);
    configuredScrollviewForThisPresentation_ = true;
    _requestLayout();
}

void HTDeckSwitcherViewController::viewWillDisappear(bool animated)
{
    PWViewController::viewWillDisappear(animated);
    HTWallpaperController::sharedInstance()->resumeWallpaperAnimationForReason(kWallpaperAnimationDisablingReason);
    PWView::_endSuspendingMotionEffectsForReason(kParallaxDisablingReason);
}

// The scroll view's frame is its bounds carried through its transform, so at most offsets it comes
// back a rounding error away from the size it was given; only a real change of size counts.
static bool deckCardsRectsDifferBeyondNoise(const FNRect& a, const FNRect& b)
{
    constexpr double kNoise = 1e-6;
    return std::fabs(a.minX() - b.minX()) > kNoise || std::fabs(a.minY() - b.minY()) > kNoise ||
           std::fabs(a.width() - b.width()) > kNoise || std::fabs(a.height() - b.height()) > kNoise;
}

void HTDeckSwitcherViewController::viewWillLayoutSubviews()
{
    _applyPrototypeSettingsToConstants();
    if (backgroundDarkeningView_)
        backgroundDarkeningView_->setFrame(view()->bounds());
    if (suggestionViewController_)
        suggestionViewController_->view()->setFrame(view()->bounds());
    if (!configuredScrollviewForThisPresentation_ || !scrollView_)
        return;
    // The root view takes its size from the switcher after the deck was first set up: the cards
    // keep their scroll progress across the change.
    if (deckCardsRectsDifferBeyondNoise(scrollView_->frame(), view()->bounds())) {
        const double progress = _normalizedScrollProgress();
        _updateScrollViewFrameAndContentSize();
        _setNormalizedScrollProgressAnimatedCompletion(progress, false, nullptr);
    }
    _updateVisibleItems();
    for (const auto& [key, container] : visibleItemContainers_) {
        const std::size_t index = _indexOfDisplayItem(container->displayItem());
        if (index == kNotFound)
            continue;
        container->setTransform(FNAffineTransform::identity());
        container->setFrame(_frameForIndex(index));
        container->setTransform(_transformForIndex(index));
    }
    // Card 0 ends on top.
    for (auto item = displayItems_.rbegin(); item != displayItems_.rend(); ++item)
        if (auto container = itemContainerForDisplayItem(*item))
            scrollView_->bringSubviewToFront(container);
    _restyleAllCards();
}

void HTDeckSwitcherViewController::_restyleAllCards()
{
    for (const auto& [key, container] : std::map(visibleItemContainers_))
        _applyStyleToItemContainerForceRealBlur(*container, false);
}

std::shared_ptr<HTDeckSwitcherItemContainer>
HTDeckSwitcherViewController::itemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    auto found = visibleItemContainers_.find(deckCardKey(item));
    return found == visibleItemContainers_.end() ? nullptr : found->second;
}

std::shared_ptr<HTDeckSwitcherItemContainer>
HTDeckSwitcherViewController::_itemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto existing = itemContainerForDisplayItem(item))
        return existing;
    auto container = HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(view()->bounds(), item, self());
    container->setPageView(pageViewProvider_->pageViewForDisplayItemSynchronously(item, transitioning_ && presenting_));
    _applyStyleToItemContainerForceRealBlur(*container, true);
    return container;
}

void HTDeckSwitcherViewController::_removeItemContainerForKey(const std::string& key)
{
    auto found = visibleItemContainers_.find(key);
    if (found == visibleItemContainers_.end())
        return;
    auto container = found->second;
    visibleItemContainers_.erase(found);
    container->respondToBecomingInvisibleIfNecessary();
    container->removeFromSuperview();
    _didRemoveVisibleItemContainerForDisplayItem(container->displayItem());
}

bool HTDeckSwitcherViewController::_wantsToStayInViewHierarchy(const std::shared_ptr<HTDisplayItem>& item) const
{
    if (!item)
        return false;
    const std::string& type = item->type();
    if (type == HTDisplayItemTypeSwitcherService || type == HTDisplayItemTypeRemoteAlert || type == HTDisplayItemTypeHomeScreen)
        return true;
    if (returnToDisplayItem_ && item->isEqual(returnToDisplayItem_.get()) &&
        (type == HTDisplayItemTypeApp || type == HTDisplayItemTypeWebApp))
        return true;
    if (!pageViewProvider_)
        return false;
    const auto& hosted = pageViewProvider_->currentlyHostedDisplayItems();
    return hosted.find({item->type(), item->displayIdentifier()}) != hosted.end();
}

void HTDeckSwitcherViewController::_updateVisibleItems()
{
    PWView::performWithoutAnimation([&] {
        std::size_t first = kNotFound;
        std::size_t last = 0;
        std::size_t visibleCount = 0;
        for (std::size_t index = 0; index < displayItems_.size(); ++index) {
            const auto& item = displayItems_[index];
            const bool stays = _wantsToStayInViewHierarchy(item);
            const bool visible = _isIndexVisible(index);
            if (visible) {
                first = std::min(first, index);
                last = std::max(last, index);
                ++visibleCount;
            }
            if (!visible && !stays) {
                _removeItemContainerForKey(deckCardKey(item));
                continue;
            }
            if (itemContainerForDisplayItem(item))
                continue;
            auto container = _itemContainerForDisplayItem(item);
            container->setFrame(_frameForIndex(index));
            container->setTransform(_transformForIndex(index));
            scrollView_->addSubview(container);
            visibleItemContainers_[deckCardKey(item)] = container;
            container->prepareToBecomeVisibleIfNecessary();
            container->layoutIfNeeded();
            _didAddVisibleItemContainerForDisplayItem(container, item);
        }
        std::vector<std::string> gone;
        for (const auto& [key, container] : visibleItemContainers_)
            if (_indexOfDisplayItem(container->displayItem()) == kNotFound)
                gone.push_back(key);
        for (const auto& key : gone)
            _removeItemContainerForKey(key);
        if (first == kNotFound)
            visibleItemRange_ = {0, 0};
        else
            visibleItemRange_ = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last - first + 1)};
        if (visibleItemRange_.second != visibleCount)
            FNLog("The range of visible items in the switcher should never be discontinuous");
        pageViewProvider_->updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(
            visibleItemRange_.first, visibleItemRange_.second, scrollViewLastScrolledForward_, Items(displayItems_));
    });
}

bool HTDeckSwitcherViewController::_isAboveTransitioningItem(std::size_t index, bool duringPresentation, bool endingOffScreen)
{
    const std::size_t initial = _indexOfDisplayItem(initialDisplayItem_);
    if (initial == kNotFound || index >= initial)
        return false;
    bool above = false;
    if (duringPresentation)
        above = (transitioning_ || didFinishDismissing_) && (presenting_ || didFinishDismissing_);
    else
        above = ((transitioning_ && finishingAfterBeingInteractive_) || didFinishDismissing_) && (!presenting_ || didFinishDismissing_);
    return above && (!endingOffScreen || !_isIndexVisible(index));
}

double HTDeckSwitcherViewController::_titleAndIconOpacity() const
{
    if (shouldHideTitlesAndIconsForInteraction_)
        return 0;
    if (transitioning_ && !presenting_ && finishingAfterBeingInteractive_)
        return 0;
    return 1;
}

void HTDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(HTDeckSwitcherItemContainer& container, bool forceRealBlur)
{
    const std::size_t index = _indexOfDisplayItem(container.displayItem());
    if (index == kNotFound)
        return;
    const double opacity = _opacityForIndex(index);
    const double blur = _blurForIndex(index);
    const bool returning = transitioning_ && !presenting_ && returnToDisplayItem_ &&
                           container.displayItem()->isEqual(returnToDisplayItem_.get());
    const bool rasterize = container.blurEnabled() && !returning &&
                           ((!forceRealBlur && opacity < 0.5 && !interactive_) || (blur > 0 && transitioning_ && !presenting_));
    double alpha = opacity;
    if (_isAboveTransitioningItem(index, true, true) || _isAboveTransitioningItem(index, false, true))
        alpha = 0;
    else if (_isAboveTransitioningItem(index, true, false))
        alpha = transitionParameters_.progress;
    else if (returning)
        alpha = 1;
    else if (didFinishDismissing_ && std::fabs(transitionParameters_.initialItemTranslation - 1) < FLT_EPSILON)
        alpha = returnToDisplayItem_ && container.displayItem()->displayIdentifier() == returnToDisplayItem_->displayIdentifier()
                    ? opacity
                    : 0;
    const auto applyTitles = [&] {
        const bool ownTitles = _shouldShowIconAndTitleInItemContainers();
        container.setTitleOpacity(ownTitles ? static_cast<float>(_titleOpacityForIndex(index)) : 0);
        container.setTitleAndIconOpacity(ownTitles ? static_cast<float>(_titleAndIconOpacity()) : 0);
    };
    if (rasterize) {
        if (!(container.layer()->shouldRasterize() && container.contentBlurRadiusProgress() == 0.5f)) {
            container.setContentBlurRadiusProgress(0.5f);
            applyTitles();
            container.layer()->setShouldRasterize(true);
        }
    } else {
        container.layer()->setShouldRasterize(false);
        container.setContentCornerRadiusProgress(transitionParameters_.cornerRadiusProgress);
        applyTitles();
        container.setContentBlurRadiusProgress(static_cast<float>(returning ? blur * transitionParameters_.progress : blur));
    }
    _applyVisibleMarginToItemContainer(container);
    container.setAlpha(alpha);
    container.setContentPageViewScale(static_cast<float>(1 - 0.25 * transitionParameters_.progress));
    container.setKillGestureHysteresis(_killGestureHysteresis());
}

void HTDeckSwitcherViewController::_applyVisibleMarginToItemContainer(HTDeckSwitcherItemContainer& container)
{
    const std::size_t index = _indexOfDisplayItem(container.displayItem());
    if (!container.blurEnabled() || index == kNotFound)
        return;
    const double progress = _normalizedScrollProgress();
    const std::size_t count = displayItems_.size();
    const FNRect own =
        _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            index, count, transitionParameters_, progress, false, false, false);
    double margin = own.width();
    if (index > 0 && container.killingProgress() == 0) {
        const HTSwitcherTransitionParameters presented{1, 1, 0, 0};
        for (std::size_t k = 1; k <= 3 && k <= index; ++k) {
            const std::size_t front = index - k;
            auto frontContainer = itemContainerForDisplayItem(displayItems_[front]);
            if (!frontContainer || frontContainer->killingProgress() != 0 || _opacityForIndexScrollProgress(front, progress) < 1)
                continue;
            const FNRect frontFrame =
                _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
                    front, count, presented, progress, false, false, false);
            const double scale =
                _scaleForTransformForIndexProgressPresentedScrollProgress(index, transitionParameters_.progress, progress);
            margin = std::fabs(frontFrame.minX() - own.minX()) / (scale > 0 ? scale : 1);
            break;
        }
    }
    container.setUnobscuredMargin(static_cast<float>(margin));
}

std::size_t HTDeckSwitcherViewController::_topIndexAtPoint(FNPoint point) const
{
    std::size_t result = 0;
    bool any = false;
    for (const auto& [key, container] : visibleItemContainers_) {
        const std::size_t index = _indexOfDisplayItem(container->displayItem());
        if (index == kNotFound)
            continue;
        result = any ? std::max(result, index) : index;
        any = true;
    }
    const bool rightToLeft = _isRightToLeft();
    for (const auto& [key, container] : visibleItemContainers_) {
        const std::size_t index = _indexOfDisplayItem(container->displayItem());
        if (index == kNotFound)
            continue;
        const FNRect frame = container->frame();
        if (rightToLeft ? point.x <= frame.maxX() : point.x >= frame.minX())
            result = std::min(result, index);
    }
    return result;
}

std::shared_ptr<HTAppSwitcherPageView> HTDeckSwitcherViewController::pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (!item || !isViewLoaded())
        return nullptr;
    // The suggestion's slide-up page stands for the application it opened.
    if (item->type() == HTDisplayItemTypeCarryoverApp)
        return suggestionViewController_ ? suggestionViewController_->dismissingSuggestionPageView() : nullptr;
    auto container = itemContainerForDisplayItem(item);
    if (!container && _indexOfDisplayItem(item) != kNotFound)
        container = _itemContainerForDisplayItem(item);
    return container ? container->pageView() : nullptr;
}

void HTDeckSwitcherViewController::invalidate()
{
    if (std::exchange(invalidated_, true))
        return;
    blocksToPerformWhenScrollingEnds_.clear();
    configuredScrollviewForThisPresentation_ = false;
    if (isViewLoaded())
        _updateVisibleItems();
    if (wallpaperConfigured_)
        _animateWallpaperDismissal();
    _unhostSideApp();
    for (const auto& animation : slideAnimations_)
        animation->stop();
    slideAnimations_.clear();
    if (transitionAnimation_)
        transitionAnimation_->stop();
}

// HTDeckSwitcherItemContainerDelegate

bool HTDeckSwitcherViewController::isDisplayItemOfContainerRemovable(HTDeckSwitcherItemContainer& container)
{
    auto owner = delegate();
    return owner && owner->switcherContentControllerCanDeleteItem(*this, container.displayItem());
}

bool HTDeckSwitcherViewController::shouldShowIconAndLabelOfContainer(HTDeckSwitcherItemContainer& container)
{
    const std::string& type = container.displayItem()->type();
    return type != HTDisplayItemTypeHomeScreen && type != HTDisplayItemTypeRemoteAlert;
}

void HTDeckSwitcherViewController::killDisplayItemOfContainerWithVelocity(HTDeckSwitcherItemContainer& container, float)
{
    auto item = container.displayItem();
    if (auto owner = delegate())
        owner->switcherContentControllerDeletedItem(*this, item);
    _endInsertionOrRemovalOfDisplayItem(item);
}

bool HTDeckSwitcherViewController::canSelectDisplayItemOfContainerNumberOfTaps(HTDeckSwitcherItemContainer&, int taps)
{
    if (taps >= 2)
        return true;
    return std::fabs(switcherScrollView()->contentOffsetVelocity().x) <= 0.3;
}

void HTDeckSwitcherViewController::selectedDisplayItemOfContainer(HTDeckSwitcherItemContainer& container)
{
    auto scroll = scrollView();
    scroll->setContentOffset(scroll->contentOffset());
    if (auto owner = delegate())
        owner->switcherContentControllerSelectedItem(*this, container.displayItem());
}

FNRect HTDeckSwitcherViewController::frameForPageViewOfContainerFullyPresented(HTDeckSwitcherItemContainer& container,
                                                                              bool fullyPresented)
{
    return _frameForPageViewOfDisplayItemFullyPresented(container.displayItem(), fullyPresented);
}

FNRect HTDeckSwitcherViewController::_frameForPageViewOfDisplayItemFullyPresented(const std::shared_ptr<HTDisplayItem>& item,
                                                                                 bool fullyPresented)
{
    const FNSize content = _contentSizeForPageViewOfDisplayItem(item);
    const FNSize page = _sizeForPageViewOfDisplayItemProgressPresented(item, fullyPresented ? 1 : transitionParameters_.progress);
    return FNRect::make(0, content.height - page.height, page.width, page.height);
}

float HTDeckSwitcherViewController::minimumVerticalTranslationForKillingOfContainer(HTDeckSwitcherItemContainer& container)
{
    return static_cast<float>(container.convertRectToView(container.bounds(), view().get()).minY());
}

// HTDeckSwitcherPageViewProviderDelegate

int HTDeckSwitcherViewController::orientationForPageViewFromProvider(HTDeckSwitcherPageViewProvider&)
{
    return deckCardsMainDisplayOrientation();
}

std::shared_ptr<HTDisplayItem> HTDeckSwitcherViewController::initialDisplayItemForPageViewFromProvider(HTDeckSwitcherPageViewProvider&)
{
    return initialDisplayItem_;
}

std::shared_ptr<HTDisplayItem>
HTDeckSwitcherViewController::nextDisplayItemForInteractiveTransitionForPageViewFromProvider(HTDeckSwitcherPageViewProvider&)
{
    return interactive_ ? nextDisplayItem() : nullptr;
}

std::shared_ptr<HTLayoutState> HTDeckSwitcherViewController::initialLayoutStateForPageViewFromProvider(HTDeckSwitcherPageViewProvider&)
{
    return initialLayoutState_;
}

FNSize HTDeckSwitcherViewController::sizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item,
                                                                    HTDeckSwitcherPageViewProvider&)
{
    return _sizeForPageViewOfDisplayItemProgressPresented(item, transitionParameters_.progress);
}

FNSize HTDeckSwitcherViewController::contentSizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item,
                                                                           HTDeckSwitcherPageViewProvider&)
{
    return _contentSizeForPageViewOfDisplayItem(item);
}

std::shared_ptr<PWViewController> HTDeckSwitcherViewController::containerViewControllerForPageViewFromProvider(HTDeckSwitcherPageViewProvider&)
{
    return contentViewController();
}
