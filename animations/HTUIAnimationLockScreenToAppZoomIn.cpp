#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"

#include "alerts/HTAlert.h"
#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "core/HTSecureWindow.h"
#include "core/HTWindow.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "foundation/FNQueue.h"
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr const char* kLockToAppSetupApplication = "com.varnel.mauvelsteward";

} // namespace

HTUIAnimationLockScreenToAppZoomIn::HTUIAnimationLockScreenToAppZoomIn(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    if (context && context->alertToDeactivate())
        fromAlert_ = context->alertToDeactivate()->alert();
}

HTUIAnimationLockScreenToAppZoomIn::~HTUIAnimationLockScreenToAppZoomIn()
{
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
}

std::shared_ptr<PWWindow> HTUIAnimationLockScreenToAppZoomIn::_getTransitionWindow()
{
    return HTAlertTransitionSharedWindow(HTLockScreenToAppZoomInReason);
}

void HTUIAnimationLockScreenToAppZoomIn::_setHidden(bool hidden)
{
    _getTransitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIAnimationLockScreenToAppZoomIn::_willSetupStartDependencies()
{
    // Every test reads the primary entity, so all activating entities are added or none.
    auto primary = activatingApp();
    auto application = primary ? primary->application() : nullptr;
    for (const auto& entity : activatingApps()) {
        if (!application || !entity)
            continue;
        if (application->activationState() == HTActivationStateActivated)
            finishedActivating_ = true;
        const bool needsLive = primary->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG) ||
                               (HTApplication::shouldHaveContextsForActivationState(application->activationState()) &&
                                primary->objectForActivationSetting(HTActivationSettingLaunchImageName).isNull() &&
                                primary->objectForActivationSetting(HTActivationSettingUrl).isNull());
        if (needsLive && entity->identifier())
            appsRequiringHostView_.push_back(*entity->identifier());
    }
}

void HTUIAnimationLockScreenToAppZoomIn::_applicationDependencyStateChanged()
{
    const auto apps = activatingApps();
    auto stateIs = [](const std::shared_ptr<HTWorkspaceApplication>& entity, std::initializer_list<HTActivationState> states) {
        auto application = entity ? entity->application() : nullptr;
        return !application || std::find(states.begin(), states.end(), application->activationState()) != states.end();
    };
    if (std::all_of(apps.begin(), apps.end(), [&](const auto& entity) { return stateIs(entity, {HTActivationStateActivated}); })) {
        finishedActivating_ = true;
        _maybeStartCrossfade();
    } else if (std::all_of(apps.begin(), apps.end(), [&](const auto& entity) {
                   return stateIs(entity, {HTActivationStateActivated, HTActivationStateNotRunning});
               })) {
        // Nothing that still launches has live content to switch to.
        _noteContextHostCrossfadeDidFinish();
    }
}

bool HTUIAnimationLockScreenToAppZoomIn::_requiresHostView(const std::string& identifier) const
{
    return std::find(appsRequiringHostView_.begin(), appsRequiringHostView_.end(), identifier) != appsRequiringHostView_.end();
}

void HTUIAnimationLockScreenToAppZoomIn::_prepareAnimation()
{
    auto layout = HTAlertTransitionMainLayoutController();
    // The picture is taken of the layout the transition goes to, so only while it changes.
    if (layout && layout->_isCurrentlyTransitioning() && layout->layoutState()) {
        HTLayoutRoleMask everyRole = 0;
        HTLayoutRoleEnumerateAllRoles([&everyRole](HTLayoutRole role) { everyRole |= HTLayoutRoleMaskForRole(role); });
        animationWrapperView_ = layout->animationWrapperViewForLayoutStateRoleMask(layout->layoutState(), everyRole);
    }
    if (!animationWrapperView_)
        animationWrapperView_ = std::make_shared<HTSceneLayoutAnimationWrapperView>(containerView()->bounds());
    const bool q9 = HTPlatformController::sharedInstance()->isQ9Device();
    for (const auto& wrapper : animationWrapperView_->elementWrapperViews()) {
        const auto& appView = wrapper->appView();
        const auto& element = wrapper->element();
        if (!appView || !element)
            continue;
        int mode = HTAppViewDisplayModeStaticContent;
        if (_requiresHostView(element->identifier())) {
            if (q9) {
                mode = HTAppViewDisplayModeLiveSnapshot;
                HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(HTLockScreenToAppZoomInReason,
                                                                                                          nullptr);
                suppressingKeyboard_ = true;
            } else {
                mode = HTAppViewDisplayModeLiveContent;
                wrapper->layer()->setAllowsGroupOpacity(true);
            }
        }
        appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, 0, nullptr, nullptr);
    }
    for (const auto& entity : activatingApps())
        if (entity && entity->bundleIdentifier() == kLockToAppSetupApplication)
            containerView()->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    auto pip = HTPIPController::isPictureInPictureSupported() ? HTPIPController::sharedInstanceIfExists() : nullptr;
    // Into an application allowed over the lock (the camera, the clock) the passcode lock stays:
    // the floating video stays hidden, and its interruption on, until that lock goes too.
    if (pip && pip->_pipWindow() && !HTDeviceLockController::sharedController()->isPasscodeLocked()) {
        // The floating window draws into no scene of its own: it is shown through its layers.
        pipWindowWrapper_ = HTWindowSelfHostWrapperShowingWindowLayers(pip->_pipWindow(), _getTransitionWindow(), _animationIdentifier());
        viewToAnimate_ = std::make_shared<PWView>(animationWrapperView_->frame());
        viewToAnimate_->addSubview(animationWrapperView_);
        if (pipWindowWrapper_ && pipWindowWrapper_->contextHostView())
            viewToAnimate_->addSubview(pipWindowWrapper_->contextHostView());
        pip->setPictureInPictureWindowHiddenWithReason(false, HTLockScreenPictureInPictureHiddenReason);
    } else {
        viewToAnimate_ = animationWrapperView_;
    }
    viewToAnimate_->setAlpha(0);
    containerView()->addSubview(viewToAnimate_);
    if (auto lockScreen = _lockScreenViewController(); lockScreen && lockScreen->hasNotifications()) {
        notificationAnimationHandler_ = std::make_shared<HTUILockScreenNotificationAnimationHandler>(lockScreen);
        finishedNotificationAnimations_ = false;
    }
}

std::shared_ptr<HTLockScreenViewController> HTUIAnimationLockScreenToAppZoomIn::_lockScreenViewController() const
{
    return std::dynamic_pointer_cast<HTLockScreenViewController>(fromAlert_);
}

void HTUIAnimationLockScreenToAppZoomIn::_startAnimation()
{
    viewToAnimate_->setTransform(HTReduceMotionEnabled() ? FNAffineTransform::identity() : FNAffineTransform::scale(5, 5));
    if (!notificationAnimationHandler_) {
        _doAnimation(nullptr);
        return;
    }
    auto weak = _weakSelfAs<HTUIAnimationLockScreenToAppZoomIn>();
    notificationAnimationHandler_->performAnimationWithAdditionalAnimationsCompletion(
        [weak](double delay, std::function<void(bool)> completion) {
            FNQueue::main()->asyncAfter(delay, [weak, completion = std::move(completion)] {
                auto self = weak.lock();
                // A controller stopped meanwhile starts no zoom.
                if (self && self->_animationState() == HTUIAnimationStateRunning)
                    self->_doAnimation(completion);
                else if (completion)
                    completion(false);
            });
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_noteNotificationAnimationsDidFinish();
        });
}

void HTUIAnimationLockScreenToAppZoomIn::_doAnimation(std::function<void(bool)> completion)
{
    auto factory = HTAlertTransitionZoomFactory(0.5);
    auto primary = activatingApp();
    auto application = primary ? primary->application() : nullptr;
    const std::string reason = _animationIdentifier();
    auto weak = _weakSelfAs<HTUIAnimationLockScreenToAppZoomIn>();
    auto hide = [weak, reason] {
        if (auto self = weak.lock())
            HTAlertTransitionHideStatusBar(self->hideStatusBarAssertion_, reason);
    };
    if (application && application->statusBarHiddenForOrientation(primary->preferredInterfaceOrientationOnDisplay(transitionRequest()->display())))
        hide();
    else
        PWView::animateWithDurationAnimations(0.25, hide);
    auto zooming = viewToAnimate_;
    // With notifications listed, the list's own animation takes the lock screen away.
    auto lockView = fromAlert_ && !notificationAnimationHandler_ ? fromAlert_->view() : nullptr;
    const bool fadeLockScreen = lockView != nullptr;
    auto finished = [weak, completion = std::move(completion)](bool done) {
        if (auto self = weak.lock())
            self->_finishedZooming();
        if (completion)
            completion(done);
    };
    if (HTReduceMotionEnabled()) {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [zooming, lockView, fadeLockScreen] {
                zooming->setAlpha(1);
                if (fadeLockScreen)
                    lockView->setAlpha(0);
            },
            finished);
    } else {
        if (fadeLockScreen)
            PWView::animateWithDurationDelayOptionsAnimationsCompletion(1.0 / 3.0, 0, 0, [lockView] { lockView->setAlpha(0); }, nullptr);
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [zooming] {
                zooming->setTransform(FNAffineTransform::identity());
                zooming->setAlpha(1);
            },
            finished);
    }
    if (application)
        HTWallpaperController::sharedInstance()->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
            application->wallpaperStyle(), application->bundleIdentifier(), 2, factory);
    if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
        lockScreen->_transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(nullptr, false, nullptr);
    _noteAnimationDidCommitWithSettings(true, factory->effectiveSettings());
}

void HTUIAnimationLockScreenToAppZoomIn::_finishedZooming()
{
    finishedZooming_ = true;
    _maybeStartCrossfade();
    _maybeReportAnimationFinished();
}

void HTUIAnimationLockScreenToAppZoomIn::_noteNotificationAnimationsDidFinish()
{
    finishedNotificationAnimations_ = true;
    _maybeStartCrossfade();
    _maybeReportAnimationFinished();
}

void HTUIAnimationLockScreenToAppZoomIn::_maybeStartCrossfade()
{
    // Every later call finds them set again: the reveal and the switch happen once.
    if (crossfadeStarted_ || !finishedZooming_ || !finishedActivating_ || !finishedNotificationAnimations_)
        return;
    crossfadeStarted_ = true;
    _noteAnimationDidRevealApplication();
    if (auto layout = HTAlertTransitionMainLayoutController())
        for (const auto& controller : layout->layoutElementControllers())
            if (auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller))
                container->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, 0,
                                                                               HTAppView::defaultDisplayModeAnimationFactory(), nullptr);
    _noteContextHostCrossfadeDidFinish();
    _removeWallpaperAnimationPriorityWithFactory(GWUIAnimationFactory::factoryWithDuration(0.35));
}

void HTUIAnimationLockScreenToAppZoomIn::_noteContextHostCrossfadeDidFinish()
{
    finishedCrossfadingToHostView_ = true;
    _maybeReportAnimationFinished();
}

void HTUIAnimationLockScreenToAppZoomIn::_maybeReportAnimationFinished()
{
    if (reportedFinish_ || !finishedZooming_ || !finishedCrossfadingToHostView_ || !finishedNotificationAnimations_)
        return;
    reportedFinish_ = true;
    _noteAnimationDidFinish();
}

bool HTUIAnimationLockScreenToAppZoomIn::isReasonableMomentToInterrupt() const
{
    return finishedZooming_ && !finishedActivating_ && appsRequiringHostView_.empty();
}

void HTUIAnimationLockScreenToAppZoomIn::_cleanupAnimation()
{
    if (auto wrapper = std::move(pipWindowWrapper_))
        wrapper->stopHosting();
    _dismissBannerAnimated(false);
    HTAlertTransitionShowStatusBar(hideStatusBarAssertion_);
    if (animationWrapperView_)
        animationWrapperView_->invalidate();
    // The lock screen comes back with the same view: it must not come back faded out.
    if (auto lockView = fromAlert_ ? fromAlert_->viewIfLoaded() : nullptr)
        lockView->setAlpha(1);
    if (suppressingKeyboard_) {
        suppressingKeyboard_ = false;
        HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(HTLockScreenToAppZoomInReason);
    }
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
