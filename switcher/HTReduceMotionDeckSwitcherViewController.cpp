/*
 * Computes a flat deck from one distance, _step: the content size and page spacing follow from it,
 * and card offsets, frames and opacities are worked out from a scroll progress in which 0 centres
 * index 0 and 1 centres the last index. Layout passes and card styling then refresh the shared
 * shadow and the icon-and-title rows, which are kept in a list paired with their display items.
 * The rows sit on top of one another in one place, so their alpha decides which one is seen. A
 * transition applies its target at once, behind a picture of the old screen that fades out.
 */
#include "switcher/HTReduceMotionDeckSwitcherViewController.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTDisplayItem.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTDeckSwitcherIconImageContainerView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "foundation/FNAssert.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "foundation/FNBundle.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWView.h"

#include <algorithm>

// How far before the visible area's leading edge a card scrolled past it stops.
static constexpr double kReduceMotionDeckPinningFraction = 0.08;

double HTReduceMotionDeckSwitcherViewController::_reduceMotionWidth()
{
    return view()->bounds().width();
}

bool HTReduceMotionDeckSwitcherViewController::_reduceMotionRightToLeft() const
{
    return PWApplication::userInterfaceLayoutDirection() == 1;
}

// Comes to 0.675 of the width. A card 0.75 wide leaves 0.125 on either side when centred, and the
// amount by which the 0.2 resting margin exceeds that is taken off the card's width: at a width of
// 400, 300 - (80 - 50) = 270. The 0.2 is the same fraction that
// _preferredRestingVisibleMarginForBounds returns. Content size, page spacing, offsets and the
// inverse mapping share this value, so change the distance here and not in one of them.
double HTReduceMotionDeckSwitcherViewController::_step()
{
    const double width = _reduceMotionWidth();
    return 0.75 * width - (0.2 * width - 0.125 * width);
}

// The row's label, in the switcher's title size.
static constexpr double kReduceMotionDeckRowFontSize = 16;

void HTReduceMotionDeckSwitcherViewController::viewDidLoad()
{
    HTDeckSwitcherViewController::viewDidLoad();
    auto shadow = PWImage::imageNamedInBundle("Multitasking_Shadow", FNBundle::mainBundle());
    // Stretched by its middle: the soft border keeps its width at any size.
    outerShadowView_ = std::make_shared<PWImageView>(shadow ? shadow->resizableImageWithCapInsets({20, 20, 20, 20}) : nullptr);
    // Index 0 puts the shadow beneath the cards in the scroll view, so it scrolls in the same
    // coordinates as they do.
    scrollView()->insertSubviewAtIndex(outerShadowView_, 0);
    scrollView()->setPagingEnabled(true);
}

void HTReduceMotionDeckSwitcherViewController::viewWillLayoutSubviews()
{
    // The base pass runs first, because the shadow is measured from the cards' frames and the rows
    // from the view's bounds and scroll position.
    HTDeckSwitcherViewController::viewWillLayoutSubviews();
    _updateOuterShadowView();
    _updateIconTitleViews();
}

void HTReduceMotionDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(HTDeckSwitcherItemContainer& container,
                                                                                      bool forceRealBlur)
{
    HTDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(container, forceRealBlur);
    const std::size_t index = _indexOfDisplayItem(container.displayItem());
    const Items& items = displayItems();
    // The card behind is the next one in the list. The last card has none, and a next item may
    // have no container or page at the moment; the clipping frame is then an empty rectangle.
    auto behind = index + 1 < items.size() ? itemContainerForDisplayItem(items[index + 1]) : nullptr;
    const auto& page = behind ? behind->pageView() : nullptr;
    container.setShouldClipShadow(true);
    // The clipping frame is wanted in this container's own coordinates, so the other card's page
    // bounds are converted across.
    container.setShadowClippingFrame(page ? page->convertRectToView(page->bounds(), &container) : FNRect{});
    _updateOuterShadowView();
    _updateIconTitleViews();
}

// Frames the one shadow around the visible cards. The cards share one scale and stand in list
// order, so the first and last visible ones are enough to find the outer edges. It is rerun on
// layout and on card styling, and does nothing until viewDidLoad has made the shadow view.
void HTReduceMotionDeckSwitcherViewController::_updateOuterShadowView()
{
    if (!outerShadowView_)
        return;
    const Items& items = displayItems();
    std::shared_ptr<HTDeckSwitcherItemContainer> first, last;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (auto container = itemContainerForDisplayItem(items[index]); container && _isIndexVisible(index)) {
            if (!first)
                first = container;
            last = container;
        }
    // The page is measured instead of the container where there is one, and converted to the
    // scroll view's coordinates because the shadow is a subview of the scroll view.
    const auto pageFrame = [this](const std::shared_ptr<HTDeckSwitcherItemContainer>& container) {
        const auto& page = container->pageView();
        return page ? page->convertRectToView(page->bounds(), scrollView().get()) : container->frame();
    };
    // Stays an empty rectangle when no card is visible, which leaves no shadow on screen.
    FNRect frame;
    if (first) {
        const double outset = 0.75 * HTAppSwitcherPageView::shadowOutset();
        const FNRect a = pageFrame(first);
        const FNRect b = pageFrame(last);
        // Higher indexes lie further left in a left-to-right layout and further right in the
        // other, so either card may hold either edge. With pages spanning -32 to 268 and 100 to
        // 400 and an outset of 30, the shadow runs from -62 to 430.
        const double minX = std::min(a.minX(), b.minX()) - outset;
        const double minY = std::min(a.minY(), b.minY()) - outset;
        frame = FNRect::make(minX, minY, std::max(a.maxX(), b.maxX()) + outset - minX, std::max(a.maxY(), b.maxY()) + outset - minY);
    }
    outerShadowView_->setFrame(frame);
}

// The place shared by every row: as wide as a centred card of 0.75 scale, and above its top edge
// by the icon's height and the spacing. In a 400 by 800 view the row starts at x 50, is 300 wide,
// and its y is 100 less the icon size and spacing.
FNRect HTReduceMotionDeckSwitcherViewController::_iconTitleRowFrame()
{
    const FNRect bounds = view()->bounds();
    const double width = bounds.width();
    const double height = bounds.height();
    const double icon = HTDeckSwitcherItemContainer::iconSize();
    FNRect frame = FNRect::make((width - 0.75 * width) / 2,
                                (height - 0.75 * height) / 2 - (icon + HTDeckSwitcherItemContainer::spacingBetweenSnapshotAndIcon()),
                                0.75 * width, icon);
    auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    // Rounds outwards to whole pixels so that the row does not shrink. At a width of 375 and scale
    // 2, the edges 46.875 and 328.125 become 46.5 and 328.5, a width of 282.
    const double minX = HTFloatFloorForScale(frame.minX(), scale);
    const double minY = HTFloatFloorForScale(frame.minY(), scale);
    frame = FNRect::make(minX, minY, HTFloatCeilForScale(frame.maxX(), scale) - minX, HTFloatCeilForScale(frame.maxY(), scale) - minY);
    // The row follows the scroll view's bounce past either end.
    const double offset = scrollView()->contentOffset().x;
    // The rows are subviews of the view and not of the scroll view, so they have to be shifted by
    // hand. An offset of -20 moves the row 20 to the right, and 20 beyond the range moves it 20 to
    // the left; in between it stands still.
    const double range = scrollView()->contentSize().width - width;
    if (offset < 0)
        frame.origin.x -= offset;
    else if (offset > range)
        frame.origin.x -= offset - range;
    return frame;
}

// Matches by isEqual and not by pointer, so a different object for the same item finds the row. A
// null item finds nothing.
std::shared_ptr<PWView> HTReduceMotionDeckSwitcherViewController::_iconTitleContainerForDisplayItem(
    const std::shared_ptr<HTDisplayItem>& item) const
{
    for (const auto& [shown, row] : visibleIconTitleContainers_)
        if (item && shown->isEqual(item.get()))
            return row;
    return nullptr;
}

// Builds the row for a card that has become visible. An item that already has a row is left alone,
// which keeps the list at one row per item, as the lookup and the removal expect. Icon and label
// are placed here once; later updates move and fade the row as a whole.
void HTReduceMotionDeckSwitcherViewController::_didAddVisibleItemContainerForDisplayItem(
    const std::shared_ptr<HTDeckSwitcherItemContainer>& container, const std::shared_ptr<HTDisplayItem>& item)
{
    if (_iconTitleContainerForDisplayItem(item) || !shouldShowIconAndLabelOfContainer(*container))
        return;
    auto row = std::make_shared<PWView>(_iconTitleRowFrame());
    auto icon = HTDeckSwitcherIconImageContainerView::withDisplayItem(item);
    icon->updateIcon();
    auto label = std::make_shared<PWLabel>();
    label->setFont(PWFont::systemFontOfSize(kReduceMotionDeckRowFontSize));
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label->setText(icon->displayName());
    // Sized before it is measured: the label's width and height below position both the label and,
    // from right to left, the icon.
    label->sizeToFit();
    const double edge = HTDeckSwitcherItemContainer::spacingBetweenEdgeAndIcon();
    const double size = HTDeckSwitcherItemContainer::iconSize();
    const double gap = HTDeckSwitcherItemContainer::spacingBetweenIconAndLabel();
    const double labelWidth = label->frame().width();
    const double labelHeight = label->frame().height();
    auto screen = PWScreen::mainScreen();
    const double labelY = HTFloatRoundForScale((size - labelHeight) / 2, screen ? screen->scale() : 1);
    if (_reduceMotionRightToLeft()) {
        // Icon and label keep to the trailing edge, which is the left.
        const double shift = row->bounds().width() - (edge + size + gap + labelWidth);
        icon->setFrame(FNRect::make(shift + gap + labelWidth, 0, size, size));
        label->setFrame(FNRect::make(shift, labelY, labelWidth, labelHeight));
    } else {
        icon->setFrame(FNRect::make(edge, 0, size, size));
        label->setFrame(FNRect::make(edge + size + gap, labelY, labelWidth, labelHeight));
    }
    row->addSubview(icon);
    row->addSubview(label);
    // Below the scroll view, so cards passing over the row are drawn on top of it.
    view()->insertSubviewBelowSubview(row, scrollView());
    visibleIconTitleContainers_.emplace_back(item, row);
    // The new row joins at full alpha, so positions and alphas are refreshed now to keep it from
    // covering the centred card's row.
    _updateIconTitleViews();
}

void HTReduceMotionDeckSwitcherViewController::_didRemoveVisibleItemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    for (auto entry = visibleIconTitleContainers_.begin(); entry != visibleIconTitleContainers_.end(); ++entry)
        if (item && entry->first->isEqual(item.get())) {
            entry->second->removeFromSuperview();
            visibleIconTitleContainers_.erase(entry);
            // Erasing invalidates the loop's iterator, so the search has to stop here. There is no
            // second match to look for, since an item gets one row at most.
            return;
        }
}

void HTReduceMotionDeckSwitcherViewController::_updateIconTitleViews()
{
    if (visibleIconTitleContainers_.empty())
        return;
    const FNRect frame = _iconTitleRowFrame();
    for (const auto& [item, row] : visibleIconTitleContainers_) {
        row->setFrame(frame);
        const std::size_t index = _indexOfDisplayItem(item);
        // A row can outlast its item's place in the list until the removal callback comes; until
        // then it is kept invisible.
        row->setAlpha(index < displayItems().size() ? _opacityForIconTitleViewAtIndex(index) : 0);
    }
}

double HTReduceMotionDeckSwitcherViewController::_opacityForIconTitleViewAtIndex(std::size_t index)
{
    return _titleOpacityForIndexScrollProgress(index, _normalizedScrollProgress());
}

void HTReduceMotionDeckSwitcherViewController::_updateScrollViewFrameAndContentSize()
{
    HTDeckSwitcherViewController::_updateScrollViewFrameAndContentSize();
    // A page is the scroll view's width plus this spacing, so the negative value shortens it to
    // one step: at a width of 400, 270 - 400 = -130 and a page of 270. Without it a swipe would
    // travel further than one card.
    scrollView()->_setInterpageSpacing({_step() - _reduceMotionWidth(), 0});
}

// One full width for the first card and one step for each further card: three cards at a width of
// 400 give 400 + 2 * 270 = 940. The zero check matters because count is unsigned and count - 1
// would wrap round to a huge number.
FNSize HTReduceMotionDeckSwitcherViewController::_scrollViewContentSizeForDisplayItemCount(std::size_t count)
{
    const FNRect bounds = view()->bounds();
    const double extra = count > 0 ? _step() * static_cast<double>(count - 1) : 0;
    return {bounds.width() + extra, bounds.height()};
}

// The card's distance from the centred position, scaled by the transition's progress so that it is
// zero at progress 0. With three cards, a step of 270 and a scroll range of 540, index 1 gives 270
// - 540 = -270 at scroll progress 0, zero at 0.5 and 270 at 1. Unless killing adjustments are
// ignored, the effective index is used, so neighbours of a card being removed can slide in
// fractions of a step.
float HTReduceMotionDeckSwitcherViewController::
    _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringKillingAdjustments)
{
    const double width = _reduceMotionWidth();
    const double effective = ignoringKillingAdjustments ? static_cast<double>(index) : _effectiveIndexForIndex(index);
    const double content = _scrollViewContentSizeForDisplayItemCount(count).width;
    const double items = static_cast<double>(count);
    return static_cast<float>(parameters.progress *
                              ((items - effective - 1) * _step() - (1 - scrollProgress) * (content - width)));
}

FNRect HTReduceMotionDeckSwitcherViewController::
    _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringScrollOffset, bool ignoringKillingAdjustments, bool ignoringPinning)
{
    FNRect frame = HTDeckSwitcherViewController::
        _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            index, count, parameters, scrollProgress, ignoringScrollOffset, ignoringKillingAdjustments, ignoringPinning);
    // Callers asking for no pinning get the base frame as it is, without the bounce shift or the
    // pixel rounding below.
    if (ignoringPinning)
        return frame;
    const double width = _reduceMotionWidth();
    const double range = _scrollViewContentSizeForDisplayItemCount(count).width - width;
    const bool rightToLeft = _reduceMotionRightToLeft();
    // The content offset the progress stands for, in the frame's own coordinates.
    const double offset = ignoringScrollOffset ? 0 : (rightToLeft ? scrollProgress : 1 - scrollProgress) * range;
    // Holds the card at a limit measured from the visible area's edge. At a width of 400 and an
    // offset of 270, a left-to-right card goes no further left than 270 - 32 = 238. Cards that
    // reach the limit at the same scroll progress get the same x, and
    // _opacityForIndexScrollProgress relies on that to recognise a pile.
    double x = frame.origin.x;
    if (rightToLeft)
        x = std::min(x, offset + kReduceMotionDeckPinningFraction * width);
    else
        x = std::max(x, offset - kReduceMotionDeckPinningFraction * width);
    // Past the first card the whole deck follows the bounce.
    if (scrollProgress < 0)
        x += range * scrollProgress * (rightToLeft ? -1 : 1);
    // Rounding comes last, after pinning and bounce, so that the final position is on a pixel.
    auto screen = PWScreen::mainScreen();
    frame.origin.x = HTFloatRoundForScale(x, screen ? screen->scale() : 1);
    return frame;
}

// Solves the leading-offset formula for the scroll progress, as it stands at a presented progress
// of 1. With three cards, a step of 270 and a range of 540, index 1 at origin 0 gives 1 - 270 /
// 540 = 0.5. It takes the plain index, so cards on their way in or out are not allowed for.
double HTReduceMotionDeckSwitcherViewController::_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
    std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset)
{
    if (!ignoringScrollOffset)
        FNRaiseInternalInconsistency("Inverse only works when ignoringScrollOffset");
    // With fewer than two cards the range is zero, and the division below would have no meaning.
    if (count < 2)
        return 0;
    const double width = _reduceMotionWidth();
    const double range = _scrollViewContentSizeForDisplayItemCount(count).width - width;
    const double x = _reduceMotionRightToLeft() ? width - frameOrigin : frameOrigin;
    const double items = static_cast<double>(count);
    return 1 - ((items - (static_cast<double>(index) + 1)) * _step() - progressPresented * x) / range;
}

// Hides a card lying exactly under the one ahead of it, index - 1. If cards 1, 2 and 3 are pinned
// together while card 0 stands elsewhere, card 1 keeps 1, and 2 and 3 get 0. The first card, and
// an index beyond the list, keep 1.
double HTReduceMotionDeckSwitcherViewController::_opacityForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    if (index == 0)
        return 1;
    // Frames need the views, which a const method may not reach.
    auto& deck = const_cast<HTReduceMotionDeckSwitcherViewController&>(*this);
    const Items& items = displayItems();
    const std::size_t count = items.size();
    if (index >= count)
        return 1;
    // The frames are compared as in the fully presented deck, whatever the running transition's
    // progress is, so a transition does not change which cards count as covered.
    HTSwitcherTransitionParameters presented;
    presented.progress = 1;
    presented.cornerRadiusProgress = 1;
    presented.initialItemTranslation = 0;
    const FNRect card =
        deck._frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            index, count, presented, scrollProgress, false, false, false);
    const FNRect ahead =
        deck._frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
            index - 1, count, presented, scrollProgress, false, false, false);
    if (card != ahead)
        return 1;
    // Of a pile only the front card shows, unless one of the two is moving in or out.
    const bool moving = _insertionRemovalStatusForDisplayItem(items[index]).progress != 0 ||
                        _insertionRemovalStatusForDisplayItem(items[index - 1]).progress != 0;
    return moving ? 1 : 0;
}

// Gives the share of a card's row to show: full while the card is centred, falling linearly to
// zero one page away on either side. With three cards at scroll progress 0.75, index 1 is centred
// at 0.5 and index 2 at 1, so both rows show at 0.5.
double HTReduceMotionDeckSwitcherViewController::_titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    const Items& items = displayItems();
    const std::size_t count = items.size();
    if (index >= count)
        return 0;
    // The row also fades with the whole deck and with its own card's insertion or removal. A
    // single card has no neighbour to fade towards, and returning early avoids dividing by count -
    // 1.
    const double presented = transitionParameters().progress * (1 - _insertionRemovalStatusForDisplayItem(items[index]).progress);
    if (count < 2)
        return presented;
    // One card step is one page, so card e is centred at progress e / (count - 1).
    const double last = static_cast<double>(count - 1);
    const double centred = _effectiveIndexForIndex(index) / last;
    const double page = 1 / last;
    auto& deck = const_cast<HTReduceMotionDeckSwitcherViewController&>(*this);
    const double range = deck._scrollViewContentSizeForDisplayItemCount(count).width - deck._reduceMotionWidth();
    // One point of scrolling, expressed as progress: 1 / 540 for a range of 540. Within it a card
    // counts as centred, so a rest position that is a fraction off still shows its row in full.
    const double slack = range > 0 ? 1 / range : 0;
    double opacity = 1;
    // The card has been scrolled past and gives way to the next index. The last card has no next
    // one, so its row stays full while the deck bounces beyond it; the index check in the other
    // branch does the same for the first card.
    if (centred < scrollProgress - slack && index + 1 < count) {
        const double next = centred + page;
        opacity = scrollProgress + slack < next ? 1 - (scrollProgress - centred) / (next - centred) : 0;
    } else if (index > 0 && centred > scrollProgress + slack) {
        const double previous = centred - page;
        opacity = scrollProgress - slack > previous ? 1 - (centred - scrollProgress) / (centred - previous) : 0;
    }
    return presented * opacity;
}

// Falls back to a duration of 0.25 when the root, reduced-motion or central settings are absent,
// so a factory is returned either way.
std::shared_ptr<GWUIAnimationFactory> HTReduceMotionDeckSwitcherViewController::_reduceMotionAnimationFactory()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto reduced = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
    auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
    return central ? GWUIAnimationFactory::factoryWithSettings(central->GWAnimationSettings())
                   : GWUIAnimationFactory::factoryWithDuration(0.25);
}

std::shared_ptr<const GWAnimationSettings> HTReduceMotionDeckSwitcherViewController::_animationSettingsForRevealingSideAppForDismissal() const
{
    return _reduceMotionAnimationFactory()->settings();
}

// Takes a picture of the screen, sets the deck to its target out of sight, then cross-fades from
// the picture to the view. The picture has to be taken before the target is applied, or it would
// show the new state. Completion is called on both paths: at once when there is no superview or
// picture, otherwise when the fade ends.
void HTReduceMotionDeckSwitcherViewController::_animateTransitionParametersToCompletion(HTSwitcherTransitionParameters target,
                                                                                       std::function<void()> completion)
{
    auto root = view();
    auto superview = root->superview();
    auto screen = PWScreen::mainScreen();
    auto picture = PWScreenRenderImage(screen ? screen->scale() : 1);
    if (!superview || !picture) {
        // Nothing on screen to fade from: the deck takes its place at once.
        PWView::performWithoutAnimation([&] { setTransitionParameters(target); });
        if (completion)
            completion();
        return;
    }
    auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(root->bounds());
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    // The wrapper turns the screen picture to match the interface orientation; without a layout
    // state both orientations are 1.
    wrapper->setContainerOrientation(state ? state->interfaceOrientation() : 1);
    wrapper->setContentOrientation(1);
    auto image = std::make_shared<PWImageView>(PWImage::imageWithBitmap(picture));
    image->setFrame(root->bounds());
    wrapper->addContentView(image);
    // The frame and the place among the siblings are read before the view is handed to the
    // cross-fade, which takes that place; the completion uses the frame to put the view back.
    const FNRect frame = root->frame();
    const auto& siblings = superview->subviews();
    const auto position = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), root) - siblings.begin());
    auto crossfade = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(wrapper, root, false);
    crossfade->setFrame(frame);
    crossfade->setAnimationFactory(_reduceMotionAnimationFactory());
    superview->insertSubviewAtIndex(crossfade, position);
    crossfadeView_ = crossfade;
    // The target is laid out in full before the fade starts, and without animation, so the
    // incoming view is still while it fades in.
    PWView::performWithoutAnimation([&] {
        setTransitionParameters(target);
        root->layoutIfNeeded();
    });
    // The closure holds weak references, so a pending fade does not keep the controller or its
    // views alive. Each is checked on its own, and the caller's completion runs even if they are
    // gone.
    std::weak_ptr<PWView> weakSuperview = superview;
    std::weak_ptr<PWView> weakRoot = root;
    std::weak_ptr<HTZoomableCrossfadeView> weakCrossfade = crossfade;
    auto me = std::static_pointer_cast<HTReduceMotionDeckSwitcherViewController>(shared_from_this());
    std::weak_ptr<HTReduceMotionDeckSwitcherViewController> weakSelf = me;
    crossfade->crossfadeWithCompletion([weakSelf, weakSuperview, weakRoot, weakCrossfade, frame, completion] {
        auto superview = weakSuperview.lock();
        auto root = weakRoot.lock();
        auto crossfade = weakCrossfade.lock();
        if (superview && root && crossfade) {
            // The view goes back in above the cross-fade before that is removed, so it keeps its
            // place among the siblings and there is no moment without it.
            superview->insertSubviewAboveSubview(root, crossfade);
            root->setFrame(frame);
            root->setAlpha(1);
        }
        if (crossfade)
            crossfade->removeFromSuperview();
        // A later transition may have stored its own cross-fade by now, so the field is cleared
        // only if it still holds this one.
        if (auto strong = weakSelf.lock(); strong && strong->crossfadeView_ == crossfade)
            strong->crossfadeView_ = nullptr;
        if (completion)
            completion();
    });
}
