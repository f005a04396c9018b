/*
 * Runs the dismissal as two halves that must both end before the base class is told of the finish:
 * the switcher's own animation, then a crossfade from the card to the live application view.
 * _startAnimation builds the invisible overlay and starts the switcher, unless the run is
 * interactive and outside calls drive it. When the switcher is done,
 * _evaluateDependenciesForCrossfadeStart starts the fade, skips it or leaves it to the next
 * application state change. The two finished flags and reported_ join the halves, and
 * _cleanupAnimation takes down the overlay and the orientation lock.
 */
#include "switcher/HTUIDismissSwitcherAnimationController.h"

#include "applications/HTApplication.h"
#include "applications/HTDisplayItem.h"
#include "core/HTCommon.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "compositing/LYMediaTimingFunction.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneLayoutWindow.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTUIPresentSwitcherAnimationController.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kDrivingNonInteractive = "Trying to drive a non-interactive transition";
// Taking and releasing the orientation lock must pass this same reason, as it is what pairs the
// two calls.
constexpr const char* kNoRotationReason = "com.varnel.switcher.dismiss.noRotation";
// Both fades of a translucent crossfade share this length, in seconds, so they run side by side.
constexpr double kCrossfadeDuration = 0.35;

// A missing link anywhere between the request and its layout state gives null, so callers need to
// test just the result.
std::shared_ptr<HTLayoutElement> primaryElementOf(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto context = request ? request->applicationContext() : nullptr;
    auto state = context ? context->layoutState() : nullptr;
    return state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
}

} // namespace

HTUIDismissSwitcherAnimationController::HTUIDismissSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                                               FNValue activatingDisplayItem, bool interactive)
    : HTUIMainScreenAnimationController(std::move(request)),
      activatingDisplayItem_(activatingDisplayItem.asObjectOf<HTDisplayItem>()), interactive_(interactive)
{
}

std::shared_ptr<HTUIDismissSwitcherAnimationController> HTUIDismissSwitcherAnimationController::self()
{
    // shared_from_this needs a shared_ptr that already owns the object, so this must not be
    // reached from the constructor.
    return std::static_pointer_cast<HTUIDismissSwitcherAnimationController>(shared_from_this());
}

std::shared_ptr<PWWindow> HTUIDismissSwitcherAnimationController::_getTransitionWindow()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? std::shared_ptr<PWWindow>(manager->window()) : nullptr;
}

void HTUIDismissSwitcherAnimationController::setTransitionParameters(HTSwitcherTransitionParameters parameters)
{
    FN_ASSERT(interactive_, "%s", kDrivingNonInteractive);
    HTMainSwitcherViewController::sharedInstance()->setTransitionParametersForRequest(transitionRequest(), parameters);
}

void HTUIDismissSwitcherAnimationController::endTransitionWithSuccessCompletion(bool success, std::function<void(bool)> completion)
{
    FN_ASSERT(interactive_, "%s", kDrivingNonInteractive);
    std::weak_ptr<HTUIDismissSwitcherAnimationController> weakSelf = self();
    // The caller's completion is held by the lambda itself and so runs even if the controller is
    // gone by then. It runs before the finish is noted, because noting it may report the whole
    // transition as finished.
    HTMainSwitcherViewController::sharedInstance()->endTransitionForRequestWithSuccessCompletion(
        transitionRequest(), success, [weakSelf, completion = std::move(completion)](bool finished) {
            if (completion)
                completion(finished);
            if (auto strong = weakSelf.lock())
                strong->_noteSwitcherAnimationFinished();
        });
}

void HTUIDismissSwitcherAnimationController::_prepareAnimation()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    // An activating application takes precedence: the style of a deactivating one is removed only
    // when nothing with an application is being activated, as on the way to the home screen.
    if (auto activating = activatingApp(); activating && activating->application()) {
        auto application = activating->application();
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->wallpaperStyle(),
                                                                                     application->bundleIdentifier(), 2, nullptr);
    } else if (auto deactivating = deactivatingApp(); deactivating && deactivating->application()) {
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(deactivating->application()->bundleIdentifier(),
                                                                                        1, nullptr);
    }
}

void HTUIDismissSwitcherAnimationController::_startAnimation()
{
    // crossfadeStarted_ and reported_ are not reset here or elsewhere, so one controller serves
    // one run.
    finishedSwitcherAnimation_ = false;
    HTSwitcherDismissOverlappingSurfaces(false);
    const auto& request = transitionRequest();
    auto element = primaryElementOf(request);
    // An item given to the constructor wins. The derived one must be in place before the page
    // lookup and the dismiss call below, which both use it.
    if (!activatingDisplayItem_)
        activatingDisplayItem_ = HTMainSwitcherViewController::_displayItemFromLayoutElement(element);

    auto activating = activatingApp();
    auto application = activating ? activating->application() : nullptr;
    // Without an application there is nothing to fade into. That half counts as finished from the
    // start, and the report waits for the switcher alone.
    if (!application) {
        finishedCrossfadingToHostView_ = true;
    } else {
        auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
        auto layout = manager ? manager->layoutController() : nullptr;
        auto state = layout ? layout->layoutState() : nullptr;
        animatingPageView_ = HTMainSwitcherViewController::sharedInstance()->pageForDisplayItem(activatingDisplayItem_);
        // A card that already shows live content needs no overlay, and without a layout state no
        // application view can be requested. Both cases drop the page and mark the crossfade as
        // finished.
        if (!animatingPageView_ || !layout || !state || HTAppSwitcherPageContentIsLive(animatingPageView_->view())) {
            animatingPageView_ = nullptr;
            finishedCrossfadingToHostView_ = true;
        } else {
            // The controller passes itself as the requester, so the identifier and the priority it
            // overrides speak for this view.
            appView_ = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
                application, HTLayoutRolePrimary, state, std::static_pointer_cast<HTUIDismissSwitcherAnimationController>(shared_from_this()));
            if (appView_) {
                appView_->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, 0, nullptr, nullptr);
                const FNRect reference = element ? layout->referenceFrameForIdentifierInLayoutState(element->identifier(), state) : FNRect{};
                // The reference frame is read as a rectangle in the space of orientation 1 and
                // converted to the layout's current space. Without an element the rectangle is
                // empty.
                auto portrait = layout->coordinateSpaceForInterfaceOrientation(1);
                appView_->setFrame(portrait->convertRectToCoordinateSpace(reference, layout->coordinateSpace().get()));
                auto container = std::make_shared<PWView>(animatingPageView_->bounds());
                container->addSubview(appView_);
                // The wrapper is told both orientations, the layout's for the container and the
                // view's own for the content, as the two can differ.
                appViewLayoutWrapper_ = std::make_shared<HTOrientationTransformWrapperView>(animatingPageView_->bounds());
                appViewLayoutWrapper_->setContainerOrientation(state->interfaceOrientation());
                appViewLayoutWrapper_->setContentOrientation(appView_->orientation());
                appViewLayoutWrapper_->addContentView(container);
                animatingPageView_->setOverlay(appViewLayoutWrapper_);
                // The overlay is in place but invisible while the switcher moves the card;
                // _crossfadeApp brings it in later.
                animatingPageView_->setOverlayAlpha(0);
                // The flag is cleared only here, where page, wrapper and application view all
                // exist, so a pending crossfade has something to show.
                finishedCrossfadingToHostView_ = false;
            } else {
                animatingPageView_ = nullptr;
                finishedCrossfadingToHostView_ = true;
            }
        }
    }
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kNoRotationReason);
    // The commit is reported before the switcher runs, as a switcher may finish at once.
    _noteAnimationDidCommitWithSettings(!interactive_, GWAnimationSettings::settingsWithDuration(0.5));
    // An interactive run starts nothing here: setTransitionParameters moves it and
    // endTransitionWithSuccessCompletion ends it.
    if (!interactive_) {
        std::weak_ptr<HTUIDismissSwitcherAnimationController> weakSelf = self();
        HTMainSwitcherViewController::sharedInstance()->performDismissAnimationForTransitionRequestToDisplayItemWithCompletion(
            request, activatingDisplayItem_, [weakSelf] {
                if (auto strong = weakSelf.lock())
                    strong->_noteSwitcherAnimationFinished();
            });
    }
}

void HTUIDismissSwitcherAnimationController::_noteSwitcherAnimationFinished()
{
    finishedSwitcherAnimation_ = true;
    // The order is harmless to the report: if this call finishes the crossfade at once, it reports
    // by itself, and reported_ stops the second attempt on the next line.
    _evaluateDependenciesForCrossfadeStart();
    _reportAnimationFinishedIfNecessary();
}

void HTUIDismissSwitcherAnimationController::_evaluateDependenciesForCrossfadeStart()
{
    // This is entered both when the switcher ends and on application state changes, in either
    // order. A change that comes before the switcher's end returns here, and the state is read
    // afresh once the switcher is done.
    if (finishedCrossfadingToHostView_ || !finishedSwitcherAnimation_ || crossfadeStarted_)
        return;
    auto activating = activatingApp();
    auto application = activating ? activating->application() : nullptr;
    const int state = application ? application->activationState() : HTActivationStateNotRunning;
    // An application that is not running has no content to reveal, so the fade is skipped. In a
    // state other than these two nothing happens, and the next dependency change asks again.
    if (state == HTActivationStateNotRunning)
        _noteCrossfadeDidFinish();
    else if (state == HTActivationStateActivated)
        _crossfadeApp();
}

void HTUIDismissSwitcherAnimationController::_crossfadeApp()
{
    FN_ASSERT(!crossfadeStarted_, "Animation thinks that it has already crossfaded");
    // Set before any other work, so that a state change during the fade cannot start a second one.
    crossfadeStarted_ = true;
    auto page = animatingPageView_;
    auto overlay = appViewLayoutWrapper_;
    if (!page || !overlay) {
        _noteCrossfadeDidFinish();
        return;
    }
    auto content = page->view();
    auto auxiliary = page->auxiliaryView();
    page->setBlocksTouches(false);
    // No null test is needed: the one caller gets here only after reading an activated state from
    // this application.
    auto application = activatingApp()->application();
    application->didAnimateActivation();

    // Counts the animations still to end. An opaque application goes from 1 to 0 at once; a
    // translucent one goes from 2 to 1, where the first completion returns, then to 0.
    auto pending = std::make_shared<int>(1);
    std::weak_ptr<HTUIDismissSwitcherAnimationController> weakSelf = self();
    auto oneDone = [weakSelf, pending, overlay](bool) {
        if (--*pending > 0)
            return;
        // The lambda owns the overlay, so rasterizing is switched off even if the controller has
        // gone or cleanup has dropped its own reference.
        HTSetLayerRasterizes(overlay->layer(), false);
        if (auto strong = weakSelf.lock())
            strong->_noteCrossfadeDidFinish();
    };
    auto overlayFactory = GWUIAnimationFactory::factoryWithDuration(kCrossfadeDuration);
    // The card would show through a translucent application, so its content must fade out as well.
    // For an opaque one the overlay simply covers it.
    if (application->isTranslucent()) {
        *pending = 2;
        auto outFactory = GWUIAnimationFactory::factoryWithDurationTimingFunction(
            kCrossfadeDuration, LYMediaTimingFunction::functionWithControlPoints(0.75, 0.25, 0.75, 0.25));
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            outFactory,
            [content, auxiliary] {
                if (content)
                    content->setAlpha(0);
                if (auxiliary)
                    auxiliary->setAlpha(0);
            },
            oneDone);
        // The curves mirror each other so that the overlay leads. It is about 69% in after 31% of
        // the time (0.11 s of 0.35), while the content is only 31% faded out after 69% of it (0.24
        // s).
        overlayFactory = GWUIAnimationFactory::factoryWithDurationTimingFunction(
            kCrossfadeDuration, LYMediaTimingFunction::functionWithControlPoints(0.25, 0.75, 0.25, 0.75));
    }
    HTSetLayerRasterizes(overlay->layer(), true);
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(overlayFactory, [overlay] { overlay->setAlpha(1); }, oneDone);
}

void HTUIDismissSwitcherAnimationController::_noteCrossfadeDidFinish()
{
    finishedCrossfadingToHostView_ = true;
    _reportAnimationFinishedIfNecessary();
}

void HTUIDismissSwitcherAnimationController::_reportAnimationFinishedIfNecessary()
{
    if (!finishedSwitcherAnimation_ || !finishedCrossfadingToHostView_ || reported_)
        return;
    // Set before the call, so that a finish noted again from within it cannot report twice.
    reported_ = true;
    _noteAnimationDidFinish();
}

void HTUIDismissSwitcherAnimationController::_cleanupAnimation()
{
    // The application view is kept only together with a wrapper, so this one test covers both. The
    // view is taken off the page first and invalidated after.
    if (appViewLayoutWrapper_) {
        if (activatingApp())
            appViewLayoutWrapper_->removeFromSuperview();
        if (animatingPageView_)
            animatingPageView_->setOverlay(nullptr);
        appViewLayoutWrapper_ = nullptr;
        if (appView_)
            appView_->invalidate();
        appView_ = nullptr;
    }
    // Outside the test above, because the start takes the lock even when no overlay was built.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kNoRotationReason);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
