#include "assistant/HTAssistantController.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMiniAlertController.h"
#include "assistant/HTAssistantWindow.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/HTWindowHidingManager.h"
#include "core/Hearth.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTOrientationLockManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRequests.h"

#include "compositing/LYTransaction.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWEventQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "hearthui/HTUIPluginViewController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <cmath>

namespace {

constexpr const char* kHTAssistantRequester = "Vesper";
constexpr const char* kHTAssistantHidingReason = "HTAssistantHidingOtherWindowsReason";
constexpr double kHTAssistantPresentationDuration = 0.3;
// Lay out subviews, begin from the current state.
constexpr unsigned kHTAssistantPresentationOptions = 5;
constexpr int kHTAssistantUnlockSource = 12;
constexpr float kHTAssistantAnimationEpsilon = 1.1920928955078125e-7f;

void HTAssistantSetLockScreenChromeHidden(const std::shared_ptr<HTLockScreenView>& view, bool hidden)
{
    if (!view)
        return;
    view->setTopBottomGrabbersHiddenForRequester(hidden, kHTAssistantRequester);
    view->setForegroundHiddenForRequester(hidden, kHTAssistantRequester);
}

// The lock-screen view when the lock screen is what the workspace shows and the interface is
// locked.
std::shared_ptr<HTLockScreenView> HTAssistantShowingLockScreenView(bool requireLocked)
{
    auto controller = std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert());
    auto lockScreen = HTLockScreenManager::sharedInstance();
    if (!controller || (requireLocked && !lockScreen->isUILocked()))
        return nullptr;
    auto manager = HTSafeCast<HTLockScreenViewController>(lockScreen->lockScreenViewControllerIfExists());
    if (!manager || manager != controller || !manager->isViewLoaded())
        return nullptr;
    return manager->lockScreenView();
}

} // namespace

// One presentation or dismissal on the main screen: the holds it keeps for its whole run.
struct HTAssistantController::MainScreenRun {
    bool animated = false;
    bool notificationCenterShowing = false;
    int orientation = 1;
    std::shared_ptr<HTUIPluginAppearanceContext> context;
    std::shared_ptr<SHWorkspaceEventQueueLock> workspaceLock;
    std::shared_ptr<GWEventQueueLock> queueLock;
    std::shared_ptr<HTLockScreenView> lockScreenView;
    std::function<void(bool)> completion;

    void relinquish()
    {
        if (auto lock = std::exchange(workspaceLock, nullptr))
            lock->relinquish();
        if (auto lock = std::exchange(queueLock, nullptr))
            lock->relinquish();
    }
};

HTAssistantRevealFrames HTAssistantRevealFramesForNotificationCenter(const FNRect& contentFrame, const FNRect& clip,
                                                                     const FNRect& content, int notificationOrientation,
                                                                     int assistantOrientation, bool rotates)
{
    const double y = contentFrame.origin.y;
    const double w = contentFrame.size.width;
    const double h = contentFrame.size.height;
    HTAssistantRevealFrames frames{clip, content};
    if (notificationOrientation == assistantOrientation || rotates) {
        frames.clip = FNRect::make(0, y + h, w, -y);
        frames.content = FNRect::make(0, -(y + h), w, h);
        return frames;
    }
    FN_ASSERT(PWInterfaceOrientationIsPortrait(assistantOrientation),
              "if the homescreen isn't rotatable then vesper must not be in landscape (%@)",
              FNFormat("%d", assistantOrientation));
    if (PWInterfaceOrientationIsPortrait(notificationOrientation)) {
        frames.clip = FNRect::make(0, -y, w, y);
        frames.content = FNRect::make(0, y, w, h);
        return frames;
    }
    FN_ASSERT(PWInterfaceOrientationIsLandscape(notificationOrientation), "expected landscape bulletin window (%@)",
              FNFormat("%d", notificationOrientation));
    if (notificationOrientation == 3) {
        frames.clip.origin.x = 0;
        frames.clip.size.width = -y;
    } else {
        frames.clip.origin.x = y + h;
        frames.clip.size.width = -y;
        frames.content.origin.x = -(y + h);
    }
    return frames;
}

void HTAssistantStepRevealFrames(HTAssistantRevealFrames& frames, double d, int notificationOrientation,
                                 int assistantOrientation, bool rotates)
{
    if (notificationOrientation == assistantOrientation || rotates) {
        frames.clip.origin.y += d;
        frames.clip.size.height -= d;
        frames.content.origin.y -= d;
    } else if (PWInterfaceOrientationIsPortrait(notificationOrientation)) {
        frames.clip.size.height -= d;
    } else if (notificationOrientation == 3) {
        frames.clip.size.width -= d;
    } else {
        frames.clip.size.width -= d;
        frames.clip.origin.x += d;
        frames.content.origin.x -= d;
    }
}

std::shared_ptr<PWView> HTAssistantController::mainScreenView() const
{
    return mainScreenViewController_ ? mainScreenViewController_->view() : nullptr;
}

void HTAssistantController::showAssistantView(int viewType)
{
    auto plugin = pluginController();
    if (viewType != HTAssistantViewTypeMainScreen || !plugin || plugin->isVisible())
        return;
    auto context = std::make_shared<HTUIPluginActivationContext>(activationEvent_);
    context->setScreen(PWScreen::mainScreen());
    mainScreenViewController_ = plugin->viewControllerForActivationContext(context);
    if (mainScreenViewController_)
        _presentForMainScreenAnimatedCompletion(false, nullptr);
}

void HTAssistantController::_presentForMainScreenAnimatedCompletion(bool animated, std::function<void(bool)> completion)
{
    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    auto event = GWEvent::eventWithNameHandler("VesperActivation", [weak, animated, completion = std::move(completion)] {
        if (auto self = weak.lock())
            self->_runPresentation(animated, completion);
    });
    operationQueue_->executeOrInsertEventAtPosition(event, 1);
}

void HTAssistantController::_dismissForMainScreenWithFactoryCompletion(std::shared_ptr<GWUIAnimationFactory> factory, Completion completion)
{
    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    auto event = GWEvent::eventWithNameHandler("VesperDeactivation", [weak, factory, completion = std::move(completion)] {
        if (auto self = weak.lock())
            self->_runDismissal(factory, completion);
    });
    operationQueue_->executeOrInsertEventAtPosition(event, 1);
}

void HTAssistantController::_runPresentation(bool animated, std::function<void(bool)> completion)
{
    if (!mainScreenViewController_) {
        // Dismissed before its turn came.
        if (completion)
            completion(false);
        return;
    }
    if (!assistantWindow_) {
        // Its own scene, so that an alert can host the assistant below it.
        auto screen = PWScreen::mainScreen();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.assistant", settings);
        assistantWindow_ = HTWindow::make<HTAssistantWindow>(screen, "AssistantWindow", std::move(scene));
        assistantWindow_->setHidden(false);
    }
    auto run = std::make_shared<MainScreenRun>();
    run->animated = animated;
    run->completion = std::move(completion);
    run->workspaceLock = SHWorkspaceEventQueueLock::initWithReason("VesperActivation");
    run->queueLock = operationQueue_->acquireLockForReason("Activation");

    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    bool notificationCenterShowing = false;
    if (notificationCenter && notificationCenter->isVisible()) {
        auto viewController = notificationCenter->viewController();
        notificationCenterShowing = notificationCenter->isTransitioning()
                                        ? !(viewController && viewController->isGrabberLocked())
                                        : !notificationCenter->isGrabberVisible();
    }
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    const bool controlCenterShowing = controlCenter && controlCenter->isVisible() && !controlCenter->isGrabberVisible();
    run->lockScreenView = HTAssistantShowingLockScreenView(true);
    const bool lockScreenShowing = run->lockScreenView != nullptr;
    run->notificationCenterShowing = notificationCenterShowing;

    run->context = std::make_shared<HTUIPluginAppearanceContext>();
    run->context->setUiEnvironment((controlCenterShowing ? 4 : 0) | (notificationCenterShowing ? 2 : 0) |
                                   (lockScreenShowing ? 1 : 0));
    // A keyboard up in what lies below goes before the assistant covers it.
    PWKeyboardOrderOutAutomatic();
    Presentation presentation{3, run->context->uiEnvironment(), animated ? kHTAssistantPresentationDuration : 0,
                              kHTAssistantPresentationOptions};
    auto root = assistantWindow_->assistantRootViewController();
    auto viewController = mainScreenViewController_;

    if (notificationCenterShowing) {
        presentation = {1, run->context->uiEnvironment(), 0, 0};
        lastPresentation_ = presentation;
        _setUpAppearance(*run);
        auto bulletins = HTBulletinWindowController::sharedInstance();
        bulletins->setWindowAboveAssistant(true);
        const int notificationOrientation = bulletins->window() ? bulletins->window()->interfaceOrientation() : 1;
        const int assistantOrientation = assistantWindow_->interfaceOrientation();
        auto hearth = Hearth::sharedApplicationIfExists();
        const bool rotates = hearth && hearth->homeScreenRotationStyle() != 0;
        viewController->animateAppearanceFromContext(run->context);
        const FNRect contentFrame =
            notificationCenter->viewController() ? notificationCenter->viewController()->contentFrame() : FNRect{};
        auto frames = std::make_shared<HTAssistantRevealFrames>(HTAssistantRevealFramesForNotificationCenter(
            contentFrame, root->clippingView()->frame(), root->contentView()->frame(), notificationOrientation,
            assistantOrientation, rotates));
        root->clippingView()->setFrame(frames->clip);
        root->contentView()->setFrame(frames->content);
        PWWindow::_synchronizeDrawing();
        std::weak_ptr<HTAssistantRootViewController> weakRoot = root;
        auto lockView = run->lockScreenView;
        auto stepper = [weakRoot, frames, notificationOrientation, assistantOrientation, rotates, lockView](double d) {
            auto rootController = weakRoot.lock();
            if (!rootController)
                return;
            HTAssistantStepRevealFrames(*frames, d, notificationOrientation, assistantOrientation, rotates);
            rootController->clippingView()->setFrame(frames->clip);
            rootController->contentView()->setFrame(frames->content);
            HTAssistantSetLockScreenChromeHidden(lockView, true);
        };
        std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
        notificationCenter->dismissAnimatedWithStepperCompletionFromCurrentState(true, stepper, [weak, run] {
            if (auto self = weak.lock())
                self->_finishAppearance(run);
            HTBulletinWindowController::sharedInstance()->setWindowAboveAssistant(false);
        }, false);
        return;
    }

    if (controlCenterShowing) {
        presentation = {2, run->context->uiEnvironment(), 0, 0};
        lastPresentation_ = presentation;
        _setUpAppearance(*run);
        viewController->view()->setAlpha(0);
        std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
        auto fakeStatusBar = fakeStatusBar_;
        auto context = run->context;
        auto lockView = run->lockScreenView;
        controlCenter->dismissAnimatedWithAdditionalAnimationsCompletion(
            true,
            [viewController, fakeStatusBar, context, lockView] {
                viewController->animateAppearanceFromContext(context);
                viewController->view()->setAlpha(1);
                if (fakeStatusBar)
                    fakeStatusBar->setAlpha(1);
                HTAssistantSetLockScreenChromeHidden(lockView, true);
            },
            [weak, run] {
                if (auto self = weak.lock())
                    self->_finishAppearance(run);
            });
        return;
    }

    lastPresentation_ = presentation;
    if (notificationCenter)
        notificationCenter->dismissAnimated(true);
    if (controlCenter)
        controlCenter->dismissAnimated(true);
    const double duration = presentation.duration;
    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    auto animateIn = [weak, run, duration](std::function<void()> ended) {
        auto self = weak.lock();
        if (!self || !self->mainScreenViewController_) {
            run->relinquish();
            return;
        }
        self->_setUpAppearance(*run);
        auto viewController = self->mainScreenViewController_;
        viewController->view()->setAlpha(1);
        auto fakeStatusBar = self->fakeStatusBar_;
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, 0, kHTAssistantPresentationOptions,
            [viewController, fakeStatusBar, run] {
                if (fakeStatusBar)
                    fakeStatusBar->setAlpha(1);
                viewController->animateAppearanceFromContext(run->context);
                HTAssistantSetLockScreenChromeHidden(run->lockScreenView, true);
            },
            [weak, run, ended = std::move(ended)](bool) {
                if (auto owner = weak.lock())
                    owner->_finishAppearance(run);
                if (ended)
                    ended();
            });
    };
    if (!lockScreenShowing) {
        animateIn(nullptr);
        return;
    }
    auto wallpaper = HTWallpaperController::sharedInstance();
    if (HTIsScreenBlanked()) {
        // The wallpaper has to be there before the screen lights up under the assistant.
        LYTransaction::begin();
        wallpaper->beginRequiringWithReason(kHTAssistantRequester);
        LYTransaction::commit();
        LYTransaction::flush();
    } else {
        wallpaper->beginRequiringWithReason(kHTAssistantRequester);
    }
    auto lockScreen = HTLockScreenManager::sharedInstance();
    lockScreen->unlockUIFromSourceWithOptions(kHTAssistantUnlockSource,
                                              FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, FNValue(true)}}));
    auto lockController = lockScreen->lockScreenViewController();
    lockController->setPasscodeLockVisibleAnimatedCompletion(false, animated, [animateIn] {
        animateIn([] { HTWallpaperController::sharedInstance()->endRequiringWithReason(kHTAssistantRequester); });
    });
}

void HTAssistantController::_setUpAppearance(MainScreenRun& run)
{
    _viewWillAppearOnMainScreen(run.animated);
    auto hearth = Hearth::sharedApplicationIfExists();
    const int rotation = hearth ? hearth->homeScreenRotationStyle() : 0;
    const int active = hearth ? hearth->activeInterfaceOrientation() : 1;
    int orientation = (rotation != 0 || active == 2) ? active : 1;
    auto viewController = mainScreenViewController_;
    if (!(viewController->supportedInterfaceOrientations() & (1u << orientation)))
        orientation = 1;
    run.orientation = orientation;
    assistantWindow_->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false, 0, true);

    FNRect frame = PWScreen::mainScreen()->_referenceBounds();
    if (PWInterfaceOrientationIsLandscape(orientation))
        std::swap(frame.size.width, frame.size.height);
    auto root = assistantWindow_->assistantRootViewController();
    root->clippingView()->setFrame(frame);
    root->contentView()->setFrame(frame);
    viewController->view()->setFrame(frame);

    viewController->beginAppearanceTransition(true, run.animated);
    root->addChildViewController(viewController);
    root->contentView()->addSubview(viewController->view());
    viewController->willAnimateAppearanceFromContext(run.context);
    viewController->setShowsStatusBar(run.notificationCenterShowing);
    if (!run.notificationCenterShowing) {
        fakeStatusBar_ = _fakeStatusBarForOrientation(orientation);
        fakeStatusBar_->setAlpha(0);
        root->view()->addSubview(fakeStatusBar_);
    }
}

void HTAssistantController::_finishAppearance(const std::shared_ptr<MainScreenRun>& run)
{
    if (auto fake = std::exchange(fakeStatusBar_, nullptr))
        fake->removeFromSuperview();
    if (auto viewController = mainScreenViewController_; viewController && assistantWindow_) {
        viewController->setShowsStatusBar(true);
        viewController->didMoveToParentViewController(assistantWindow_->assistantRootViewController());
        viewController->endAppearanceTransition();
    }
    _viewDidAppearOnMainScreen(run->animated);
    if (auto completion = std::exchange(run->completion, nullptr))
        completion(true);
    if (run->context->hideOtherWindowsDuringAppearance() && !isHidingOtherWindows_) {
        isHidingOtherWindows_ = true;
        HTWindowHidingManager::sharedInstance()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
            PWWindowLevelNormal - 4, PWHearthLockScreenWindowLevel + 6, shared_from_this(), kHTAssistantHidingReason);
        HTWallpaperController::sharedInstance()->suspendWallpaperAnimationForReason(kHTAssistantHidingReason);
        PWView::_beginSuspendingMotionEffectsForReason(kHTAssistantHidingReason);
    }
    run->relinquish();
}

void HTAssistantController::_runDismissal(std::shared_ptr<GWUIAnimationFactory> factory, Completion completion)
{
    auto run = std::make_shared<MainScreenRun>();
    run->workspaceLock = SHWorkspaceEventQueueLock::initWithReason("VesperDeactivation");
    run->queueLock = operationQueue_->acquireLockForReason("Deactivation");
    auto viewController = mainScreenViewController_;
    if (!viewController || !assistantWindow_) {
        run->relinquish();
        if (completion)
            completion();
        return;
    }
    auto lockController = std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert());
    run->lockScreenView = HTAssistantShowingLockScreenView(false);
    run->animated = factory && std::fabs(factory->duration()) >= kHTAssistantAnimationEpsilon;
    run->context = std::make_shared<HTUIPluginAppearanceContext>();
    run->context->setUiEnvironment(lockController ? 1 : 0);

    if (std::exchange(isHidingOtherWindows_, false)) {
        HTWindowHidingManager::sharedInstance()->stopHidingWindowsForContext(shared_from_this());
        HTWallpaperController::sharedInstance()->resumeWallpaperAnimationForReason(kHTAssistantHidingReason);
        PWView::_endSuspendingMotionEffectsForReason(kHTAssistantHidingReason);
    }
    _viewWillDisappearOnMainScreen(run->animated);
    viewController->beginAppearanceTransition(false, run->animated);
    viewController->willMoveToParentViewController(nullptr);
    viewController->willAnimateDisappearanceFromContext(run->context);
    viewController->setShowsStatusBar(false);
    auto root = assistantWindow_->assistantRootViewController();
    auto fake = _fakeStatusBarForOrientation(root->interfaceOrientation());
    fake->setAlpha(1);
    root->view()->addSubview(fake);
    fakeStatusBar_ = fake;

    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    auto actions = [fake, viewController, run] {
        fake->setAlpha(0);
        viewController->animateDisappearanceFromContext(run->context);
        HTAssistantSetLockScreenChromeHidden(run->lockScreenView, false);
    };
    auto ended = [weak, viewController, fake, run, completion = std::move(completion)](bool) {
        auto self = weak.lock();
        if (viewController->isViewLoaded())
            viewController->view()->removeFromSuperview();
        viewController->removeFromParentViewController();
        viewController->endAppearanceTransition();
        if (self)
            self->_viewDidDisappearOnMainScreen(run->animated);
        run->relinquish();
        if (completion)
            completion();
        fake->removeFromSuperview();
        if (self && self->fakeStatusBar_ == fake)
            self->fakeStatusBar_ = nullptr;
    };
    if (run->animated)
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, actions, ended);
    else {
        PWView::performWithoutAnimation(actions);
        ended(true);
    }
}

void HTAssistantController::_viewWillAppearOnMainScreen(bool animated)
{
    FNLogDebug("Vesper view will appear.");
    if (auto plugin = pluginController())
        plugin->setVisible(true);
    auto root = assistantWindow_->assistantRootViewController();
    root->setAssistantController(mainScreenViewController_);
    HTWindowHidingManager::sharedInstance()->setAlphaForWindow(1, assistantWindow_);
    assistantWindow_->setHidden(false);
    assistantWindow_->makeKeyAndVisible();
    resignActiveAssertion_->acquire();
    const double level = PWHearthLockScreenWindowLevel + 6;
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    mainDisplayLayoutElement_->activateWithBuilder([level, bounds](SHDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        element.setReferenceFrame(bounds);
        element.setLevel(static_cast<int>(level));
        element.setLayoutRole(4);
    });
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kHTAssistantRequester);
    HTMiniAlertController::sharedInstance()->hideApplicationMiniAlerts();
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->setForceAlertsToPendForReason(true, kHTAssistantRequester);
    alerts->moveActiveAlertsToPendingWithAnimation(animated);
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewWillAppear(*this, HTAssistantViewTypeMainScreen); });
    std::weak_ptr<HTAssistantController> weak = std::static_pointer_cast<HTAssistantController>(shared_from_this());
    bioAuthenticatedObserver_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventMonitorHasAuthenticated, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_bioAuthenticated();
        });
    if (HTLockScreenManager::sharedInstance()->bioAuthenticatedWhileMenuButtonDown())
        _bioAuthenticated();
}

void HTAssistantController::_viewDidAppearOnMainScreen(bool)
{
    FNLogDebug("Vesper view did appear.");
    HTWorkspaceUpdateFrontmostApplicationEventPort();
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(false, kHTAssistantRequester);
    _viewDidAppearWithType(HTAssistantViewTypeMainScreen);
}

void HTAssistantController::_viewWillDisappearOnMainScreen(bool animated)
{
    FNLogDebug("Vesper view will disappear.");
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewWillDisappear(*this, HTAssistantViewTypeMainScreen); });
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->setForceAlertsToPendForReason(true, kHTAssistantRequester);
    alerts->moveActiveAlertsToPendingWithAnimation(animated);
    if (auto observation = std::exchange(bioAuthenticatedObserver_, nullptr))
        observation->cancel();
}

void HTAssistantController::_viewDidDisappearOnMainScreen(bool)
{
    FNLogDebug("Vesper view did disappear.");
    if (auto plugin = pluginController())
        plugin->setVisible(false);
    HTWorkspaceUpdateFrontmostApplicationEventPort();
    if (auto window = std::exchange(assistantWindow_, nullptr)) {
        window->setHidden(true);
        window->assistantRootViewController()->setAssistantController(nullptr);
    }
    mainScreenViewController_ = nullptr;
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kHTAssistantRequester);
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(false, kHTAssistantRequester);
    HTMiniAlertController::sharedInstance()->showApplicationMiniAlertsIfNeeded();
    resignActiveAssertion_->relinquish();
    mainDisplayLayoutElement_->deactivate();
    _viewDidDisappearWithType(HTAssistantViewTypeMainScreen);
}

void HTAssistantController::_viewDidAppearWithType(int viewType)
{
    HTLockScreenManager::sharedInstance()->setBioUnlockingDisabledForRequester(
        true, FNFormat("HTAssistantController-%ld", static_cast<long>(viewType)));
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewDidAppear(*this, viewType); });
}

void HTAssistantController::_viewDidDisappearWithType(int viewType)
{
    HTLockScreenManager::sharedInstance()->setBioUnlockingDisabledForRequester(
        false, FNFormat("HTAssistantController-%ld", static_cast<long>(viewType)));
    tellObservers([&](HTAssistantObserver& observer) { observer.assistantViewDidDisappear(*this, viewType); });
}

std::shared_ptr<HTFakeStatusBarView> HTAssistantController::_fakeStatusBarForOrientation(int orientation) const
{
    const FNRect screen = PWScreen::mainScreen()->_referenceBounds();
    const double width = PWInterfaceOrientationIsPortrait(orientation) ? screen.size.width : screen.size.height;
    auto bar = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, width, PWStatusBar::kHeight));
    bar->setOrientation(orientation);
    bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(1, false, 1, nullptr));
    return bar;
}

void HTAssistantController::_bioAuthenticated()
{
    setUnlockedDevice(true);
}
