#include "animations/HTUIAnimationZoomDownApp.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTZoomView.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneDimmingView.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::optional<double> zoomDownSettingSeconds(const std::shared_ptr<HTWorkspaceApplication>& app, int key)
{
    auto settings = app ? app->deactivationSettings() : nullptr;
    return settings ? HTUIAnimationZoomSettingSeconds(settings->objectForSetting(key)) : std::nullopt;
}

} // namespace

HTUIAnimationZoomDownApp::HTUIAnimationZoomDownApp(std::shared_ptr<HTWorkspaceTransitionRequest> request, bool zoomFullLayoutBounds)
    : HTUIMainScreenAnimationController(std::move(request)), zoomFullLayoutBounds_(zoomFullLayoutBounds)
{
}

HTUIAnimationZoomDownApp::~HTUIAnimationZoomDownApp()
{
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
    if (deactivatingContextHostManager_)
        deactivatingContextHostManager_->disableHostingForRequester(HTSuspendWithZoomAnimationRequester);
}

std::shared_ptr<HTWorkspaceApplication> HTUIAnimationZoomDownApp::deactivatingApp() const
{
    auto request = transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    if (context)
        if (auto previous = context->previousApplicationForLayoutRole(HTLayoutRolePrimary))
            return previous;
    return HTUIMainScreenAnimationController::deactivatingApp();
}

std::shared_ptr<HTApplication> HTUIAnimationZoomDownApp::_deactivatingApplication() const
{
    auto entity = deactivatingApp();
    return entity ? entity->application() : nullptr;
}

double HTUIAnimationZoomDownApp::_animationDuration() const
{
    return zoomDownSettingSeconds(deactivatingApp(), HTDeactivationSettingAppAnimationDuration).value_or(HTDeviceIsTablet() ? 0.5 : 0.4);
}

double HTUIAnimationZoomDownApp::_animationDelay() const
{
    return zoomDownSettingSeconds(deactivatingApp(), HTDeactivationSettingAppAnimationDelay).value_or(0.0);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomDownApp::animationSettings()
{
    if (!animationSettings_)
        animationSettings_ = GWAnimationSettings::settingsWithDurationDelay(_animationDuration(), _animationDelay());
    return animationSettings_;
}

bool HTUIAnimationZoomDownApp::prefersLayerHostSnapshot()
{
    return animationSettings()->delay() == 0;
}

std::vector<std::shared_ptr<PWView>> HTUIAnimationZoomDownApp::_viewsForAnimationStepping()
{
    auto views = HTUIMainScreenAnimationController::_viewsForAnimationStepping();
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        if (auto window = wallpaper->_window())
            views.push_back(window);
    return views;
}

void HTUIAnimationZoomDownApp::_prepareAnimation()
{
    auto application = _deactivatingApplication();
    auto request = transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    auto previousLayout = context ? context->previousLayoutState() : nullptr;
    auto ui = HTUIController::sharedInstance();
    ui->updateStatusBarLegibility();
    auto shell = HTGlobalApplication();
    auto bar = shell ? shell->statusBar() : nullptr;
    // Overrides that came while the application was in front show on the bar the zoom ends on.
    if (bar)
        bar->forceUpdateStyleOverrides(false);
    appStatusBarTransitionInfo_ = appStatusBarTransitionInfoWithStartEffectivelyHiddenEndStyleRequestEndOrientation(
        !application || application->statusBarHiddenForOrientation(previousLayout ? previousLayout->interfaceOrientation() : 1),
        bar ? bar->styleRequest() : nullptr, shell ? shell->statusBarOrientation() : 1);
    zoomOther_ = appStatusBarTransitionInfo_->zoomOther();

    auto scene = application ? application->mainScene() : nullptr;
    deactivatingContextHostManager_ = scene ? scene->contextHostManager() : nullptr;
    std::shared_ptr<PWView> hostView;
    if (deactivatingContextHostManager_) {
        const std::uint32_t statusBarContext = scene->clientSettings() ? scene->clientSettings()->statusBarContextIdentifier() : 0;
        deactivatingContextHostManager_->setContextIdHiddenForRequester(statusBarContext, !zoomOther_, HTSuspendWithZoomAnimationRequester);
        hostView = deactivatingContextHostManager_->hostViewForRequesterEnableAndOrderFront(HTSuspendWithZoomAnimationRequester, true);
    }
    auto descriptor = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(!zoomOther_);
    const bool live = application && application->isRunning() &&
                      HTApplication::shouldHaveContextsForActivationState(application->activationState());

    std::shared_ptr<PWView> picture;
    if (wrapperView_) {
        picture = wrapperView_;
        // The primary application's own view shows it as it leaves: live while it runs, else its picture.
        auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(wrapperView_);
        auto element = wrapper ? wrapper->elementWrapperViewForLayoutRole(HTLayoutRolePrimary) : nullptr;
        if (const auto& appView = element ? element->appView() : nullptr) {
            const int mode = !live                     ? int(HTAppViewDisplayModeStaticContent)
                             : prefersLayerHostSnapshot() ? int(HTAppViewDisplayModeLiveSnapshot)
                                                          : int(HTAppViewDisplayModeLiveContent);
            appView->setForcesStatusBarHidden(!zoomOther_);
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
                mode, mode == HTAppViewDisplayModeStaticContent ? std::uint32_t(HTAppViewDisplayModeOptionAllowFallback) : 0u, nullptr,
                nullptr);
        }
    } else if (live && prefersLayerHostSnapshot())
        picture = HTUIController::zoomViewWithSharesurfSnapshotOfAppSceneIDScreenStatusBarDescriptor(
            application, application->mainSceneID(), PWScreen::mainScreen(), descriptor);
    else if (live && hostView)
        picture = HTUIController::zoomViewForContextHostViewApplicationSceneIDStatusBarDescriptor(
            hostView, application, application->mainSceneID(), descriptor);
    if (!picture && application) {
        auto previous = context ? context->previousLayoutState() : nullptr;
        picture = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
            application, application->mainSceneID(), previous ? previous->interfaceOrientation() : 1, descriptor, false);
    }
    if (!picture)
        picture = std::make_shared<PWView>(containerView() ? containerView()->bounds() : FNRect{});
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 4, _animationIdentifier());
    // With a fade in, the fake home-screen bar starts invisible and comes in with the zoom.
    ui->removeFakeHearthStatusBar();
    if (const int kind = appStatusBarTransitionInfo_->transition(); kind != 0) {
        ui->configureFakeHearthStatusBarWithStyleRequest(appStatusBarTransitionInfo_->startStyleRequest());
        ui->setFakeHearthStatusBarVisible(kind != 1);
    }
    if (hostView && !hostView->superview() && containerView()) {
        hostView->setHidden(true);
        containerView()->addSubview(hostView);
    }
    viewToAnimate_ = picture;
    prepareZoom();
}

void HTUIAnimationZoomDownApp::prepareZoom()
{
    if (auto container = containerView())
        container->addSubview(viewToAnimate_);
}

void HTUIAnimationZoomDownApp::_startAnimation()
{
    // The zooming picture takes the place of the leaving live view, and its dimming fades with it.
    auto layout = _mainDisplayLayoutController();
    if (auto leaving = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary) : nullptr) {
        auto view = leaving->containerView();
        view->setHidden(true);
        if (auto container = containerView(); container && view->dimmingLevel() != 0) {
            auto dimming = std::make_shared<HTSceneDimmingView>(container->bounds());
            dimming->setDimmingLevel(view->dimmingLevel());
            container->addSubview(dimming);
            GWUIAnimationFactory::animateWithSettingsActions(animationSettings(), [dimming] { dimming->setAlpha(0); });
        }
    }
    auto weakSelf = _weakSelfAs<HTUIAnimationZoomDownApp>();
    auto settings = animateZoomWithCompletion([weakSelf](bool finished) {
        if (auto self = weakSelf.lock())
            self->_noteAnimationDidEnd(finished);
    });
    // The alerts over the application go with it; they come back when it does.
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    alerts->moveActiveAlertsToPendingWithAnimation(true);
    _noteAnimationDidCommitWithSettings(true, settings);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomDownApp::animateZoomWithCompletion(ZoomCompletion completion)
{
    auto settings = animationSettings();
    auto view = viewToAnimate_;
    auto container = containerView();
    const FNRect bounds = container ? container->bounds() : FNRect{};
    auto weakSelf = _weakSelfAs<HTUIAnimationZoomDownApp>();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings),
        [view, bounds] {
            view->setCenter(FNPoint{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
            view->setTransform(FNAffineTransform::scale(0.0001, 0.0001));
        },
        [weakSelf, completion](bool finished) {
            auto self = weakSelf.lock();
            // A zoom cut short ends through the stepper or the transaction's interruption.
            if (!self || !finished)
                return;
            self->addMilestone(HTUnscatterIconsMilestone);
            self->_animateFakeStatusBarWithDurationDelay(self->animationSettings()->duration(), self->animationSettings()->delay());
            HTUIController::sharedInstance()->restoreContentAndUnscatterIconsAnimatedWithCompletion(
                true, [weakSelf, completion](bool) {
                    auto strong = weakSelf.lock();
                    if (!strong)
                        return;
                    strong->removeMilestone(HTUnscatterIconsMilestone);
                    if (completion)
                        completion(true);
                });
        });
    std::shared_ptr<const GWAnimationSettings> wallpaperSettings = settings;
    if (isStepped()) {
        wallpaperSettings = GWAnimationSettings::settingsWithDurationTimingFunction(settings->duration() * 0.5, settings->timingFunction());
    } else {
        // The picture fades out over the last 60 % of the zoom.
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(settings->duration() * 0.6,
                                                                   settings->delay() + settings->duration() * 0.4, 0,
                                                                   [view] { view->setAlpha(0); }, nullptr);
    }
    _animateWallpaperWithFactory(GWUIAnimationFactory::factoryWithSettings(wallpaperSettings));
    return settings;
}

void HTUIAnimationZoomDownApp::_animateFakeStatusBarWithDurationDelay(double duration, double delay) const
{
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    parameters->setDuration(duration);
    parameters->setDelay(delay);
    HTUIController::sharedInstance()->animateFakeStatusBarWithParametersTransition(parameters, appStatusBarTransitionInfo_);
}

std::shared_ptr<HTAppStatusBarTransitionInfo>
HTUIAnimationZoomDownApp::appStatusBarTransitionInfoWithStartEffectivelyHiddenEndStyleRequestEndOrientation(
    bool startHidden, const std::shared_ptr<PWStatusBarStyleRequest>& end, int endOrientation) const
{
    auto application = _deactivatingApplication();
    auto own = application ? application->effectiveStatusBarStyleRequest() : nullptr;
    const int startOrientation = application ? application->statusBarOrientation() : 1;
    auto info = std::make_shared<HTAppStatusBarTransitionInfo>();
    info->setEndStyleRequest(end);
    info->setStartOrientation(startOrientation);
    info->setEndOrientation(endOrientation);
    info->setTransition(1);
    info->setStartStyleRequest(end);
    info->setZoomOther(!startHidden);
    // The same opaque look in the same orientation: the fake bar simply stays.
    if (!startHidden && application && !application->includesStatusBarInClassicJail() && startOrientation == endOrientation &&
        end && own && !end->isTranslucent() && !own->isTranslucent() && end->style() == own->style()) {
        info->setTransition(3);
        info->setStartStyleRequest(own);
        info->setZoomOther(false);
    }
    return info;
}

void HTUIAnimationZoomDownApp::_animateWallpaperWithFactory(const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    const std::string reason = className();
    wallpaper->beginDelayingHomescreenStyleChangesForReason(reason);
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 1, nullptr);
    for (const auto& entity : deactivatingApps())
        if (entity)
            wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(entity->bundleIdentifier(), 1, factory);
    wallpaper->endDelayingHomescreenStyleChangesForReasonAnimationFactory(reason, factory);
}

void HTUIAnimationZoomDownApp::cleanupZoom()
{
    HTWallpaperController::sharedInstance()->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(4, 1, nullptr);
}

void HTUIAnimationZoomDownApp::_cleanupAnimation()
{
    cleanupZoom();
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    if (viewToAnimate_) {
        viewToAnimate_->removeFromSuperview();
        viewToAnimate_ = nullptr;
    }
    wrapperView_ = nullptr;
    if (deactivatingContextHostManager_)
        deactivatingContextHostManager_->disableHostingForRequester(HTSuspendWithZoomAnimationRequester);
    // The real status bar shows again: a fake one left over it would go stale.
    HTUIController::sharedInstance()->removeFakeHearthStatusBar();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
