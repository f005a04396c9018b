/*
 * Runs an application launch as a small state machine whose flags record that the zoom has ended,
 * that the application is active and that the live view has taken over. _prepareAnimation settles
 * the status bar, the picture and the kind of transition, then hands over to prepareZoom;
 * _startAnimation sets the zoom going through animateZoomWithCompletion. The zoom's completion and
 * the application's state changes may come in either order, and both lead to _maybeStartCrossfade,
 * which waits until the two have happened. The end is reported through one flag shared by success
 * and failure, and _cleanupAnimation gives back the assertion, the picture and the hosting.
 */
#include "animations/HTUIAnimationZoomUpApp.h"
#include "core/Hearth.h"
#include "foundation/FNQueue.h"

#include "animations/HTZoomView.h"
#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {

// Without an application the optional is empty, which lets callers put their default in with
// value_or instead of testing the pointer first.
std::optional<double> zoomUpSettingSeconds(const std::shared_ptr<HTWorkspaceApplication>& app, int key)
{
    return app ? HTUIAnimationZoomSettingSeconds(app->objectForActivationSetting(key)) : std::nullopt;
}

// Falls back to orientation 1 when the request, its context or its layout state is absent, the
// same value _prepareAnimation takes for the starting orientation when there is no shell.
int zoomUpTargetOrientation(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto context = request ? request->applicationContext() : nullptr;
    auto layout = context ? context->layoutState() : nullptr;
    return layout ? layout->interfaceOrientation() : 1;
}

} // namespace

HTUIAnimationZoomUpApp::HTUIAnimationZoomUpApp(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
}

HTUIAnimationZoomUpApp::~HTUIAnimationZoomUpApp()
{
    // Covers an animation destroyed without _cleanupAnimation. That method clears the pointer
    // after invalidating, so the assertion is not invalidated twice.
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
}

std::shared_ptr<HTApplication> HTUIAnimationZoomUpApp::_activatingApplication() const
{
    auto entity = activatingApp();
    return entity ? entity->application() : nullptr;
}

double HTUIAnimationZoomUpApp::animationDuration() const
{
    return zoomUpSettingSeconds(activatingApp(), HTActivationSettingAnimationDuration).value_or(HTDeviceIsTablet() ? 0.5 : 0.4);
}

double HTUIAnimationZoomUpApp::animationDelay() const
{
    return zoomUpSettingSeconds(activatingApp(), HTActivationSettingAnimationDelay).value_or(0.0);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomUpApp::animationSettings()
{
    // Built on first request and then kept, so later changes to the activation's settings do not
    // show here. Settings given through setAnimationSettings are returned as they are, while
    // animateZoomWithCompletion reads animationDuration and animationDelay directly.
    if (!animationSettings_)
        animationSettings_ = GWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay());
    return animationSettings_;
}

std::shared_ptr<GWUIAnimationFactory> HTUIAnimationZoomUpApp::crossfadeAnimationFactory() const
{
    // The wrapper view comes first because its crossfade is a display mode change of the app view,
    // which has its own factory. Otherwise the crossfade view's factory is taken, and 0.25 s when
    // the picture is neither or brings none.
    if (placeholderView_)
        return HTAppView::defaultDisplayModeAnimationFactory();
    auto crossfade = std::dynamic_pointer_cast<HTZoomableCrossfadeView>(viewToAnimate_);
    if (crossfade && crossfade->animationFactory())
        return crossfade->animationFactory();
    return GWUIAnimationFactory::factoryWithDuration(0.25);
}

void HTUIAnimationZoomUpApp::_willSetupStartDependencies()
{
    auto entity = activatingApp();
    // _waitsForApplicationActivationIfNecessary returns this flag, so a zoom of the live view
    // waits for the application. _prepareAnimation can still raise the flag for a resumed
    // application but does not clear it.
    zoomHostView_ = entity && entity->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG);
}

void HTUIAnimationZoomUpApp::_applicationDependencyStateChanged()
{
    // Once the animation ended (cancelled, interrupted, failed) nothing of it acts any more.
    if (_animationState() >= HTUIAnimationStateFinished)
        return;
    // Entities without an application count as active, and all_of is true for an empty list, so
    // neither can hold the launch back.
    const Apps apps = activatingApps();
    const bool allActive = std::all_of(apps.begin(), apps.end(), [](const auto& entity) {
        auto application = entity ? entity->application() : nullptr;
        return !application || application->activationState() == HTActivationStateActivated;
    });
    if (allActive) {
        // While the zoom is still running the next call does nothing; _noteZoomDidFinish asks
        // again once it has ended.
        finishedActivating_ = true;
        _maybeStartCrossfade();
        return;
    }
    // Reached only when at least one application is not active, so true here means that one has
    // stopped. With two applications, one active and one not running ends the launch, while one
    // active and one still activating keeps it waiting.
    const bool activeOrGone = std::all_of(apps.begin(), apps.end(), [](const auto& entity) {
        auto application = entity ? entity->application() : nullptr;
        return !application || application->activationState() == HTActivationStateActivated ||
               application->activationState() == HTActivationStateNotRunning;
    });
    if (!activeOrGone)
        return;
    // It stopped running on the way: end without the crossfade.
    if (auto entity = activatingApp())
        HTWallpaperController::sharedInstance()->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            entity->bundleIdentifier(), 1, nullptr);
    // Records the crossfade as done although none ran. The end is still held back until
    // finishedZooming_ is set, so a zoom under way plays out.
    _noteContextHostCrossfadeDidFinish();
}

// Transition 2, with the start style kept as the end style, is the default. Transition 3 needs a
// visible application bar, equal orientations and two opaque requests of the same style. Going
// from orientation 1 to 1 with equal opaque styles gives 3 and no bar in the picture; going from 1
// to 3 gives 2, with the application's bar zooming along.
std::shared_ptr<HTAppStatusBarTransitionInfo> HTUIAnimationZoomUpApp::appStatusBarTransitionInfoWithStartStyleRequestStartOrientation(
    const std::shared_ptr<PWStatusBarStyleRequest>& start, int startOrientation) const
{
    auto application = _activatingApplication();
    const int endOrientation = zoomUpTargetOrientation(transitionRequest());
    // A missing application counts as hidden. The early return below tests this first, which is
    // what allows the later uses of application without a null check.
    const bool appHidden = !application || application->statusBarHiddenForOrientation(endOrientation);
    auto info = std::make_shared<HTAppStatusBarTransitionInfo>();
    info->setStartStyleRequest(start);
    info->setStartOrientation(startOrientation);
    info->setEndOrientation(endOrientation);
    info->setTransition(2);
    info->setEndStyleRequest(start);
    info->setZoomOther(!appHidden);
    // The same opaque look in the same orientation: the fake bar simply stays.
    if (appHidden || startOrientation != endOrientation || !start || start->isTranslucent() ||
        application->includesStatusBarInClassicJail())
        return info;
    if (auto own = application->effectiveStatusBarStyleRequest(); own && !own->isTranslucent() && start->style() == own->style()) {
        info->setTransition(3);
        info->setEndStyleRequest(own);
        info->setZoomOther(false);
    }
    return info;
}

void HTUIAnimationZoomUpApp::_noteTargetInterfaceOrientation() const
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->noteInterfaceOrientationChangedDuration(zoomUpTargetOrientation(transitionRequest()), 0);
}

// The order matters: the status bar info yields zoomOther_, which the host manager, the app view
// and the descriptor need; the picture depends on the host view; and prepareZoom comes last
// because it works on viewToAnimate_ and animationTransition_.
void HTUIAnimationZoomUpApp::_prepareAnimation()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    finishedZooming_ = false;
    // An application that is already active is noted at once, so the crossfade does not depend on
    // another state change. animationFinished_ is not reset with these flags: one object reports
    // one end in its lifetime.
    finishedActivating_ = application && application->activationState() == HTActivationStateActivated;
    finishedCrossfadingToHostView_ = false;

    // A resumed application zooms live only if no launch image is named, no URL is to be opened
    // and its activation state is one that has contexts; otherwise a picture is shown first.
    const bool resumed = entity && (entity->boolForActivationSetting(HTActivationSettingEventOnly) ||
                                    entity->boolForActivationSetting(HTActivationSettingFromLocked));
    if (resumed && !entity->objectForActivationSetting(HTActivationSettingLaunchImageName).isString() &&
        entity->objectForActivationSetting(HTActivationSettingUrl).isNull() && application &&
        HTApplication::shouldHaveContextsForActivationState(application->activationState()))
        zoomHostView_ = true;

    const int orientation = zoomUpTargetOrientation(transitionRequest());
    auto shell = HTGlobalApplication();
    auto bar = shell ? shell->statusBar() : nullptr;
    appStatusBarTransitionInfo_ = appStatusBarTransitionInfoWithStartStyleRequestStartOrientation(
        bar ? bar->styleRequest() : nullptr, shell ? shell->statusBarOrientation() : 1);
    zoomOther_ = appStatusBarTransitionInfo_->zoomOther();

    auto scene = application ? application->mainScene() : nullptr;
    activatingContextHostManager_ = scene ? scene->contextHostManager() : nullptr;
    if (activatingContextHostManager_) {
        const std::uint32_t statusBarContext = scene->clientSettings() ? scene->clientSettings()->statusBarContextIdentifier() : 0;
        // The application's bar is hidden exactly when zoomOther_ is false, in step with the app
        // view and the descriptor below, so that the live view and the picture agree on whether
        // they show a bar.
        activatingContextHostManager_->setContextIdHiddenForRequester(statusBarContext, !zoomOther_, HTLaunchWithZoomAnimationRequester);
        contextHostView_ = activatingContextHostManager_->hostViewForRequesterEnableAndOrderFront(HTLaunchWithZoomAnimationRequester, true);
    }

    auto descriptor = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(!zoomOther_);
    std::shared_ptr<PWView> picture;
    if (placeholderView_) {
        picture = placeholderView_;
        // The primary application's own view zooms: live when the zoom hosts it, else its picture.
        if (auto appView = _placeholderAppView()) {
            appView->setForcesStatusBarHidden(!zoomOther_);
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
                zoomHostView_ ? HTAppViewDisplayModeLiveContent : HTAppViewDisplayModeStaticContent,
                zoomHostView_ ? 0u : std::uint32_t(HTAppViewDisplayModeOptionAllowFallback), nullptr, nullptr);
        }
    } else if (zoomHostView_ && contextHostView_ && application) {
        // Here the picture is the live view itself, so nothing is left to crossfade to later.
        picture = HTUIController::zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(
            contextHostView_, application, application->mainSceneID(), descriptor);
    } else if (application) {
        auto zoom = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorImageNameDecodeImage(
            application, application->mainSceneID(), orientation, descriptor, std::string(HTSuspendSnapshotImageName), false);
        // Without a host view an empty view of the picture's frame stands in as the end view, so
        // the crossfade view still has both its sides.
        picture = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(
            zoom, contextHostView_ ? contextHostView_ : std::make_shared<PWView>(zoom ? zoom->frame() : FNRect{}),
            application->isTranslucent());
    }
    // Covers a launch without an application and a factory that returned nothing. The code from
    // here on uses the picture without a null check, so it must not stay null.
    if (!picture)
        picture = std::make_shared<PWView>(containerView() ? containerView()->bounds() : FNRect{});
    // _maybeStartCrossfade turns back for a live zoom and would never set this flag, so it is set
    // here and the end then waits for the zoom alone.
    if (zoomHostView_)
        finishedCrossfadingToHostView_ = true;

    // A transition chosen beforehand through setAnimationTransition is kept. Otherwise a resumed
    // application on a tablet fades even when motion is not reduced, and the reduce-motion setting
    // decides the rest.
    if (animationTransition_ == HTUIAnimationZoomUpTransitionNone) {
        if (resumed && HTDeviceIsTablet())
            animationTransition_ = HTUIAnimationZoomUpTransitionFade;
        else
            animationTransition_ = HTReduceMotionEnabled() ? HTUIAnimationZoomUpTransitionReducedMotionFade
                                                           : HTUIAnimationZoomUpTransitionZoom;
    }
    picture->setHidden(false);
    auto ui = HTUIController::sharedInstance();
    ui->removeFakeHearthStatusBar();
    // One assertion is held from here until _cleanupAnimation or the destructor invalidates it.
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 4, _animationIdentifier());
    // Kind 0 configures no fake bar, kind 1 configures one but leaves it invisible, and the kinds
    // 2 and 3 worked out above show it in the starting style.
    if (const int kind = appStatusBarTransitionInfo_->transition(); kind != 0) {
        ui->configureFakeHearthStatusBarWithStyleRequest(appStatusBarTransitionInfo_->startStyleRequest());
        ui->setFakeHearthStatusBarVisible(kind != 1);
    }
    // The live view of an application that is not yet active stays hidden until _startAnimation
    // shows it.
    if (zoomHostView_ && !finishedActivating_ && contextHostView_)
        contextHostView_->setHidden(true);
    viewToAnimate_ = picture;

    // The home screen's style is pinned for the application before the zoom changes it.
    if (entity)
        HTWallpaperController::sharedInstance()->setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
            HTWallpaperController::sharedInstance()->currentHomescreenStyleTransitionState(), entity->bundleIdentifier(), 2,
            nullptr);
    prepareZoom();
}

void HTUIAnimationZoomUpApp::prepareZoom()
{
    if (auto container = containerView())
        container->addSubview(viewToAnimate_);
    // The scale is tiny rather than zero, which keeps the matrix invertible. The fades start at
    // full size and change only the alpha.
    viewToAnimate_->setTransform(animationTransition_ == HTUIAnimationZoomUpTransitionZoom ? FNAffineTransform::scale(0.0001, 0.0001)
                                                                                         : FNAffineTransform::identity());
    viewToAnimate_->setAlpha(0);
}

void HTUIAnimationZoomUpApp::_startAnimation()
{
    if (zoomHostView_ && contextHostView_)
        contextHostView_->setHidden(false);
    auto weakSelf = _weakSelfAs<HTUIAnimationZoomUpApp>();
    // The completion holds the animation weakly, so a zoom still running does not keep it alive.
    // An unfinished zoom counts as a failure, which is ignored if an end has already been
    // reported.
    auto settings = animateZoomWithCompletion([weakSelf](bool finished) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (finished)
            self->_noteZoomDidFinish();
        else
            self->noteDependencyDidInvalidate();
    });
    _noteAnimationDidCommitWithSettings(true, settings);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomUpApp::animateZoomWithCompletion(ZoomCompletion completion)
{
    const double delay = animationDelay();
    const double duration = animationDuration();
    auto factory = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
        duration, delay, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
    // The animation blocks capture the view and not this object, so _cleanupAnimation may reset
    // viewToAnimate_ while they still hold it.
    auto view = viewToAnimate_;
    const bool zoom = animationTransition_ == HTUIAnimationZoomUpTransitionZoom;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [view, zoom] {
            // A zoom animates only the transform here and gets its alpha from the shorter
            // animation below: with a duration of 0.4 s the picture is opaque after 0.24 s. A fade
            // spends the whole duration on the alpha. Only this animation carries the completion.
            if (zoom)
                view->setTransform(FNAffineTransform::identity());
            else
                view->setAlpha(1);
        },
        std::move(completion));
    if (auto application = _activatingApplication())
        HTWallpaperController::sharedInstance()->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            application->wallpaperStyle(), application->bundleIdentifier(), 2, factory);
    // The picture is fully opaque at 60 % of the zoom.
    if (zoom)
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(duration * 0.6, delay, 0, [view] { view->setAlpha(1); }, nullptr);
    // The fake bar gets the zoom's own delay and duration so that both move together.
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    parameters->setDelay(delay);
    parameters->setDuration(duration);
    HTUIController::sharedInstance()->animateFakeStatusBarWithParametersTransition(parameters, appStatusBarTransitionInfo_);
    _noteTargetInterfaceOrientation();
    return GWAnimationSettings::settingsWithDurationDelay(duration, delay);
}

// Null when there is no wrapper, when it is of another type or when it has no primary element;
// callers must check.
std::shared_ptr<HTAppView> HTUIAnimationZoomUpApp::_placeholderAppView() const
{
    auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(placeholderView_);
    auto element = wrapper ? wrapper->elementWrapperViewForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return element ? element->appView() : nullptr;
}

void HTUIAnimationZoomUpApp::_maybeStartCrossfade()
{
    // Called both when the zoom ends and when the application becomes active; whichever comes
    // first stops here and the second goes on.
    if (!finishedZooming_ || !finishedActivating_ || zoomHostView_ || _animationState() != HTUIAnimationStateRunning)
        return;
    cleanupZoom();
    auto factory = crossfadeAnimationFactory();
    auto weakSelf = _weakSelfAs<HTUIAnimationZoomUpApp>();
    auto done = [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_noteContextHostCrossfadeDidFinish();
    };
    // With nothing to crossfade, done runs at once, so the launch still ends; the end is then
    // reported from inside this statement, before the lines below it.
    if (auto appView = placeholderView_ ? _placeholderAppView() : nullptr)
        appView->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, factory, done);
    else if (auto crossfade = std::dynamic_pointer_cast<HTZoomableCrossfadeView>(viewToAnimate_))
        crossfade->crossfadeWithCompletion(done);
    else
        done();
    _removeWallpaperAnimationPriorityWithFactory(factory);
    _noteAnimationDidRevealApplication();
    if (auto application = _activatingApplication())
        application->didAnimateActivation();
}

void HTUIAnimationZoomUpApp::_noteZoomDidFinish()
{
    // A completion that arrives after the animation was cancelled or has failed must not move the
    // state on.
    if (_animationState() != HTUIAnimationStateRunning)
        return;
    // Must be set before the check below, which can start the crossfade or report the end only
    // once the zoom counts as finished.
    finishedZooming_ = true;
    // An application that stopped running before the zoom was prepared told nothing since: look
    // again, so that a launch that died does not hold the finished picture on screen for ever.
    if (!finishedActivating_ && !finishedCrossfadingToHostView_) {
        _applicationDependencyStateChanged();
        // The check found the application active and has already tried to start the crossfade, so
        // falling through would start it a second time.
        if (finishedActivating_)
            return _maybeReportAnimationFinished();
    }
    _maybeStartCrossfade();
    _maybeReportAnimationFinished();
}

void HTUIAnimationZoomUpApp::_noteContextHostCrossfadeDidFinish()
{
    finishedCrossfadingToHostView_ = true;
    _maybeReportAnimationFinished();
}

void HTUIAnimationZoomUpApp::_maybeReportAnimationFinished()
{
    if (!finishedZooming_ || !finishedCrossfadingToHostView_ || animationFinished_)
        return;
    // Set before the report, so that a call coming back in from it turns away at the test above.
    animationFinished_ = true;
    _noteAnimationDidFinish();
    // A launch performance test puts the home screen back once the zoom is over.
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && shell->performanceTestState().launchInProgress) {
        std::weak_ptr<Hearth> weakShell = shell;
        // The task holds the shell weakly and does nothing if it is gone 0.1 s later.
        FNQueue::main()->asyncAfter(0.1, [weakShell] {
            if (auto shell = weakShell.lock())
                shell->_cleanUpLaunchTestState();
        });
    }
}

void HTUIAnimationZoomUpApp::noteDependencyDidInvalidate()
{
    // Shares its flag with _maybeReportAnimationFinished, so at most one of success and failure is
    // reported.
    if (animationFinished_)
        return;
    animationFinished_ = true;
    _noteAnimationDidFail();
}

void HTUIAnimationZoomUpApp::_cleanupAnimation()
{
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    if (viewToAnimate_) {
        viewToAnimate_->removeFromSuperview();
        viewToAnimate_ = nullptr;
    }
    placeholderView_ = nullptr;
    // Takes back the hosting that _prepareAnimation enabled; the requester must be the same in
    // both places.
    if (activatingContextHostManager_)
        activatingContextHostManager_->disableHostingForRequester(HTLaunchWithZoomAnimationRequester);
    HTUIController::sharedInstance()->removeFakeHearthStatusBar();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
