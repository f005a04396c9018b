#include "animations/HTUIAnimationDosidoTransitionController.h"

#include "animations/HTReducedMotionDosidoAnimator.h"
#include "animations/HTSlideOverDosidoAnimator.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTCommon.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "core/Hearth.h"
#include "compositing/GXLayerRenderer.h"
#include "compositing/LYLayer.h"
#include "device/HTOrientationLockManager.h"
#include "homescreen/HTIconController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTIconAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

HTUIAnimationDosidoTransitionController::HTUIAnimationDosidoTransitionController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                                                 std::uint32_t direction, bool fromAppWantsLiveContent)
    : HTUIMainScreenAnimationController(std::move(request)), fromAppWantsLiveContent_(fromAppWantsLiveContent), direction_(direction)
{
    auto entity = activatingApp();
    requiresHostView_ = entity && entity->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG);
    fromOrientation_ = orientationAtLaunch();
}

HTUIAnimationDosidoTransitionController::~HTUIAnimationDosidoTransitionController()
{
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
}

std::shared_ptr<HTSecureWindow> HTUIAnimationDosidoTransitionController::transitionWindow()
{
    static FNProcessWide<HTSecureWindow> shared([] {
        auto window = HTWindow::make<HTSecureWindow>(PWScreen::mainScreen(), std::string("DosiDoTransitionWindow"));
        window->setWindowLevel(PWWindowLevelNormal - 1.0);
        window->setUserInteractionEnabled(false);
        return window;
    });
    return shared.get();
}

std::optional<std::string> HTUIAnimationDosidoTransitionController::_ownDescription() const
{
    return FNFormat("%@ direction %d%s", succinctDescription(), static_cast<int>(direction_),
                    fromAppWantsLiveContent_ ? " live" : "");
}

int HTUIAnimationDosidoTransitionController::orientationAtLaunch() const
{
    auto entity = deactivatingApp();
    if (auto application = entity ? entity->application() : nullptr) {
        auto settings = application->_stateSettings();
        const FNValue value = settings ? settings->objectForStateSetting(HTStateSettingStatusBarOrientation) : FNValue();
        return value.isNumber() ? static_cast<int>(value.integerValue()) : 0;
    }
    auto application = HTGlobalApplication();
    return application ? application->statusBarOrientation() : 1;
}

std::shared_ptr<GWUIAnimationFactory> HTUIAnimationDosidoTransitionController::_animationFactory() const
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    std::shared_ptr<const GWAnimationSettings> settings;
    if (HTReduceMotionEnabled())
        settings = root->rootAnimationSettings()->reducedMotionSettings()->centralAnimationSettings()->GWAnimationSettings();
    else
        settings = root->appSwitcherSettings()->dosidoAnimationSettings()->GWAnimationSettings();
    return GWUIAnimationFactory::factoryWithSettings(settings);
}

bool HTUIAnimationDosidoTransitionController::_isTransitionToLumen() const
{
    auto request = transitionRequest();
    if (!request || !request->isMainWorkspaceTransitionRequest())
        return false;
    auto main = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    return main->source() == HTMainWorkspaceTransitionSourceBreadcrumb && !activatingApp();
}

bool HTUIAnimationDosidoTransitionController::_isTransitionFromLumen() const
{
    auto request = transitionRequest();
    if (!request || !request->isMainWorkspaceTransitionRequest())
        return false;
    auto entity = activatingApp();
    return entity && entity->boolForActivationSetting(HTActivationSettingFromSearchView);
}

std::shared_ptr<PWView> HTUIAnimationDosidoTransitionController::_mainScreenSnapshot()
{
    auto screen = PWScreen::mainScreen();
    if (!screen)
        return nullptr;
    std::vector<std::shared_ptr<PWWindow>> excluded;
    if (auto bulletins = HTBulletinWindowController::sharedInstance(); bulletins && bulletins->window())
        excluded.push_back(bulletins->window());
    // The swap's own window holds no picture yet.
    excluded.push_back(transitionWindow());
    auto shell = Hearth::sharedApplicationIfExists();
    const std::string reason = _animationIdentifier();
    if (shell)
        shell->pushTransientActiveInterfaceOrientationForReason(1, reason);
    GXRenderNode root;
    root.bounds = screen->_referenceBounds();
    for (const auto& window : PWScreenVisibleWindows(screen))
        if (std::ranges::find(excluded, window) == excluded.end() && !std::dynamic_pointer_cast<PWTextEffectsWindow>(window))
            root.children.push_back(PWViewRenderNode(window));
    auto snapshot = std::make_shared<PWView>(root.bounds);
    snapshot->layer()->setContents(GXLayerRenderer::renderImage(root, screen->scale()));
    if (shell)
        shell->popTransientActiveInterfaceOrientationForReason(reason);
    return snapshot;
}

void HTUIAnimationDosidoTransitionController::enableSteppingWithAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings)
{
    HTUIMainScreenAnimationController::enableSteppingWithAnimationSettings(settings ? settings : _animationFactory()->settings());
}

std::shared_ptr<PWWindow> HTUIAnimationDosidoTransitionController::_getTransitionWindow()
{
    return transitionWindow();
}

void HTUIAnimationDosidoTransitionController::_setHidden(bool hidden)
{
    transitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

HTUIAnimationController::Apps HTUIAnimationDosidoTransitionController::_animationProgressDependencies()
{
    if (_isTransitionToLumen())
        return {};
    auto request = transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    if (!context)
        return {};
    const auto previous = context->previousApplications();
    Apps entering;
    for (const auto& entity : context->applications())
        if (std::find(previous.begin(), previous.end(), entity) == previous.end())
            entering.push_back(entity);
    return entering;
}

void HTUIAnimationDosidoTransitionController::_applicationDependencyStateChanged()
{
    const Apps apps = activatingApps();
    auto state = [](const std::shared_ptr<HTWorkspaceApplication>& entity) {
        auto application = entity ? entity->application() : nullptr;
        return application ? application->activationState() : HTActivationStateActivated;
    };
    if (std::all_of(apps.begin(), apps.end(), [&](const auto& entity) { return state(entity) == HTActivationStateActivated; })) {
        finishedActivating_ = true;
        _maybeStartCrossfade();
        return;
    }
    if (std::all_of(apps.begin(), apps.end(), [&](const auto& entity) {
            return state(entity) == HTActivationStateActivated || state(entity) == HTActivationStateNotRunning;
        })) {
        if (auto entity = activatingApp())
            HTWallpaperController::sharedInstance()->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                entity->bundleIdentifier(), 1, nullptr);
        activationFailed_ = true;
        _maybeReportAnimationFinished();
    }
}

void HTUIAnimationDosidoTransitionController::_prepareAnimation()
{
    if (HTReduceMotionEnabled())
        dosidoAnimator_ = std::make_shared<HTReducedMotionDosidoAnimator>(containerView(), fromOrientation_);
    else
        dosidoAnimator_ = std::make_shared<HTSlideOverDosidoAnimator>(containerView(), fromOrientation_);
    dosidoAnimator_->setDirection(direction_);
    auto request = transitionRequest();
    auto layout = _mainDisplayLayoutController();
    const FNRect bounds = containerView() ? containerView()->bounds() : FNRect{};
    if (_isTransitionToLumen()) {
        HTUIController::sharedInstance()->restoreContent();
        finishedActivating_ = true;
        toView_ = _hostedHomeScreenWithStatusBar();
        if (!toView_)
            toView_ = std::make_shared<PWView>(bounds);
    } else {
        auto context = request ? request->applicationContext() : nullptr;
        toView_ = _pictureOfLayout(context ? context->layoutState() : nullptr,
                                   [this](HTAppView& appView) { _setupDisplayModeForActivatingAppView(appView); });
        if (!toView_)
            toView_ = std::make_shared<PWView>(bounds);
        if (activatingApps().size() == 1)
            if (auto application = activatingApp()->application(); application && application->isTranslucent())
                dosidoAnimator_->setTransparent(true);
    }
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, _animationIdentifier());
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, _animationIdentifier());
}

void HTUIAnimationDosidoTransitionController::_startAnimation()
{
    // After the current layer transaction has committed; cleanup may come first.
    auto self = std::static_pointer_cast<HTUIAnimationDosidoTransitionController>(shared_from_this());
    auto perform = [self] {
        if (self->dosidoAnimator_)
            self->_performDosido();
    };
    if (auto application = PWApplication::sharedApplication())
        application->performBlockAfterLYTransactionCommits(perform);
    else
        FNQueue::main()->async(perform);
}

void HTUIAnimationDosidoTransitionController::_performDosido()
{
    auto request = transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    auto layout = _mainDisplayLayoutController();
    const FNRect bounds = containerView() ? containerView()->bounds() : FNRect{};
    // The outgoing picture takes the place of the outgoing live view.
    if (auto leaving = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary) : nullptr)
        leaving->view()->setHidden(true);
    if (deactivatingApp()) {
        fromView_ = _pictureOfLayout(context ? context->previousLayoutState() : nullptr,
                                     [this](HTAppView& appView) { _setupDisplayModeForDeactivatingAppView(appView); });
        // The whole layout leaves in the picture: the outgoing side application's live view too.
        if (std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(fromView_))
            if (auto side = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide) : nullptr)
                side->view()->setHidden(true);
    }
    if (!fromView_) {
        // The home screen or the search goes away: a picture of the screen stands for it.
        fromView_ = _mainScreenSnapshot();
        if (!fromView_)
            fromView_ = std::make_shared<PWView>(bounds);
        if (_isTransitionFromLumen())
            if (auto icons = HTIconController::sharedInstanceIfExists())
                icons->dismissLumenAnimated(false);
    }
    hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 4, _animationIdentifier());
    if (!deactivatingApp() && activatingApp())
        HTUIController::sharedInstance()->tearDownIconListAndBar();
    auto factory = _animationFactory();
    std::weak_ptr<HTUIAnimationDosidoTransitionController> weakSelf =
        std::static_pointer_cast<HTUIAnimationDosidoTransitionController>(shared_from_this());
    auto commit = [weakSelf, factory] {
        auto self = weakSelf.lock();
        if (!self || self->committed_)
            return;
        self->committed_ = true;
        self->_noteAnimationDidCommitWithSettings(true, factory->effectiveSettings());
    };
    dosidoAnimator_->setFromView(fromView_);
    dosidoAnimator_->setToView(toView_);
    dosidoAnimator_->animateDosidoWithFactoryCompletion(factory, [weakSelf, commit](bool) {
        commit();
        if (auto self = weakSelf.lock()) {
            self->dosidoDidComplete_ = true;
            self->_maybeStartCrossfade();
        }
    });
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    HTWallpaperController::sharedInstance()->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        application ? application->wallpaperStyle() : 0,
        application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt, 2, factory);
    commit();
}

std::shared_ptr<PWView> HTUIAnimationDosidoTransitionController::_pictureOfLayout(
    const std::shared_ptr<HTLayoutState>& layoutState, const std::function<void(HTAppView&)>& setUp)
{
    auto layout = _mainDisplayLayoutController();
    if (!layout || !layoutState || !layout->_isCurrentlyTransitioning())
        return nullptr;
    if (layout->shouldPerformFullscreenAnimationForTransitionRequest(transitionRequest())) {
        auto whole = layout->animationWrapperViewForLayoutState(layoutState);
        for (const auto& element : whole->elementWrapperViews())
            if (const auto& appView = element->appView())
                setUp(*appView);
        return whole;
    }
    auto wrapper = layout->animationWrapperViewForLayoutStateRoleMask(layoutState, HTLayoutRoleMaskForRole(HTLayoutRolePrimary));
    auto element = wrapper->elementWrapperViewForLayoutRole(HTLayoutRolePrimary);
    if (!element)
        return nullptr;
    if (const auto& appView = element->appView())
        setUp(*appView);
    return element;
}

void HTUIAnimationDosidoTransitionController::_setupDisplayModeForAppViewDisplayMode(HTAppView& appView, int mode)
{
    appView.setDisplayModeOptionsWithAnimationFactoryCompletion(
        mode, mode == HTAppViewDisplayModeStaticContent ? std::uint32_t(HTAppViewDisplayModeOptionAllowFallback) : 0u, nullptr,
        nullptr);
}

void HTUIAnimationDosidoTransitionController::_setupDisplayModeForActivatingAppView(HTAppView& appView)
{
    _setupDisplayModeForAppViewDisplayMode(appView, requiresHostView_ ? HTAppViewDisplayModeLiveContent
                                                                      : HTAppViewDisplayModeStaticContent);
}

void HTUIAnimationDosidoTransitionController::_setupDisplayModeForDeactivatingAppView(HTAppView& appView)
{
    const auto& application = appView.application();
    const bool live = application && application->isRunning() &&
                      HTApplication::shouldHaveContextsForActivationState(application->activationState());
    int mode = HTAppViewDisplayModeStaticContent;
    if (live)
        mode = fromAppWantsLiveContent_ ? HTAppViewDisplayModeLiveContent : HTAppViewDisplayModeLiveSnapshot;
    _setupDisplayModeForAppViewDisplayMode(appView, mode);
}

void HTUIAnimationDosidoTransitionController::_maybeStartCrossfade()
{
    if (finishedActivating_ && dosidoDidComplete_)
        _performCrossfadeIfNeeded();
    else
        _maybeReportAnimationFinished();
}

void HTUIAnimationDosidoTransitionController::_performCrossfadeIfNeeded()
{
    std::weak_ptr<HTUIAnimationDosidoTransitionController> weakSelf =
        std::static_pointer_cast<HTUIAnimationDosidoTransitionController>(shared_from_this());
    auto done = [weakSelf] {
        auto self = weakSelf.lock();
        // A crossfade that ends after the cleanup ends nothing.
        if (!self || self->_animationState() != HTUIAnimationStateRunning)
            return;
        self->crossfadeDidComplete_ = true;
        self->_maybeReportAnimationFinished();
    };
    if (requiresHostView_)
        return done();
    // The still pictures give way to the live applications.
    const auto factory = HTAppView::defaultDisplayModeAnimationFactory();
    if (auto element = std::dynamic_pointer_cast<HTSceneLayoutElementAnimationWrapperView>(toView_)) {
        if (!element->appView())
            return done();
        element->appView()->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, 0, factory, done);
        return;
    }
    auto whole = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(toView_);
    if (!whole)
        return done();
    // Done once every element's view is live.
    auto waiting = std::make_shared<std::size_t>(1);
    auto leave = [waiting, done] {
        if (--*waiting == 0)
            FNQueue::main()->async(done);
    };
    for (const auto& element : whole->elementWrapperViews())
        if (const auto& appView = element->appView()) {
            ++*waiting;
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, 0, factory, leave);
        }
    leave();
}

std::shared_ptr<PWView> HTUIAnimationDosidoTransitionController::_hostedHomeScreenWithStatusBar()
{
    auto ui = HTUIController::sharedInstance();
    auto window = ui ? ui->window() : nullptr;
    homeScreenHostWrapper_ = window ? HTWindowSelfHostWrapperShowingWindowLayers(window, transitionWindow(), _animationIdentifier())
                                    : nullptr;
    auto host = homeScreenHostWrapper_ ? homeScreenHostWrapper_->contextHostView() : nullptr;
    const FNRect frame = host ? host->frame() : FNRect{};
    auto view = std::make_shared<PWView>(frame);
    if (!host)
        return view;
    host->setFrame(FNRect{{0, 0}, frame.size});
    view->addSubview(host);
    // The home screen's own bar is not in the window: one is drawn onto the picture.
    auto request = transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    auto layoutState = context ? context->layoutState() : nullptr;
    const int orientation = layoutState && layoutState->interfaceOrientation() ? layoutState->interfaceOrientation() : 1;
    auto shell = HTGlobalApplication();
    auto bar = shell ? shell->statusBar() : nullptr;
    auto style = bar ? bar->styleRequest() : nullptr;
    const FNRect barFrame =
        HTUIController::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(frame, orientation, style, false);
    HTUIController::addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
        view, barFrame.size, barFrame, orientation, 1.0, style, nullptr, false);
    return view;
}

void HTUIAnimationDosidoTransitionController::_maybeReportAnimationFinished()
{
    if (!dosidoDidComplete_ || !(crossfadeDidComplete_ || activationFailed_) || isFinishedAnimating())
        return;
    _noteAnimationDidFinish();
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
}

void HTUIAnimationDosidoTransitionController::_cleanupAnimation()
{
    const std::string reason = _animationIdentifier();
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, reason);
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, reason);
    if (dosidoAnimator_) {
        dosidoAnimator_->cancelDosido();
        dosidoAnimator_ = nullptr;
    }
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    HTSceneLayoutAnimationWrapperView::invalidateWrapperView(fromView_);
    HTSceneLayoutAnimationWrapperView::invalidateWrapperView(toView_);
    if (homeScreenHostWrapper_)
        homeScreenHostWrapper_->stopHosting();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
