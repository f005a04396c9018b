/*
 * Brings an application's hosted scene in over an alert, in a window of its own above the lock
 * screen. The preparation obtains the host view and readies the wallpaper; the start fades the
 * application in, after fading the alert out if the application is translucent, while the real
 * status bar gives way to a drawn one. The finish needs both the fades' end and settled launches,
 * then may wait for a wallpaper change before reaching the base class. Hosting, the window and the
 * status bar assertions are held until the cleanup, or the destructor, lets them go.
 */
#include "animations/HTUIAnimationFadeAlertToHostedApp.h"

#include "alerts/HTAlert.h"
#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTApplication.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "telephony/HTConferenceManager.h"

namespace {

// Decides whether width and height are swapped; a value other than 3 or 4 counts as upright.
bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

std::shared_ptr<LYMediaTimingFunction> fadeCurve() { return LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0); }

// Falls back to a plain 0.35 second factory when a link in the chain of settings is missing.
std::shared_ptr<GWUIAnimationFactory> unlockToPhoneWallpaperFactory()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto lock = root ? root->lockScreenSettings() : nullptr;
    auto settings = lock ? lock->unlockToPhoneWallpaperInSettings() : nullptr;
    return settings ? GWUIAnimationFactory::factoryWithSettings(settings->GWAnimationSettings())
                    : GWUIAnimationFactory::factoryWithDuration(0.35);
}

} // namespace

HTUIAnimationFadeAlertToHostedApp::HTUIAnimationFadeAlertToHostedApp(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    if (context && context->alertToDeactivate())
        deactivatingAlert_ = context->alertToDeactivate()->alert();
}

// Covers a controller that goes away without a cleanup. After a cleanup the host manager, the
// window and the alpha assertion are already empty, so those steps do nothing.
HTUIAnimationFadeAlertToHostedApp::~HTUIAnimationFadeAlertToHostedApp()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    if (auto assertion = std::move(disableStatusBarAlphaChangeAssertion_))
        assertion->invalidate();
    if (hostManager_)
        hostManager_->disableHostingForRequester(_animationIdentifier());
    if (transitionWindow_)
        transitionWindow_->setHidden(true);
}

std::shared_ptr<HTApplication> HTUIAnimationFadeAlertToHostedApp::_application() const
{
    auto entity = activatingApp();
    return entity ? entity->application() : nullptr;
}

std::shared_ptr<PWWindow> HTUIAnimationFadeAlertToHostedApp::_getTransitionWindow()
{
    if (!transitionWindow_) {
        transitionWindow_ = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), "AlertToPhone");
        // One level above the lock screen, so that the application appears over it instead of
        // behind it.
        transitionWindow_->setWindowLevel(PWHearthLockScreenWindowLevel + 1);
    }
    return transitionWindow_;
}

void HTUIAnimationFadeAlertToHostedApp::_setHidden(bool hidden)
{
    // Asks the member and not _getTransitionWindow, which would make a window merely to hide it.
    if (transitionWindow_)
        transitionWindow_->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIAnimationFadeAlertToHostedApp::_prepareAnimation()
{
    auto entity = activatingApp();
    auto application = _application();
    if (entity && transitionRequest())
        launchingOrientation_ = entity->preferredInterfaceOrientationOnDisplay(transitionRequest()->display());
    // During an active call even a translucent application is treated as opaque, and so gets the
    // single longer fade.
    appIsTranslucent_ = application && application->isTranslucent() && !HTConferenceManager::sharedInstance()->activeVistelCallExists();
    auto wallpaper = HTWallpaperController::sharedInstance();
    // The current state is passed back as it is, under the identifier and priority 2 that
    // _noteAnimationDidFinish uses again to put the application's own style in.
    if (application)
        wallpaper->setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
            wallpaper->currentHomescreenStyleTransitionState(), application->bundleIdentifier(), 2, nullptr);
    auto scene = application ? application->mainScene() : nullptr;
    hostManager_ = scene ? scene->contextHostManager() : nullptr;
    if (hostManager_) {
        // The same string must be given when hosting is disabled, since the host manager tells its
        // requesters apart by it.
        const std::string requester = _animationIdentifier();
        const std::uint32_t statusBarContext = scene->clientSettings() ? scene->clientSettings()->statusBarContextIdentifier() : 0;
        // The application's own status bar is kept out of the hosted picture, because a drawn one
        // is laid over it and the two would show together.
        hostManager_->setContextIdHiddenForRequester(statusBarContext, true, requester);
        viewToAnimate_ = hostManager_->hostViewForRequesterEnableAndOrderFront(requester, true);
    }
    if (viewToAnimate_) {
        viewToAnimate_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
        containerView()->addSubview(viewToAnimate_);
        const bool fromLockScreen = std::dynamic_pointer_cast<HTLockScreenViewController>(deactivatingAlert_) != nullptr;
        // From a lock screen, or an alert with an active wallpaper tunnel, the application starts
        // invisible and the fade brings it in. For other alerts the alpha is left as it is.
        if (fromLockScreen || (deactivatingAlert_ && deactivatingAlert_->isWallpaperTunnelActive()))
            viewToAnimate_->setAlpha(0);
    }
}

void HTUIAnimationFadeAlertToHostedApp::_setupFakeStatusBarIfNecessary()
{
    auto application = _application();
    // The container stays null without an application or when it hides its status bar in this
    // orientation; the later steps test for that. A second call makes no second bar.
    if (fakeStatusBarViewContainer_ || !application || application->statusBarHiddenForOrientation(launchingOrientation_))
        return;
    const auto container = containerView();
    const FNRect bounds = container->bounds();
    // In landscape the container is built with its sides swapped and then rotated about the middle
    // of the window: bounds of 320 by 568 give a container of 568 by 320, which covers the 320 by
    // 568 again once turned. The bar inside therefore runs along the long side.
    const FNSize turned = isLandscape(launchingOrientation_) ? FNSize{bounds.size.height, bounds.size.width} : bounds.size;
    fakeStatusBarViewContainer_ = std::make_shared<PWView>(FNRect{{0, 0}, turned});
    fakeStatusBarViewContainer_->setTransform(FNAffineTransform::rotation(HTRotationAngleForInterfaceOrientation(launchingOrientation_)));
    fakeStatusBarViewContainer_->setCenter(FNPoint{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    auto request = application->effectiveStatusBarStyleRequest();
    const double height = PWStatusBar::heightForStyleOrientation(request ? request->style() : 0, launchingOrientation_);
    auto bar = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, turned.width, height));
    bar->setOrientation(launchingOrientation_);
    bar->setStyleRequest(request);
    fakeStatusBarViewContainer_->setAlpha(0);
    fakeStatusBarViewContainer_->addSubview(bar);
    // Placed above the host view so that the application's picture does not cover the bar.
    if (viewToAnimate_ && viewToAnimate_->superview() == container)
        container->insertSubviewAboveSubview(fakeStatusBarViewContainer_, viewToAnimate_);
    else
        container->addSubview(fakeStatusBarViewContainer_);
}

void HTUIAnimationFadeAlertToHostedApp::_showFakeStatusBarIfNecessary()
{
    if (fakeStatusBarViewContainer_)
        fakeStatusBarViewContainer_->setAlpha(1);
}

void HTUIAnimationFadeAlertToHostedApp::_removeFakeStatusBarIfNecessary()
{
    // The pointer is kept after the removal, so _setupFakeStatusBarIfNecessary will not build
    // another.
    if (fakeStatusBarViewContainer_ && fakeStatusBarViewContainer_->superview())
        fakeStatusBarViewContainer_->removeFromSuperview();
}

void HTUIAnimationFadeAlertToHostedApp::_startAnimation()
{
    auto curve = fadeCurve();
    // Has to come before the fades below, as the status bar's completion looks for the container
    // to decide whether there is a bar to show.
    _setupFakeStatusBarIfNecessary();
    // An opaque application fades in over 0.35 after a delay of 0.15, ending at 0.5. A translucent
    // one takes two fades of 0.175, each with the delay, so it ends at 0.65.
    auto content = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(appIsTranslucent_ ? 0.175 : 0.35, 0.15, curve);
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToHostedApp>();
    auto app = viewToAnimate_;
    auto showApp = [content, app, weak] {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            content,
            [app] {
                if (app)
                    app->setAlpha(1);
            },
            [weak](bool) {
                if (auto self = weak.lock())
                    self->_reallyFinishedAnimating();
            });
    };
    // The alert would show through a translucent application, so it goes first and the application
    // follows from its completion.
    if (appIsTranslucent_) {
        auto alertView = deactivatingAlert_ ? deactivatingAlert_->view() : nullptr;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            content,
            [alertView] {
                if (alertView)
                    alertView->setAlpha(0);
            },
            [showApp](bool) { showApp(); });
    } else {
        showApp();
    }
    // Two steps with the same timing: the real status bar is hidden in the first, and the drawn
    // one appears from its completion, so they do not overlap.
    auto statusBar = appIsTranslucent_ ? content : GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(0.175, 0.15, curve);
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        statusBar,
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            const std::string reason = self->_animationIdentifier();
            HTAlertTransitionHideStatusBar(self->hideStatusBarAssertion_, reason);
            // An earlier assertion is invalidated before its place is taken, so that it does not
            // stay in force unheld.
            if (auto earlier = std::move(self->disableStatusBarAlphaChangeAssertion_))
                earlier->invalidate();
            self->disableStatusBarAlphaChangeAssertion_ = std::make_shared<HTDisableAppStatusBarAlphaChangesAssertion>(reason);
        },
        [weak, statusBar](bool) {
            auto self = weak.lock();
            if (!self || !self->fakeStatusBarViewContainer_)
                return;
            GWUIAnimationFactory::animateWithFactoryActions(statusBar, [weak] {
                if (auto self = weak.lock())
                    self->_showFakeStatusBarIfNecessary();
            });
        });
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelayTimingFunction(0.35, 0.15, curve));
}

void HTUIAnimationFadeAlertToHostedApp::_reallyFinishedAnimating()
{
    reallyFinishedAnimating_ = true;
    _maybeReportAnimationFinished();
}

// A launch is settled when the application is active or is not running; the second keeps one that
// died from holding the animation forever. Entities without an application are skipped, and an
// empty list counts as finished.
bool HTUIAnimationFadeAlertToHostedApp::_areApplicationLaunchesFinished() const
{
    for (const auto& entity : activatingApps()) {
        auto application = entity ? entity->application() : nullptr;
        if (!application)
            continue;
        const auto state = application->activationState();
        if (state != HTActivationStateNotRunning && state != HTActivationStateActivated)
            return false;
    }
    return true;
}

void HTUIAnimationFadeAlertToHostedApp::_applicationDependencyStateChanged()
{
    if (_areApplicationLaunchesFinished())
        _maybeReportAnimationFinished();
}

// Called from the end of the fades and from changes in the applications' state. Whichever comes
// last finds both conditions met and lets the finish through.
void HTUIAnimationFadeAlertToHostedApp::_maybeReportAnimationFinished()
{
    if (reallyFinishedAnimating_ && _areApplicationLaunchesFinished())
        _noteAnimationDidFinish();
}

void HTUIAnimationFadeAlertToHostedApp::_noteAnimationDidFinish()
{
    // The fades' end and the last launch can both find the conditions met.
    if (reportedFinish_)
        return;
    // Set before the wallpaper change, which ends later through its own completion, so that a
    // second call in the meantime does not start it again.
    reportedFinish_ = true;
    auto wallpaper = HTWallpaperController::sharedInstance();
    // The change to variant 1 is made only from variant 0. From another variant the wallpaper
    // priority is dropped and the finish goes straight to the base class.
    if (wallpaper->variant() != 0) {
        _removeWallpaperAnimationPriorityWithFactory(nullptr);
        HTUIMainScreenAnimationController::_noteAnimationDidFinish();
        return;
    }
    // Replaces the state set in the preparation with the application's own style before variant 1
    // comes in.
    if (auto application = _application())
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->wallpaperStyle(),
                                                                                    application->bundleIdentifier(), 2, nullptr);
    wallpaper->setWindowLevel(PWWindowLevelNormal - 3);
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToHostedApp>();
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(1, unlockToPhoneWallpaperFactory(),
                                                                             unlockToPhoneWallpaperFactory(), [weak] {
                                                                                 // Names the base class on purpose: the override
                                                                                 // would return at reportedFinish_, and the finish
                                                                                 // would not be reported.
                                                                                 if (auto self = weak.lock())
                                                                                     self->HTUIMainScreenAnimationController::_noteAnimationDidFinish();
                                                                             });
}

void HTUIAnimationFadeAlertToHostedApp::_cleanupAnimation()
{
    if (auto assertion = std::move(disableStatusBarAlphaChangeAssertion_))
        assertion->invalidate();
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    _removeFakeStatusBarIfNecessary();
    if (hostManager_)
        hostManager_->disableHostingForRequester(_animationIdentifier());
    // Emptied, as the window is by the move below, so that the destructor does not release them a
    // second time.
    hostManager_ = nullptr;
    if (auto window = std::move(transitionWindow_))
        window->setHidden(true);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
