/*
 * Lays out a horizontal deck of app cards in which index 0 is the front card and higher indexes
 * lie further back. The scroll view supplies a content offset, which is normalised to a progress
 * value where 0 brings the front card to rest and larger values bring back cards forward. Progress
 * and card index give a depth, and depth in turn drives x position, scale, blur and title opacity.
 * Insertions and removals under way, held in statuses_, shift the index that enters the depth, so
 * the neighbours close up or make room gradually. The curve's coefficients are shared by the whole
 * process and are copied from the settings at construction and again on a settings change.
 */
#include "switcher/HTDeckSwitcherViewController.h"

#include "layout/HTLayoutState.h"

#include "layout/HTSceneLayoutViewController.h"

#include "workspace/HTMainDisplaySceneManager.h"

#include "workspace/HTSceneManagerCoordinator.h"

#include "applications/HTDisplayItem.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWDynamicValueAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// The layout constants, process-wide like the tunables they copy.
struct HTDeckLayoutConstants {
    // The a and b coefficients shape the curve a + width * exp(b * depth) that turns depth into a
    // leading offset: a shifts the result in points, b sets how fast cards spread apart as they
    // come forward.
    double aExpLayoutCoeff = -18.0;
    double bExpLayoutCoeff = 9.0;
    // Difference in depth between neighbouring cards. The inverse from depth to progress divides
    // by it, so it must not be zero.
    double depthPadding = 0.13;
    // A and B place the fade-out of titles as cards come to lie further back, C and D their
    // fade-in; A and C are the starting depths with the sign reversed, B and D the slopes.
    double titleOpacityACoeff = 0.17;
    double titleOpacityBCoeff = 8.0;
    double titleOpacityCCoeff = 0.015;
    double titleOpacityDCoeff = 40.0;
};

HTDeckLayoutConstants& deckLayoutConstants()
{
    static HTDeckLayoutConstants constants;
    return constants;
}

// Falls back to 1 without a main screen, so rounding by this scale still has a usable factor.
double deckMainScreenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// A missing screen gives 0, which puts a device in the smaller class of the height comparisons
// below.
double deckMainScreenReferenceHeight()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds().size.height : 0;
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect. A card
// whose left edge lies exactly at the root's right edge counts as off screen.
bool deckRectsIntersect(const FNRect& a, const FNRect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool deckIsHomeScreenItem(const std::shared_ptr<HTDisplayItem>& item)
{
    return item && item->isHomeScreenDisplayItem();
}

} // namespace

HTDeckSwitcherViewController::HTDeckSwitcherViewController()
    : settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings())
{
    _applyPrototypeSettingsToConstants();
}

// Larger or denser screens get the smaller factor. A phone with reference height 736 gets 0.5,
// while one of exactly 667 gets 0.75 because the limit itself is excluded.
double HTDeckSwitcherViewController::snapshotScale()
{
    if (HTDeviceIsTablet())
        return deckMainScreenScale() >= 2 ? 0.5 : 0.75;
    if (HTDeviceIsPhone() || HTDeviceIsMediaPlayer())
        return deckMainScreenReferenceHeight() > 667 ? 0.5 : 0.75;
    return 0.75;
}

void HTDeckSwitcherViewController::loadView()
{
    auto root = std::make_shared<PWView>(PWScreen::mainScreen() ? PWScreen::mainScreen()->_referenceBounds() : FNRect{});
    setView(root);
}

void HTDeckSwitcherViewController::viewDidLoad()
{
    // self() relies on shared_from_this(), so the controller must already be owned by a shared_ptr
    // here; this wiring could not be done in the constructor.
    auto me = self();
    pageViewProvider_ = std::make_shared<HTDeckSwitcherPageViewProvider>(me);
    scrollViewLastScrolledForward_ = true;
    scrollViewLastContentOffset_ = {0, 0};
    auto root = view();
    root->setBackgroundColor(PWColor::clearColor());
    scrollView_ = std::make_shared<HTAppSwitcherScrollView>(root->bounds());
    scrollView_->setHorizontalDecelerationFactor(0.996);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setScrollsToTop(false);
    scrollView_->setBackgroundColor(PWColor::clearColor());
    scrollView_->setClipsToBounds(false);
    scrollView_->setDelegate(me);
    root->addSubview(scrollView_);
    // Items may have been set before the view was loaded. setDisplayItems() merely stores them in
    // that case, so the content is sized for them here.
    scrollView_->setContentSize(_scrollViewContentSizeForDisplayItemCount(displayItems_.size()));
    // The suggestion banner lies over the whole deck, under the cards' bottom edge.
    suggestionViewController_ = std::make_shared<HTSwitcherAppSuggestionViewController>();
    suggestionViewController_->setDelegate(me);
    addChildViewController(suggestionViewController_);
    suggestionViewController_->view()->setFrame(root->bounds());
    root->addSubview(suggestionViewController_->view());
    suggestionViewController_->didMoveToParentViewController(me);
    // Hands over a suggestion that arrived before this child controller existed.
    suggestionViewController_->setBestAppSuggestion(bestAppSuggestion_);
    if (settings_)
        settings_->addKeyObserver(me);
}

HTDeckSwitcherViewController::~HTDeckSwitcherViewController()
{
    // The scroll view is handed out as a shared_ptr and may outlive this controller, so it is
    // detached, and the running animations are stopped, before the members go.
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
    for (const auto& animation : slideAnimations_)
        animation->stop();
    if (transitionAnimation_)
        transitionAnimation_->stop();
}

void HTDeckSwitcherViewController::setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    bestAppSuggestion_ = suggestion;
    if (suggestionViewController_)
        suggestionViewController_->setBestAppSuggestion(suggestion);
}

void HTDeckSwitcherViewController::suggestionViewControllerActivatedSuggestion(HTSwitcherAppSuggestionViewController&,
                                                                              const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    if (auto target = delegate())
        target->switcherContentControllerActivatedBestAppSuggestion(*this, suggestion);
}

// Takes the orientation from the main display's current layout state and falls back to 1 if a link
// in that chain is absent.
int HTDeckSwitcherViewController::orientationForSuggestionViewController(HTSwitcherAppSuggestionViewController&)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : 1;
}

std::shared_ptr<HTDeckSwitcherViewController> HTDeckSwitcherViewController::self()
{
    return std::static_pointer_cast<HTDeckSwitcherViewController>(shared_from_this());
}

std::shared_ptr<PWViewController> HTDeckSwitcherViewController::contentViewController()
{
    return std::static_pointer_cast<PWViewController>(shared_from_this());
}

std::shared_ptr<PWScrollView> HTDeckSwitcherViewController::scrollView()
{
    // Asking for the view first makes sure it is loaded, because scrollView_ is not created until
    // viewDidLoad().
    view();
    return scrollView_;
}

std::shared_ptr<HTAppSwitcherScrollView> HTDeckSwitcherViewController::switcherScrollView()
{
    view();
    return scrollView_;
}

void HTDeckSwitcherViewController::setDisplayItems(const Items& items)
{
    // Sizes are compared first because std::equal takes no end for the second list and would read
    // past a shorter one. A null entry makes the lists count as different.
    const bool same = items.size() == displayItems_.size() &&
                      std::equal(items.begin(), items.end(), displayItems_.begin(),
                                 [](const auto& a, const auto& b) { return a && b && a->isEqual(b.get()); });
    if (same)
        return;
    displayItems_ = items;
    // Stop here while there is no view: the next call reaches for view() and would load it early.
    if (!isViewLoaded())
        return;
    _updateScrollViewFrameAndContentSize();
    _requestLayout();
}

void HTDeckSwitcherViewController::_updateScrollViewFrameAndContentSize()
{
    auto scroll = scrollView();
    scroll->setFrame(view()->bounds());
    scroll->setContentSize(_scrollViewContentSizeForDisplayItemCount(displayItems_.size()));
}

void HTDeckSwitcherViewController::_requestLayout()
{
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void HTDeckSwitcherViewController::_layoutNow()
{
    if (!isViewLoaded())
        return;
    // layoutIfNeeded() acts on a pending request, so the view is marked first to force a pass even
    // when nothing was pending.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void HTDeckSwitcherViewController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    // The key is ignored and the whole set of constants is copied again. This has to come before
    // restyling and layout, which read them.
    _applyPrototypeSettingsToConstants();
    _restyleAllCards();
    _requestLayout();
}

// Linear search by isEqual(), not by pointer, so another object describing the same item is found.
// The first match wins, and null or an unlisted item gives kNotFound.
std::size_t HTDeckSwitcherViewController::_indexOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    if (!item)
        return kNotFound;
    for (std::size_t index = 0; index < displayItems_.size(); ++index)
        if (displayItems_[index]->isEqual(item.get()))
            return index;
    return kNotFound;
}

bool HTDeckSwitcherViewController::_isRightToLeft() const
{
    return PWApplication::userInterfaceLayoutDirection() == 1;
}

FNRect HTDeckSwitcherViewController::_rootBounds()
{
    return view()->bounds();
}

double HTDeckSwitcherViewController::_rootWidth()
{
    return _rootBounds().width();
}

// Scroll progress and content offset

FNSize HTDeckSwitcherViewController::_scrollViewContentSizeForDisplayItemCount(std::size_t count)
{
    // The content is one root width per card. Five cards on a 400-point root give 2000 points,
    // which leaves a scroll range of 1600.
    const FNRect bounds = _rootBounds();
    return {bounds.width() * static_cast<double>(count), bounds.height()};
}

double HTDeckSwitcherViewController::_contentSizeDeltaForItemDeletion()
{
    // Must agree with the content size above, where dropping one card takes away one root width.
    return _rootWidth();
}

double HTDeckSwitcherViewController::_horizontalScrollRange()
{
    auto scroll = scrollView();
    // Zero with one card and negative with none, when the content has no width; callers have to
    // allow for both.
    return scroll->contentSize().width - scroll->bounds().width();
}

double HTDeckSwitcherViewController::_normalizedScrollProgress()
{
    // Left to right, progress runs against the offset: with a range of 1600, x = 400 is a fraction
    // of 0.25 and a progress of 0.75. Right to left it is the fraction itself. A zero range is
    // treated as fraction 0 to avoid the division.
    const double range = _horizontalScrollRange();
    const double fraction = range != 0 ? scrollView()->contentOffset().x / range : 0;
    return _isRightToLeft() ? fraction : 1 - fraction;
}

void HTDeckSwitcherViewController::_setNormalizedScrollProgressAnimatedCompletion(double progress, bool animated,
                                                                                 ScrollingCompletion completion)
{
    const double range = _horizontalScrollRange();
    double x = range * (_isRightToLeft() ? progress : 1 - progress);
    // With a single card the range is 0 and the progress computed for a depth can be infinite, and
    // their product is NaN. std::clamp would pass NaN through, so it is replaced first.
    if (std::isnan(x))
        x = 0;
    // The upper bound is kept at 0 or above because an empty deck has a negative range, and
    // std::clamp requires its bounds in order.
    x = std::clamp(x, 0.0, std::max(range, 0.0));
    _setContentOffsetAnimatedCompletion({x, scrollView()->contentOffset().y}, animated, std::move(completion));
}

// Depth

double HTDeckSwitcherViewController::_effectiveIndexForIndex(std::size_t index) const
{
    // A card's index corrected for insertions and removals in progress. A change with direction
    // Behind pulls the cards after it forward: if card 1 is at progress 0.5, card 3 counts as 2.5.
    // With another direction the cards before it are pushed back instead, so card 0 would count as
    // 0.5. Progress is clamped to 0..1, so overshoot shifts no card by more than one place per
    // status.
    double effective = static_cast<double>(index);
    for (const auto& [item, status] : statuses_) {
        const std::size_t listed = _indexOfDisplayItem(item);
        const double progress = std::clamp(static_cast<double>(status.progress), 0.0, 1.0);
        if (listed != kNotFound && listed < index && status.direction == HTDeckInsertionRemovalStatus::kDirectionBehind)
            effective -= progress;
        // An item no longer listed lies after every card.
        if ((listed == kNotFound || listed > index) && status.direction != HTDeckInsertionRemovalStatus::kDirectionBehind)
            effective += progress;
    }
    return static_cast<float>(effective);
}

double HTDeckSwitcherViewController::_effectiveInsertionRemovalSlideInProgressForIndex(std::size_t index) const
{
    // An index outside the list gets no slide, and neither does a status of another style, which
    // shows itself through the effective index alone.
    if (index >= displayItems_.size())
        return 0;
    const HTDeckInsertionRemovalStatus status = _insertionRemovalStatusForDisplayItem(displayItems_[index]);
    return status.style == HTDeckInsertionRemovalStatus::kStyleSlide ? status.progress : 0;
}

double HTDeckSwitcherViewController::_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(
    std::size_t index, std::size_t count, double scrollProgress, bool ignoringKillOffset) const
{
    if (!_shouldUseDepth())
        return 0;
    const double effective = ignoringKillOffset ? static_cast<double>(index) : _effectiveIndexForIndex(index);
    const double padding = deckLayoutConstants().depthPadding;
    const double items = count > 0 ? static_cast<double>(count - 1) : -1.0;
    return padding * (items * scrollProgress - effective) - 0.2;
}

// Solves the depth formula above for progress, so the two must change together, including the 0.2.
// Card 1 of five at depth -0.2 gives 0.13 / 0.52 = 0.25. With one card the divisor is zero and the
// result is not finite, which _setNormalizedScrollProgressAnimatedCompletion() copes with.
double HTDeckSwitcherViewController::_scrollProgressForIndexDisplayItemsCountDepthIgnoringKillOffset(
    std::size_t index, std::size_t count, double depth, bool ignoringKillOffset) const
{
    // Without depth the forward method returns 0 for whatever progress it is given, so there is
    // nothing to invert.
    if (!_shouldUseDepth())
        FNRaiseInternalInconsistency("Should not have called this if depth is not being used.");
    const double effective = ignoringKillOffset ? static_cast<double>(index) : _effectiveIndexForIndex(index);
    const double padding = deckLayoutConstants().depthPadding;
    return (padding * effective + depth + 0.2) / (padding * static_cast<double>(count) - padding);
}

// Positions

float HTDeckSwitcherViewController::_leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
    std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
    bool ignoringKillingAdjustments)
{
    // Distance of the unscaled card from the leading edge, before mirroring and scroll offset. On
    // a 400-point root with the default constants, depth -0.2 gives -18 + 66.1 - 50, about -2,
    // while -0.07 gives about 145, so cards spread out quickly as they come forward. A transition
    // progress of 0 collapses the offset to 0.
    const HTDeckLayoutConstants& constants = deckLayoutConstants();
    const double width = _rootWidth();
    const double progress = parameters.progress;
    const double depth =
        _depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(index, count, scrollProgress, ignoringKillingAdjustments);
    return static_cast<float>(progress * (constants.aExpLayoutCoeff + width * std::exp(constants.bExpLayoutCoeff * depth)) -
                              0.125 * width * progress);
}

// Builds the x origin in leading coordinates, mirrors it for right to left, then moves it into
// scroll content coordinates. The order matters: adjustments before the mirroring are measured
// from the leading edge, later ones from the left.
FNRect HTDeckSwitcherViewController::
    _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringScrollOffset, bool ignoringKillingAdjustments, bool)
{
    const FNRect bounds = _rootBounds();
    const double width = bounds.width();
    const bool rightToLeft = _isRightToLeft();
    double m = _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        index, count, parameters, scrollProgress, ignoringKillingAdjustments);
    // While an insertion or removal runs, the front card may not fall short of the stored minimum
    // origin.
    if (index == 0 && !statuses_.empty())
        m = std::max(m, topmostItemMinimumFrameXOrigin_);
    // On dismissal the cards in front of the one being returned to move out of the way. At
    // progress 0.25 on a 400-point root they shift by 0.75 * 430 = 322.5 points. If the return
    // item is not listed, the limit is 0 and no card moves.
    if (transitioning_ && !presenting_ && parameters.progress < 1) {
        const std::size_t returnTo = _indexOfDisplayItem(returnToDisplayItem_);
        if (index < (returnTo == kNotFound ? 0 : returnTo))
            m += (1 - parameters.progress) * (width + 30);
    }
    if (!ignoringKillingAdjustments) {
        const double slide = _effectiveInsertionRemovalSlideInProgressForIndex(index);
        if (slide > 0)
            m += rightToLeft ? -width * slide : width * slide;
    }
    if (rightToLeft)
        m = width - m;
    if (!ignoringKillingAdjustments && transitioning_ && presenting_ && parameters.initialItemTranslation > 0) {
        const std::size_t initial = _indexOfDisplayItem(initialDisplayItem_);
        // Replaces the computed position of the initial card, or of card 0 if that item is not
        // listed. The subtracted term is the inset that scaling about the centre adds, so the
        // visible edge lands on the translation: width 400, scale 0.75 and translation 0.5 give
        // 200 - 50 = 150, and the scaled edge sits at 200.
        if (index == (initial == kNotFound ? 0 : initial)) {
            const double scale = _scaleForTransformForIndexProgressPresentedScrollProgress(index, parameters.progress, scrollProgress);
            m = width * std::min(static_cast<double>(parameters.initialItemTranslation), 1.0) - (width - width * scale) / 2;
            if (rightToLeft)
                m = width - m;
        }
    }
    if (!ignoringScrollOffset) {
        const double content = _scrollViewContentSizeForDisplayItemCount(count).width;
        // Adds back the content offset that belongs to this progress, so the card keeps its place
        // on screen as the content scrolls underneath. Right to left, m marks the card's right
        // edge after mirroring, and subtracting the width turns it into the origin.
        m += (rightToLeft ? scrollProgress : 1 - scrollProgress) * (content - width);
        if (rightToLeft)
            m -= width;
    }
    const double scale = deckMainScreenScale();
    return FNRect::make(HTFloatRoundForScale(m, scale), HTFloatRoundForScale(bounds.origin.y, scale), width, bounds.height());
}

FNRect HTDeckSwitcherViewController::_frameForIndex(std::size_t index)
{
    return _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        index, displayItems_.size(), transitionParameters_, _normalizedScrollProgress(), false, false, false);
}

// Undoes the leading offset curve to find the progress at which a card has the given x origin,
// then goes through the inverse depth formula. It ignores kill adjustments and needs a nonzero
// progressPresented, by which it divides.
double HTDeckSwitcherViewController::_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
    std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset)
{
    if (!ignoringScrollOffset)
        FNRaiseInternalInconsistency("Inverse only works when ignoringScrollOffset");
    const HTDeckLayoutConstants& constants = deckLayoutConstants();
    const double width = _rootWidth();
    double depth = 0;
    if (width > 0) {
        // Undoes the mirroring, so the rest works from the leading edge in both layout directions.
        const double x = _isRightToLeft() ? width - frameOrigin : frameOrigin;
        const double offset = progressPresented * 0.125 * width + x;
        const double leading = offset / progressPresented;
        const double threshold = static_cast<float>(constants.aExpLayoutCoeff + 1);
        // The logarithm needs leading to be greater than a, and plunges as it gets close. From a +
        // 1 downwards, -17 with the default, the curve is continued by a straight line in the
        // offset, which keeps the result finite for origins far off the leading side.
        if (leading - threshold > 0)
            depth = std::log((leading - constants.aExpLayoutCoeff) / width) / constants.bExpLayoutCoeff;
        else
            depth = std::log((threshold / progressPresented - constants.aExpLayoutCoeff) / width) / constants.bExpLayoutCoeff +
                    offset / width - threshold / width;
    }
    return _scrollProgressForIndexDisplayItemsCountDepthIgnoringKillOffset(index, count, depth, true);
}

// Where the card in front of the centred one should rest. For width 400 and a margin of 20 this is
// 400 - 50 - 20 = 330, or 70 right to left, its mirror image.
double HTDeckSwitcherViewController::_desiredXOriginForQuantizedTopPage()
{
    const FNRect bounds = _rootBounds();
    const double width = bounds.width();
    const double centring = (width - 0.75 * width) / 2;
    const double margin = _preferredRestingVisibleMarginForBounds(bounds);
    return _isRightToLeft() ? centring + margin : width - centring - margin;
}

double HTDeckSwitcherViewController::_scrollProgressForCenteringIndex(std::size_t index)
{
    if (index == 0)
        return 0;
    // Centres a card by placing the one in front of it, hence index - 1; card 0 has none and takes
    // progress 0. For cards near the back the result can exceed 1, so it needs the clamping done
    // when the progress is set.
    return _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
        index - 1, displayItems_.size(), 1, _desiredXOriginForQuantizedTopPage(), true);
}

double HTDeckSwitcherViewController::_preferredRestingVisibleMarginForBounds(const FNRect& bounds) const
{
    return HTDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(bounds);
}

// Scale

double HTDeckSwitcherViewController::_scaleForTransformForIndexProgressPresentedScrollProgress(
    std::size_t index, double progressPresented, double scrollProgress) const
{
    const double depth =
        _depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(index, displayItems_.size(), scrollProgress, false);
    // Cards further back are drawn smaller: at full presentation, depth -0.2 takes 0.024 off the
    // base scale and depth -0.72 takes 0.0864. The depth term vanishes at progress 0.
    return _scaleForPresentedProgress(progressPresented) + progressPresented * static_cast<double>(0.12f) * depth;
}

FNAffineTransform HTDeckSwitcherViewController::_transformForIndexProgressPresentedScrollProgress(
    std::size_t index, double progressPresented, double scrollProgress) const
{
    double scale = _scaleForTransformForIndexProgressPresentedScrollProgress(index, progressPresented, scrollProgress);
    // Companion to the minimum x origin in the frame calculation: the front card also keeps a
    // minimum scale while a status is active.
    if (index == 0 && !statuses_.empty())
        scale = std::max(scale, topmostItemMinimumScale_);
    return FNAffineTransform::scale(scale, scale);
}

FNAffineTransform HTDeckSwitcherViewController::_transformForIndex(std::size_t index)
{
    return _transformForIndexProgressPresentedScrollProgress(index, transitionParameters_.progress, _normalizedScrollProgress());
}

FNRect HTDeckSwitcherViewController::_scaleTransformedFrameForIndexWithUntransformedFrameScrollProgress(
    std::size_t index, const FNRect& frame, double scrollProgress) const
{
    // Gives the visible rectangle at full presentation, whatever the current transition, by
    // shrinking the frame about its centre. A 400-point card at x = 100 with scale 0.75 becomes
    // 300 points wide at x = 150.
    const double scale = _scaleForTransformForIndexProgressPresentedScrollProgress(index, 1, scrollProgress);
    const double width = frame.size.width;
    const double height = frame.size.height;
    return FNRect::make(frame.origin.x + (width - scale * width) / 2, frame.origin.y + (height - scale * height) / 2,
                        scale * width, scale * height);
}

FNRect HTDeckSwitcherViewController::_scaleTransformedFrameForIndex(std::size_t index)
{
    return _scaleTransformedFrameForIndexWithUntransformedFrameScrollProgress(index, _frameForIndex(index),
                                                                              _normalizedScrollProgress());
}

double HTDeckSwitcherViewController::_scaleTransformedXOriginScrollProgress(float index, double scrollProgress)
{
    // Negative indexes become 0 before the conversion, since converting a negative float to an
    // unsigned type is undefined. Fractions are cut off, so 2.7 uses card 2.
    const auto cardIndex = static_cast<std::size_t>(std::max(index, 0.0f));
    const FNRect frame =
        _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            cardIndex, displayItems_.size(), transitionParameters_, scrollProgress, false, false, false);
    return _scaleTransformedFrameForIndexWithUntransformedFrameScrollProgress(cardIndex, frame, scrollProgress).minX();
}

// Blur, opacity, titles

double HTDeckSwitcherViewController::_blurForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    if (index >= displayItems_.size() || deckIsHomeScreenItem(displayItems_[index]))
        return 0;
    const double depth =
        _depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(index, displayItems_.size(), scrollProgress, false);
    // Blur starts at depth -0.285 and is complete at -0.535. With padding 0.13 and progress 0,
    // card 0 has none, card 1 at -0.33 has 0.18, card 2 has 0.7 and card 3 is fully blurred.
    return std::clamp((-0.285 - depth) * 4, 0.0, 1.0);
}

double HTDeckSwitcherViewController::_blurForIndex(std::size_t index)
{
    return _blurForIndexScrollProgress(index, _normalizedScrollProgress());
}

double HTDeckSwitcherViewController::_opacityForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    if (index >= displayItems_.size() || deckIsHomeScreenItem(displayItems_[index]))
        return 1;
    // Opacity is the complement of blur, so a fully blurred card is also fully transparent and
    // _isIndexVisible() drops it.
    return 1 - _blurForIndexScrollProgress(index, scrollProgress);
}

double HTDeckSwitcherViewController::_opacityForIndex(std::size_t index)
{
    return _opacityForIndexScrollProgress(index, _normalizedScrollProgress());
}

double HTDeckSwitcherViewController::_titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    const HTDeckLayoutConstants& constants = deckLayoutConstants();
    // The sign is turned so that larger values lie further back. With the default constants a
    // title appears between 0.015 and 0.04, stays opaque up to 0.17 and is gone at 0.295. The
    // front card at rest, at 0.2, gets 1 - 0.24 = 0.76.
    const double depth = -_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(index, displayItems_.size(),
                                                                                           scrollProgress, false);
    const double fading = std::max((depth - constants.titleOpacityACoeff) * constants.titleOpacityBCoeff, 0.0);
    const double appearing = std::max((depth - constants.titleOpacityCCoeff) * constants.titleOpacityDCoeff, 0.0);
    return (fading < 1 ? 1 - fading : 0) * std::min(appearing, 1.0);
}

double HTDeckSwitcherViewController::_titleOpacityForIndex(std::size_t index)
{
    return _titleOpacityForIndexScrollProgress(index, _normalizedScrollProgress());
}

// Visibility

bool HTDeckSwitcherViewController::_isIndexVisible(std::size_t index)
{
    if (index >= displayItems_.size())
        return false;
    // A card being inserted or removed counts as visible wherever it is, so it does not drop out
    // in the middle of its animation.
    for (const auto& entry : statuses_)
        if (entry.first->isEqual(displayItems_[index].get()))
            return true;
    // Fixed parameters stand in for transitionParameters_, so the card's offset is not scaled by
    // the current transition progress.
    const HTSwitcherTransitionParameters presented{1, 1, 0, 0};
    const double progress = _normalizedScrollProgress();
    const FNRect frame =
        _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            index, displayItems_.size(), presented, progress, false, false, false);
    // The frame is in scroll content coordinates and has to be converted before it is compared
    // with the root's bounds.
    const FNRect onRoot = scrollView()->convertRectToView(frame, view().get());
    return deckRectsIntersect(onRoot, _rootBounds()) && _opacityForIndexScrollProgress(index, progress) > 0.01;
}

bool HTDeckSwitcherViewController::_isItemVisible(const std::shared_ptr<HTDisplayItem>& item)
{
    const std::size_t index = _indexOfDisplayItem(item);
    return index != kNotFound && _isIndexVisible(index);
}

std::shared_ptr<HTDisplayItem> HTDeckSwitcherViewController::_topVisibleItem()
{
    // Searches from the front. If no card passes the visibility test the rearmost one is returned,
    // and null is returned for an empty deck.
    for (std::size_t index = 0; index < displayItems_.size(); ++index)
        if (_isIndexVisible(index))
            return displayItems_[index];
    return displayItems_.empty() ? nullptr : displayItems_.back();
}

// Page views inside cards

FNSize HTDeckSwitcherViewController::_contentSizeForPageViewOfDisplayItem(const std::shared_ptr<HTDisplayItem>&)
{
    return _rootBounds().size;
}

FNSize HTDeckSwitcherViewController::_sizeForPageViewOfDisplayItemProgressPresented(const std::shared_ptr<HTDisplayItem>& item,
                                                                                   double progress)
{
    const FNRect bounds = _rootBounds();
    double height = bounds.height();
    // In portrait, with clipping enabled, the page loses the status bar's height in step with the
    // progress: 800 points and a 20-point bar give 790 at 0.5. The home screen card keeps its full
    // height.
    if (bounds.width() <= bounds.height() && settings_ && settings_->clipStatusBarArea() && !deckIsHomeScreenItem(item)) {
        const double statusBar = PWStatusBar::heightForStyleOrientation(0, 1);
        height = height * (1 - progress) + progress * (height - statusBar);
    }
    return {bounds.width(), height};
}

void HTDeckSwitcherViewController::_applyPrototypeSettingsToConstants()
{
    // Writes the process-wide constants, so a change reaches other deck switchers too. Without
    // settings the current values are left as they are.
    HTDeckLayoutConstants& constants = deckLayoutConstants();
    if (!settings_)
        return;
    constants.aExpLayoutCoeff = settings_->aExpLayoutCoeff();
    constants.bExpLayoutCoeff = settings_->bExpLayoutCoeff();
    constants.depthPadding = settings_->depthPadding();
    // These four values are taken over unchanged, without the device adjustments further down.
    if (settings_->useTitleOpacityPrototypeSettings()) {
        constants.titleOpacityACoeff = settings_->titleOpacityACoeff();
        constants.titleOpacityBCoeff = settings_->titleOpacityBCoeff();
        constants.titleOpacityCCoeff = settings_->titleOpacityCCoeff();
        constants.titleOpacityDCoeff = settings_->titleOpacityDCoeff();
        return;
    }
    // Start from the defaults: the constants outlive this switcher, and a value one device class
    // adjusts must not carry over to the next.
    const HTDeckLayoutConstants defaults;
    constants.titleOpacityACoeff = defaults.titleOpacityACoeff;
    constants.titleOpacityBCoeff = defaults.titleOpacityBCoeff;
    constants.titleOpacityCCoeff = defaults.titleOpacityCCoeff;
    constants.titleOpacityDCoeff = defaults.titleOpacityDCoeff;
    if (HTDeviceIsTablet()) {
        // On the taller tablets the gentler slope stretches the fade-out from 0.125 to 0.5 of
        // depth, so titles stay readable on cards further back.
        if (deckMainScreenReferenceHeight() > 1024)
            constants.titleOpacityBCoeff = 2.0;
        constants.titleOpacityCCoeff = 0.007986;
        constants.titleOpacityDCoeff = 140;
    } else if (HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) {
        // The constructor calls this before a view exists. Asking for the view would load it too
        // early, so an empty rectangle is used, which counts as not wide.
        const FNRect bounds = isViewLoaded() ? view()->bounds() : FNRect{};
        const bool wide = bounds.width() > bounds.height();
        constants.titleOpacityCCoeff = wide ? 0.0074 : 0.023;
        constants.titleOpacityDCoeff = wide ? 75 : 40;
    }
}
