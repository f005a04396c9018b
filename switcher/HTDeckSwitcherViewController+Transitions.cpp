// The deck opening from and closing into an application: every card follows the transition
// progress, the wallpaper blurs and darkens behind it, and the pages hear of each step.
#include "switcher/HTDeckSwitcherViewController.h"

#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSceneManager.h"
#include "layout/HTLayoutState.h"
#include "settings/HTAppSwitcherSettings.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTSwitcherPerformanceTestHooks.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewDefaultTiming.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the deck's opening and closing as a single transition at a time: start sets up the state,
// setTransitionParameters applies each step, and endTransitionWithSuccessCompletion clears the
// state again. A gesture can supply the steps, or a spring that mixes the current parameters
// towards a target. The pages are told of the direction before their first step, and of the end
// once. Opening also claims the wallpaper and pushes out the side application, and the end of a
// dismissal hands the wallpaper back. Before a dismissal the deck is scrolled to the card returned
// to if that is out of sight.
constexpr double kDeckTransitionWallpaperDuration = 0.3;
// Sampling is suspended and resumed under this one reason, so both calls must go on sharing it.
constexpr const char* kDeckColorSamplingReason = "Switcher";
constexpr int kDeckWallpaperVariantHomeScreen = 1;

// The side application's springs: it leaves quicker than it comes back.
constexpr double kHideSideAppSpringMass = 2;
constexpr double kRevealSideAppSpringMass = 3;
constexpr double kSideAppSpringStiffness = 1000;
// Critical damping at this stiffness is about 89 for mass 2 and 110 for mass 3. At 500 both
// springs are far above it and settle without overshoot.
constexpr double kSideAppSpringDamping = 500;
constexpr double kSideAppSpringEpsilon = 0.001;

std::shared_ptr<const GWAnimationSettings> sideAppSpring(double mass)
{
    return GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
        mass, kSideAppSpringStiffness, kSideAppSpringDamping, kSideAppSpringEpsilon, 0, nullptr);
}

std::shared_ptr<HTMainDisplaySceneLayoutViewController> mainDisplayLayout()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // Null when there is no manager, or when its layout controller is of another type; callers
    // have to check.
    return manager ? std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(manager->layoutController()) : nullptr;
}

float deckTransitionMix(float from, float to, double fraction)
{
    // The fraction is not clamped, so the result follows the spring exactly: from 1 to 0 at 0.25
    // gives 0.75.
    return static_cast<float>(from + (to - from) * fraction);
}

} // namespace

// The card directly behind the one the deck was opened from, or null if that one is last or not
// listed.
std::shared_ptr<HTDisplayItem> HTDeckSwitcherViewController::nextDisplayItem()
{
    const std::size_t initial = _indexOfDisplayItem(initialDisplayItem_);
    if (initial == kNotFound || initial + 1 >= displayItems_.size())
        return nullptr;
    return displayItems_[initial + 1];
}

std::size_t HTDeckSwitcherViewController::_indexForPresentationOrDismissalIsPresenting(bool presenting) const
{
    if (!presenting) {
        // A dismissal whose card is no longer listed heads for card 0.
        const std::size_t returning = _indexOfDisplayItem(returnToDisplayItem_);
        return returning == kNotFound ? 0 : returning;
    }
    const std::size_t initial = _indexOfDisplayItem(initialDisplayItem_);
    if (initial == kNotFound)
        return kNotFound;
    // Opening centres the card behind the initial one: with three cards, initial 0 gives 1, and
    // initial 2, having nothing behind it, gives 2.
    return initial + 1 < displayItems_.size() ? initial + 1 : initial;
}

// Sets up a transition without moving anything yet; the steps come through
// setTransitionParameters. The previous transition must have ended, since only that clears
// transitioning_ and transitionRequest_. The progress starts at 0 for opening and at 1 for
// closing.
void HTDeckSwitcherViewController::startInteractiveTransitionPresentingWithRequest(
    bool interactive, bool presenting, const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    FN_PARAMETER_ASSERT_TEXT(!transitioning_, "!_transitionInProgress");
    FN_PARAMETER_ASSERT_TEXT(!transitionRequest_, "!_transitionRequest");
    FN_PARAMETER_ASSERT_TEXT(request != nullptr, "request");
    view();
    transitioning_ = true;
    transitionParameters_ = {presenting ? 0.0f : 1.0f, 1, 0, 0};
    interactive_ = interactive;
    presenting_ = presenting;
    transitionRequest_ = request;
    shouldHideTitlesAndIconsForInteraction_ = interactive;
    finishingAfterBeingInteractive_ = false;
    // The banner shows once a presentation is sure to happen, and goes as a dismissal starts.
    if (suggestionViewController_ && (!presenting || !interactive))
        suggestionViewController_->setShowSuggestions(presenting);
    if (presenting) {
        // Cards inserted from now on may slide; until a first presentation they are put in place
        // at once.
        configuredScrollviewForThisPresentation_ = true;
        // The deck must already stand at its card when the first step is drawn. The content size
        // comes first because the centring offset depends on it, and the layout last because it
        // depends on both.
        PWView::performWithoutAnimation([&] {
            _updateScrollViewFrameAndContentSize();
            _updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(_indexForPresentationOrDismissalIsPresenting(true), false,
                                                                          nullptr);
            _layoutNow();
        });
        _hideSideAppForPresentation();
        _animateWallpaperPresentationForTransitionRequest(request);
        HTSwitcherPerformanceTestPresentationStarted();
        const double darkening = settings_ ? settings_->deckSwitcherBackgroundDarkeningFactor() : 0.2;
        view()->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, darkening));
    }
    // For a gesture the pages hear of the transition now. Without one they hear of it at the first
    // step, through the same flag.
    if (interactive) {
        if (presenting) {
            // Touches stay off while the gesture runs, and endInteractionWithCommitment turns them
            // on again.
            view()->setUserInteractionEnabled(false);
            _sendViewPresentingOrDismissingToPageViews(true);
            backgroundDarkeningView_ = std::make_shared<PWView>(view()->bounds());
            backgroundDarkeningView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
            // At index 0 the black view lies behind all the other subviews, so it darkens what is
            // behind the cards and not the cards.
            view()->insertSubviewAtIndex(backgroundDarkeningView_, 0);
        } else {
            _sendViewPresentingOrDismissingToPageViews(false);
        }
        didSendViewPresentingDismissing_ = true;
    }
}

void HTDeckSwitcherViewController::_sendViewPresentingOrDismissingToPageViews(bool presenting)
{
    // The card the deck opens from, or the one it returns to, is told before the others, even if
    // it is not among the visible containers yet.
    auto first = presenting ? initialDisplayItem_ : returnToDisplayItem_;
    std::shared_ptr<HTDeckSwitcherItemContainer> firstContainer;
    if (first && _indexOfDisplayItem(first) != kNotFound && isViewLoaded())
        firstContainer = itemContainerForDisplayItem(first) ? itemContainerForDisplayItem(first) : _itemContainerForDisplayItem(first);
    const auto tell = [&](HTDeckSwitcherItemContainer& container) {
        if (presenting)
            container.viewPresentingWithInteractionAndInitialProgressForTransitionRequest(first, interactive_, transitionParameters_.progress,
                                                                                        transitionRequest_);
        else
            container.viewDismissingWithInteractionAndInitialProgressForTransitionRequest(first, interactive_, transitionParameters_.progress,
                                                                                        transitionRequest_);
    };
    if (firstContainer)
        tell(*firstContainer);
    // Goes over a copy of the map, so that a page's answer may add or drop containers without
    // breaking the loop. The first container is left out, having been told already.
    for (const auto& [key, container] : std::map(visibleItemContainers_))
        if (container != firstContainer)
            tell(*container);
}

// Applies one step of the transition to all visible cards. It may only be called between start and
// end.
void HTDeckSwitcherViewController::setTransitionParameters(HTSwitcherTransitionParameters parameters)
{
    FN_PARAMETER_ASSERT_TEXT(transitioning_, "_transitionInProgress");
    transitionParameters_ = parameters;
    // The pages must know the direction before they get a progress. The flag makes sure this
    // happens once for each transition.
    if (!didSendViewPresentingDismissing_) {
        _sendViewPresentingOrDismissingToPageViews(presenting_);
        didSendViewPresentingDismissing_ = true;
    }
    auto next = itemContainerForDisplayItem(nextDisplayItem());
    for (const auto& [key, container] : visibleItemContainers_) {
        container->updateTransitionProgress(parameters.progress);
        // The card behind the initial one is left out of the dimming.
        if (container != next)
            container->setDarkeningAlpha(parameters.dimming);
    }
    // The darkening fades as the deck opens: 0.225 at progress 0.25 and nothing at 1.
    if (backgroundDarkeningView_)
        backgroundDarkeningView_->setAlpha((1 - parameters.progress) * 0.3);
    // Laid out within the step, so that the cards and the alphas set above change together.
    _layoutNow();
}

// The gesture is over but the transition is not: transitioning_ stays true until the remaining
// movement has been played and the end is called.
void HTDeckSwitcherViewController::endInteractionWithCommitment(bool commit)
{
    interactive_ = false;
    finishingAfterBeingInteractive_ = true;
    shouldHideTitlesAndIconsForInteraction_ = false;
    if (presenting_ && isViewLoaded())
        view()->setUserInteractionEnabled(true);
    for (const auto& [key, container] : std::map(visibleItemContainers_)) {
        container->interactionDidEnd(commit);
        // The pages are told that the old direction failed while presenting_ still holds it, so
        // this has to come before the flip below.
        if (!commit)
            container->transitionDidEndForPresentation(false, presenting_);
    }
    if (!commit) {
        // A gesture given up turns the transition round: a presentation becomes a dismissal and
        // the other way, and the pages are told of a new one.
        presenting_ = !presenting_;
        _sendViewPresentingOrDismissingToPageViews(presenting_);
    }
    if (suggestionViewController_)
        suggestionViewController_->setShowSuggestions(presenting_);
}

void HTDeckSwitcherViewController::endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion)
{
    FN_PARAMETER_ASSERT_TEXT(transitioning_, "_transitionInProgress");
    // False only after a successful presentation. A failed one leaves the deck closed, and so
    // counts as a dismissal finished.
    didFinishDismissing_ = !presenting_ || !success;
    transitionRequest_ = nullptr;
    // The pages hear of the end while transitioning_ is still true. The copy allows containers to
    // change meanwhile.
    for (const auto& [key, container] : std::map(visibleItemContainers_))
        container->transitionDidEndForPresentation(success, presenting_);
    HTSwitcherPerformanceTestPresentationEnded();
    transitioning_ = false;
    didSendViewPresentingDismissing_ = false;
    if (backgroundDarkeningView_) {
        backgroundDarkeningView_->removeFromSuperview();
        backgroundDarkeningView_ = nullptr;
    }
    _requestLayout();
    if (completion)
        completion(success);
}

// Plays the way from the current parameters to target. The start values are caught once, so an
// animation begun halfway through another goes on from where that one was. The completion runs
// even when the controller is gone.
void HTDeckSwitcherViewController::_animateTransitionParametersToCompletion(HTSwitcherTransitionParameters target,
                                                                           std::function<void()> completion)
{
    if (transitionAnimation_)
        transitionAnimation_->stop();
    const HTSwitcherTransitionParameters from = transitionParameters_;
    auto animation = std::make_shared<_PWDynamicValueAnimation>(0.0, 0.0, 1.0);
    // The parameters are no views, so they follow the toolkit's default timing through its spring.
    animation->matchSpringWithMassStiffnessDampingTarget(PWViewDefaultTimingSpring::kMass, PWViewDefaultTimingSpring::kStiffness,
                                                         PWViewDefaultTimingSpring::kDamping, 1);
    transitionAnimation_ = animation;
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    animation->runWithApplierCompletion(
        [weakSelf, from, target](double fraction, double) {
            auto strong = weakSelf.lock();
            // A step can still arrive after the transition has ended, and must be dropped, since
            // setTransitionParameters requires one in progress.
            if (!strong || !strong->transitioning_)
                return;
            strong->setTransitionParameters({deckTransitionMix(from.progress, target.progress, fraction),
                                             deckTransitionMix(from.cornerRadiusProgress, target.cornerRadiusProgress, fraction),
                                             deckTransitionMix(from.initialItemTranslation, target.initialItemTranslation, fraction),
                                             deckTransitionMix(from.dimming, target.dimming, fraction)});
        },
        [weakSelf, completion = std::move(completion)] {
            if (auto strong = weakSelf.lock())
                strong->transitionAnimation_ = nullptr;
            if (completion)
                completion();
        });
}

void HTDeckSwitcherViewController::animatePresentationForTransitionRequestWithCompletion(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, Completion completion)
{
    startInteractiveTransitionPresentingWithRequest(false, true, request);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    _animateTransitionParametersToCompletion({1, 1, 0, 0}, [weakSelf, completion = std::move(completion)] {
        // The transition may already have been ended by a dismissal that cut it short, in which
        // case only the completion is left to run.
        if (auto strong = weakSelf.lock(); strong && strong->transitioning_)
            strong->endTransitionWithSuccessCompletion(true, nullptr);
        if (completion)
            completion();
    });
}

bool HTDeckSwitcherViewController::_shouldScrollForDismissalToItem(const std::shared_ptr<HTDisplayItem>& item)
{
    return !_isItemVisible(item);
}

// Closes the deck, after ending any transition that a gesture or a presentation left open. A
// visible card is dismissed to at once; for another the deck is first shortened and scrolled, and
// the dismissal waits for the scroll's completion.
void HTDeckSwitcherViewController::animateDismissalToDisplayItemForTransitionRequestWithCompletion(
    const std::shared_ptr<HTDisplayItem>& item, const std::shared_ptr<HTWorkspaceTransitionRequest>& request, Completion completion)
{
    view();
    _endTransitionCutShort();
    if (item && item->type() == HTDisplayItemTypeCarryoverApp) {
        // This type of item is dismissed to without animation: the transition starts and ends in
        // one go, so its state is still set and cleared as usual.
        startInteractiveTransitionPresentingWithRequest(false, false, request);
        _finishDismissalWithCompletion(std::move(completion));
        return;
    }
    // Stops any glide and runs the completions waiting on it, before the deck begins a scroll of
    // its own.
    _cancelScrolling();
    scrollView()->setScrollEnabled(false);
    if (!_shouldScrollForDismissalToItem(item)) {
        _dismissAnimatedWithRequestCompletion(request, std::move(completion));
        return;
    }
    _minimizeScrollDistanceForDismissalToItem(item);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    // Read after the shortening, which changes the indices. It comes from returnToDisplayItem_,
    // not from item, and is 0 if that is not listed.
    const std::size_t index = _indexForPresentationOrDismissalIsPresenting(false);
    _updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(index, true, [weakSelf, request, completion](bool) {
        if (auto strong = weakSelf.lock())
            strong->_dismissAnimatedWithRequestCompletion(request, completion);
        else if (completion)
            completion();
    });
}

void HTDeckSwitcherViewController::_endTransitionCutShort()
{
    // The deck's own animated dismissal is no gesture's: a second one over it stays an error.
    if (!transitioning_ || (!presenting_ && !interactive_ && !finishingAfterBeingInteractive_))
        return;
    // Stopped before the end is called, so that no further step is played on a finished
    // transition.
    if (transitionAnimation_)
        transitionAnimation_->stop();
    transitionAnimation_ = nullptr;
    endTransitionWithSuccessCompletion(true, nullptr);
}

void HTDeckSwitcherViewController::_dismissAnimatedWithRequestCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                        Completion completion)
{
    // Checked again, because a scroll may have run since the dismissal was asked for and another
    // transition may have begun in that time.
    _endTransitionCutShort();
    startInteractiveTransitionPresentingWithRequest(false, false, request);
    _revealSideAppForDismissalWithTransitionRequest(request);
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    _animateTransitionParametersToCompletion({0, 0, 0, 0}, [weakSelf, completion = std::move(completion)] {
        if (auto strong = weakSelf.lock())
            strong->_finishDismissalWithCompletion(completion);
        else if (completion)
            completion();
    });
}

// Common end of animated and immediate dismissals. The transition has to be ended first, as that
// sets didFinishDismissing_, which the cleanup below insists on.
void HTDeckSwitcherViewController::_finishDismissalWithCompletion(Completion completion)
{
    if (transitioning_)
        endTransitionWithSuccessCompletion(true, nullptr);
    view()->setBackgroundColor(PWColor::clearColor());
    _cleanupDisappearedItemContainers();
    // Only a wallpaper claimed by a presentation is given back, so that each begin has one end.
    if (wallpaperConfigured_)
        _animateWallpaperDismissal();
    if (completion)
        completion();
}

// Takes out the cards between the target and the visible range, so that the scroll is short. With
// target 1 and the first visible card 8, cards 3 to 7 go, and 2 stays as the neighbour. A target
// within two cards of the range, or behind its start, changes nothing.
void HTDeckSwitcherViewController::_minimizeScrollDistanceForDismissalToItem(const std::shared_ptr<HTDisplayItem>& item)
{
    const std::size_t target = _indexOfDisplayItem(item);
    const std::size_t location = visibleItemRange_.first;
    // The not-found value is tested first, since adding 2 to it would wrap.
    if (target == kNotFound || target + 2 >= location)
        return;
    // A copy, because each removal below changes displayItems_ and would upset a loop over it.
    Items removed(displayItems_.begin() + static_cast<std::ptrdiff_t>(target + 2),
                  displayItems_.begin() + static_cast<std::ptrdiff_t>(location));
    for (const auto& gone : removed)
        removeDisplayItemUpdateScrollPositionForReasonCompletion(gone, false, kRemovalReasonShortenDismissal, nullptr);
    if (!removed.empty())
        _layoutNow();
}

void HTDeckSwitcherViewController::_cleanupDisappearedItemContainers()
{
    FN_PARAMETER_ASSERT_TEXT(didFinishDismissing_, "_transitionDidFinishDismissing");
    // All visible cards but the one returned to are hidden; with no such item, all of them are.
    for (const auto& [key, container] : visibleItemContainers_)
        if (!returnToDisplayItem_ || !container->displayItem()->isEqual(returnToDisplayItem_.get()))
            container->setHidden(true);
}

std::shared_ptr<GWUIAnimationFactory> HTDeckSwitcherViewController::_animationFactoryForWallpaper() const
{
    return GWUIAnimationFactory::factoryWithDurationTimingFunction(
        kDeckTransitionWallpaperDuration, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
}

void HTDeckSwitcherViewController::_animateWallpaperPresentationForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    // Orientation and claim take effect at once; only the change of style below is animated.
    PWView::performWithoutAnimation([&] {
        wallpaper->beginRequiringWithReason(kWallpaperRequirementReason);
        auto context = request ? request->applicationContext() : nullptr;
        auto state = context ? context->layoutState() : nullptr;
        // Without a layout state in the request the orientation falls back to 1.
        wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(3, state ? state->interfaceOrientation() : 1,
                                                                                        false);
        wallpaper->suspendColorSamplingForReason(kDeckColorSamplingReason);
    });
    const auto style = static_cast<HTWallpaperStyle>(settings_ ? settings_->deckSwitcherBackgroundWallpaperStyle() : 26);
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kWallpaperStylePriority, kDeckWallpaperVariantHomeScreen,
                                                                         _animationFactoryForWallpaper());
    wallpaperConfigured_ = true;
}

// Undoes the presentation's wallpaper changes one by one: the style at the same priority and
// variant, the claim, the orientation source and the colour sampling. The flag is cleared so that
// a second dismissal does not undo them again.
void HTDeckSwitcherViewController::_animateWallpaperDismissal()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kWallpaperStylePriority, kDeckWallpaperVariantHomeScreen,
                                                                            _animationFactoryForWallpaper());
    wallpaper->endRequiringWithReason(kWallpaperRequirementReason);
    auto shell = Hearth::sharedApplicationIfExists();
    wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(0, shell ? shell->activeInterfaceOrientation() : 1,
                                                                                    false);
    wallpaper->resumeColorSamplingForReason(kDeckColorSamplingReason);
    wallpaperConfigured_ = false;
}

std::shared_ptr<const GWAnimationSettings> HTDeckSwitcherViewController::_animationSettingsForHidingSideAppForPresentation() const
{
    return sideAppSpring(kHideSideAppSpringMass);
}

std::shared_ptr<const GWAnimationSettings> HTDeckSwitcherViewController::_animationSettingsForRevealingSideAppForDismissal() const
{
    return sideAppSpring(kRevealSideAppSpringMass);
}

// Pushes the side application out, and once it is out hosts its view in the deck. Without a side
// item or a layout controller there is nothing to do.
void HTDeckSwitcherViewController::_hideSideAppForPresentation()
{
    auto layout = mainDisplayLayout();
    if (!returnToSideDisplayItem_ || !layout)
        return;
    std::weak_ptr<HTDeckSwitcherViewController> weakSelf = self();
    layout->_popSideAppControllerWithAnimationSettingsCompletion(_animationSettingsForHidingSideAppForPresentation(), [weakSelf](bool) {
        auto strong = weakSelf.lock();
        // Looked up again, since the push takes time and the controller, the layout or the side
        // item may have changed or gone by its end.
        auto layout = mainDisplayLayout();
        if (!strong || !layout || strong->invalidated_)
            return;
        const auto& item = strong->returnToSideDisplayItem_;
        if (!item || item->displayIdentifier().empty() || item->type() != HTDisplayItemTypeApp)
            return;
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier());
        if (!application)
            return;
        // Hosted here, hidden, its live view shows nowhere else while the deck is up.
        strong->_unhostSideApp();
        strong->hideSideAppView_ =
            layout->appViewForApplicationInLayoutRoleWithLayoutContext(application, HTLayoutRoleSide, strong->initialLayoutState_);
        if (strong->hideSideAppView_) {
            strong->view()->addSubview(strong->hideSideAppView_);
            strong->hideSideAppView_->setHidden(true);
        }
    });
}

void HTDeckSwitcherViewController::_unhostSideApp()
{
    // The member is cleared before the view is torn down, so a second call finds nothing and
    // returns.
    if (auto appView = std::exchange(hideSideAppView_, nullptr)) {
        appView->removeFromSuperview();
        appView->invalidate();
    }
}

void HTDeckSwitcherViewController::_revealSideAppForDismissalWithTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // The deck gives up its hosted view before the layout shows the side application again, and
    // does so even if the request brings no side application back.
    _unhostSideApp();
    auto context = request ? request->applicationContext() : nullptr;
    auto state = context ? context->layoutState() : nullptr;
    auto layout = mainDisplayLayout();
    if (!state || !state->layoutContainsRole(HTLayoutRoleSide) || !layout)
        return;
    layout->_pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
        layout->_layoutElementControllerForLayoutRole(HTLayoutRoleSide), _animationSettingsForRevealingSideAppForDismissal(),
        _shouldFadeInToRevealSideAppForDismissal(), nullptr);
}
