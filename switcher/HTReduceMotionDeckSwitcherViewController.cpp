#include "switcher/HTReduceMotionDeckSwitcherViewController.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTDisplayItem.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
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
#include "toolkit/PWApplication.h"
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

double HTReduceMotionDeckSwitcherViewController::_step()
{
    const double width = _reduceMotionWidth();
    return 0.75 * width - (0.2 * width - 0.125 * width);
}

void HTReduceMotionDeckSwitcherViewController::viewDidLoad()
{
    HTDeckSwitcherViewController::viewDidLoad();
    scrollView()->setPagingEnabled(true);
}

void HTReduceMotionDeckSwitcherViewController::_updateScrollViewFrameAndContentSize()
{
    HTDeckSwitcherViewController::_updateScrollViewFrameAndContentSize();
    scrollView()->_setInterpageSpacing({_step() - _reduceMotionWidth(), 0});
}

FNSize HTReduceMotionDeckSwitcherViewController::_scrollViewContentSizeForDisplayItemCount(std::size_t count)
{
    const FNRect bounds = view()->bounds();
    const double extra = count > 0 ? _step() * static_cast<double>(count - 1) : 0;
    return {bounds.width() + extra, bounds.height()};
}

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
    if (ignoringPinning)
        return frame;
    const double width = _reduceMotionWidth();
    const double range = _scrollViewContentSizeForDisplayItemCount(count).width - width;
    const bool rightToLeft = _reduceMotionRightToLeft();
    // The content offset the progress stands for, in the frame's own coordinates.
    const double offset = ignoringScrollOffset ? 0 : (rightToLeft ? scrollProgress : 1 - scrollProgress) * range;
    double x = frame.origin.x;
    if (rightToLeft)
        x = std::min(x, offset + kReduceMotionDeckPinningFraction * width);
    else
        x = std::max(x, offset - kReduceMotionDeckPinningFraction * width);
    // Past the first card the whole deck follows the bounce.
    if (scrollProgress < 0)
        x += range * scrollProgress * (rightToLeft ? -1 : 1);
    auto screen = PWScreen::mainScreen();
    frame.origin.x = HTFloatRoundForScale(x, screen ? screen->scale() : 1);
    return frame;
}

double HTReduceMotionDeckSwitcherViewController::_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
    std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset)
{
    if (!ignoringScrollOffset)
        FNRaiseInternalInconsistency("Inverse only works when ignoringScrollOffset");
    if (count < 2)
        return 0;
    const double width = _reduceMotionWidth();
    const double range = _scrollViewContentSizeForDisplayItemCount(count).width - width;
    const double x = _reduceMotionRightToLeft() ? width - frameOrigin : frameOrigin;
    const double items = static_cast<double>(count);
    return 1 - ((items - (static_cast<double>(index) + 1)) * _step() - progressPresented * x) / range;
}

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

double HTReduceMotionDeckSwitcherViewController::_titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const
{
    const Items& items = displayItems();
    const std::size_t count = items.size();
    if (index >= count)
        return 0;
    const double presented = transitionParameters().progress * (1 - _insertionRemovalStatusForDisplayItem(items[index]).progress);
    if (count < 2)
        return presented;
    // One card step is one page, so card e is centred at progress e / (count - 1).
    const double last = static_cast<double>(count - 1);
    const double centred = _effectiveIndexForIndex(index) / last;
    const double page = 1 / last;
    auto& deck = const_cast<HTReduceMotionDeckSwitcherViewController&>(*this);
    const double range = deck._scrollViewContentSizeForDisplayItemCount(count).width - deck._reduceMotionWidth();
    const double slack = range > 0 ? 1 / range : 0;
    double opacity = 1;
    if (centred < scrollProgress - slack && index + 1 < count) {
        const double next = centred + page;
        opacity = scrollProgress + slack < next ? 1 - (scrollProgress - centred) / (next - centred) : 0;
    } else if (index > 0 && centred > scrollProgress + slack) {
        const double previous = centred - page;
        opacity = scrollProgress - slack > previous ? 1 - (centred - scrollProgress) / (centred - previous) : 0;
    }
    return presented * opacity;
}

std::shared_ptr<GWUIAnimationFactory> HTReduceMotionDeckSwitcherViewController::_reduceMotionAnimationFactory()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto reduced = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
    auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
    return central ? GWUIAnimationFactory::factoryWithSettings(central->GWAnimationSettings())
                   : GWUIAnimationFactory::factoryWithDuration(0.25);
}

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
    wrapper->setContainerOrientation(state ? state->interfaceOrientation() : 1);
    wrapper->setContentOrientation(1);
    auto image = std::make_shared<PWImageView>(PWImage::imageWithBitmap(picture));
    image->setFrame(root->bounds());
    wrapper->addContentView(image);
    const FNRect frame = root->frame();
    const auto& siblings = superview->subviews();
    const auto position = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), root) - siblings.begin());
    auto crossfade = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(wrapper, root, false);
    crossfade->setFrame(frame);
    crossfade->setAnimationFactory(_reduceMotionAnimationFactory());
    superview->insertSubviewAtIndex(crossfade, position);
    crossfadeView_ = crossfade;
    PWView::performWithoutAnimation([&] {
        setTransitionParameters(target);
        root->layoutIfNeeded();
    });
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
            superview->insertSubviewAboveSubview(root, crossfade);
            root->setFrame(frame);
            root->setAlpha(1);
        }
        if (crossfade)
            crossfade->removeFromSuperview();
        if (auto strong = weakSelf.lock(); strong && strong->crossfadeView_ == crossfade)
            strong->crossfadeView_ = nullptr;
        if (completion)
            completion();
    });
}
