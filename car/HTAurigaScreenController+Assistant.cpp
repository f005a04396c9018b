/*
 * Shows and dismisses the assistant in its own window on the car screen. A presentation takes the
 * state from dismissed through presenting to presented, and a dismissal takes it through
 * dismissing back to dismissed; the state setter borrows and returns the screen and the focus
 * along the way. Both directions block the car's back button, suspend or resume banners and post
 * notifications around an animation whose completion finishes the job. Completions hold the
 * controller weakly, so a car screen that closes in the middle of an animation does not stay alive
 * for it. Button commands for the assistant take a separate path over the main queue.
 */
#include "car/HTAurigaScreenController.h"

#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTAssistantWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include "compositing/LYMediaTime.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTUIPluginViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <cmath>
#include <unistd.h>

namespace {

constexpr const char* kHTAurigaVesperFocus = "aurigaVesperFocus";
constexpr const char* kHTAurigaVesperBorrowReason = "presenting vesper";
constexpr const char* kHTAurigaVesperSlideOverRequester = "vesperSlideOverAnimation";
// Seconds, used for an animated presentation and for those dismissals that need an animation but
// were given no usable factory.
constexpr double kHTAurigaVesperAnimationDuration = 0.25;
// The car's back stays held this long after the assistant has gone, so the press that ended it
// does not reach what is under it.
constexpr double kHTAurigaVesperBackHoldAfterDismissal = 0.5;

void HTAurigaVesperPost(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr);
}

// Adds the current media time to the prefix, giving for example "Vesper-Presenting-1234.500000",
// so that overlapping transitions hold the back button under different names. The caller has to
// keep the string, because a second call would give another one and the hold could not be lifted
// with it.
std::string HTAurigaVesperRequester(const char* prefix)
{
    return FNFormat("%@-%f", prefix, LYCurrentMediaTime());
}

// Releases a screen token on the next turn of the main queue, as the head unit expects the
// hand-back after the interface has settled.
void HTAurigaVesperReleaseTokenLater(std::shared_ptr<AQScreenBorrowToken> token, const char* reason)
{
    FNLog("%@ %@", "-[HTAurigaScreenController _setVesperState:]",
          FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(token.get()), reason));
    // The block owns the token until it runs, so the caller may already have cleared its own
    // reference. The token must not be null.
    FNQueue::main()->async([token] { token->releaseToken(); });
}

// Empty while the controller is being destroyed, when its teardown dismisses the assistant.
std::weak_ptr<HTAurigaScreenController> HTAurigaVesperWeakController(HTAurigaScreenController& controller)
{
    // Locking yields null once the last strong reference has gone, and the cast passes that null
    // on as an empty weak pointer. Callers then simply skip their work on the controller.
    return std::static_pointer_cast<HTAurigaScreenController>(controller.weak_from_this().lock());
}

} // namespace

void HTAurigaScreenController::_setUpVesperWindow()
{
    vesperWindow_ = HTWindow::make<HTAssistantWindow>(
        configuration_->screen(),
        HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutBesideStatusBar),
        "AurigaVesper");
    vesperWindow_->setWindowLevel(PWWindowLevelNormal + 3);
    vesperWindow_->setBackgroundColor(PWColor::clearColor());
    // The window is created once and reused: presenting shows it, and the completion of a
    // dismissal hides it again.
    vesperWindow_->setHidden(true);
}

void HTAurigaScreenController::_tearDownVesper()
{
    // Kind 0 dismisses without animation. It has to come before the window is dropped, because a
    // dismissal without a window does nothing except call its completion.
    dismissVesperWithAnimationFactoryCompletion(0, nullptr, nullptr);
    if (vesperWindow_)
        vesperWindow_->setHidden(true);
    vesperWindow_ = nullptr;
    // A dismissal that completes with a live controller has already emptied this member. While the
    // controller is being destroyed the completion cannot reach it, so the token is still here and
    // has to be released directly.
    if (vesperBorrowScreenToken_) {
        FNLog("%@ %@", "-[HTAurigaScreenController _tearDownAndInvalidate:]",
              FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(vesperBorrowScreenToken_.get()),
                       kHTAurigaVesperBorrowReason));
        vesperBorrowScreenToken_->releaseToken();
        vesperBorrowScreenToken_ = nullptr;
    }
}

bool HTAurigaScreenController::presentVesperViewController(bool animated, const std::shared_ptr<HTUIPluginViewController>& viewController)
{
    // Only a fully dismissed assistant can be presented. A request during a dismissal is refused,
    // since that dismissal's completion will still empty and hide the same window. False means
    // that nothing was changed.
    if (state_ != HTAurigaScreenControllerStateActive || vesperState_ != VesperDismissed || !vesperWindow_ || !viewController) {
        FNLog("ignoring vesper activation request : screen=%@ state=%i", screen(), static_cast<int>(vesperState_));
        return false;
    }
    auto window = vesperWindow_;
    // Touches stay off until the completion turns them on again, so the assistant cannot be
    // operated halfway through its entrance.
    window->setUserInteractionEnabled(false);
    window->setHidden(false);
    // Set before the animation begins, so the screen borrow and the focus are already requested
    // while the assistant comes in.
    _setVesperState(VesperPresenting);

    auto root = window->assistantRootViewController();
    viewController->view()->setFrame(window->bounds());
    root->setAssistantController(viewController);
    // Opens the appearance transition before the view enters the hierarchy;
    // endAppearanceTransition in the completion closes it.
    viewController->beginAppearanceTransition(true, animated);
    root->addChildViewController(viewController);
    root->view()->addSubview(viewController->view());
    // One context object goes to both the preparing call and the animating call, so the plugin can
    // carry data from the first to the second.
    auto context = std::make_shared<HTUIPluginAppearanceContext>();
    _viewControllerWillAnimateAppearanceWithContext(viewController, context);
    HTAurigaVesperPost("AurigaVesperWillAppearNotification");
    // Stays in force for as long as the assistant is up; the completion of the dismissal lifts it
    // with the same reason.
    _setNotificationsSuspendedForReason(true, kHTAurigaNotificationSuspensionReasonAssistant);

    // A null factory means no animation. The same factory drives the status bar update below, so
    // the bar and the assistant change together.
    auto factory = animated ? GWUIAnimationFactory::factoryWithDuration(kHTAurigaVesperAnimationDuration) : nullptr;
    const std::string requester = HTAurigaVesperRequester("Vesper-Presenting");
    _setACBackEnabledForRequester(false, requester);
    updateStatusBarStateForDisplayWithAnimationFactory(effectiveTopDisplay_, factory);

    auto weak = weakSelf();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [weak, viewController, context] {
            // A dismissal of kind 1 leaves the plugin's view at alpha 0, so a view that is
            // presented again has to be made opaque here.
            viewController->view()->setAlpha(1);
            if (auto self = weak.lock())
                self->_viewControllerAnimateAppearanceWithContext(viewController, context);
        },
        [weak, viewController, root, window, requester](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // A dismissal begun meanwhile owns the state from here.
            if (self->vesperState_ == VesperPresenting)
                self->_setVesperState(VesperPresented);
            // Uses the name under which this presentation blocked the button. A dismissal begun in
            // the meantime has its own block under a different name.
            self->_setACBackEnabledForRequester(true, requester);
            viewController->didMoveToParentViewController(root);
            viewController->endAppearanceTransition();
            window->setUserInteractionEnabled(true);
            window->makeKeyWindow();
            HTAurigaVesperPost("AurigaVesperDidAppearNotification");
        });
    return true;
}

// The one place where the assistant's screen borrow and focus follow its state, so callers change
// the state through here and not by writing the field.
void HTAurigaScreenController::_setVesperState(VesperState state)
{
    vesperState_ = state;
    switch (state) {
    case VesperPresenting:
    case VesperPresented:
        // The borrow is taken on presenting; by the time presented is set the token is normally
        // there and is kept. If there was no external device the first time, the second call tries
        // again.
        if (!vesperBorrowScreenToken_ && externalDevice_) {
            vesperBorrowScreenToken_ = externalDevice_->borrowScreenForClientReason(kSHSystemApplicationBundleIdentifier,
                                                                                    kHTAurigaVesperBorrowReason);
            FNLog("%@ %@", "-[HTAurigaScreenController _setVesperState:]",
                  FNFormat("aurigaScreen: borrow: %p - %@", static_cast<const void*>(vesperBorrowScreenToken_.get()),
                           kHTAurigaVesperBorrowReason));
        }
        if (focusController_)
            focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(5, kHTAurigaVesperFocus, vesperWindow_,
                                                                                kSHSystemApplicationBundleIdentifier,
                                                                                static_cast<std::int32_t>(::getpid()));
        break;
    case VesperDismissed:
        if (focusController_)
            focusController_->dropReason(kHTAurigaVesperFocus);
        // The exchange empties the member before the release is queued, so a presentation started
        // before the queue turns borrows afresh.
        if (vesperBorrowScreenToken_)
            HTAurigaVesperReleaseTokenLater(std::exchange(vesperBorrowScreenToken_, nullptr), kHTAurigaVesperBorrowReason);
        break;
    // Keeps both the borrow and the focus, because the assistant is still visible while it
    // animates out. They are given up on the change to dismissed.
    case VesperDismissing:
        break;
    }
}

// The kind picks the animation. 0 uses none, even if a factory is passed; 1 fades out the
// assistant's view; 2 slides the current application's car scene up over it; any other value uses
// the given factory with no extra animations. Kind 2 with nothing up falls through to the last
// call, which still runs the completion.
void HTAurigaScreenController::dismissVesperWithAnimationFactoryCompletion(int kind, const std::shared_ptr<FNObject>& factory,
                                                                          std::function<void()> completion)
{
    // A factory of another type becomes null here, and kinds 1 and 2 then use the default
    // duration.
    auto given = std::dynamic_pointer_cast<GWUIAnimationFactory>(factory);
    auto orDefault = [&given] {
        return given ? given : GWUIAnimationFactory::factoryWithDuration(kHTAurigaVesperAnimationDuration);
    };
    if (kind == 2 && _isVesperUp() && vesperWindow_) {
        auto application = HTWorkspaceCurrentApplication();
        std::shared_ptr<SHSceneContextHostManager> host;
        // There is only something to slide in if the application has a full-screen car interface
        // and a scene with a host manager. Otherwise the host view stays null and the assistant's
        // root view fades out instead.
        if (application && application->supportsAurigaFullScreenForConfiguration(configuration_.get()))
            if (auto scene = application->carScene())
                host = scene->contextHostManager();
        auto hostView = host ? host->hostViewForRequesterEnableAndOrderFront(kHTAurigaVesperSlideOverRequester, true) : nullptr;
        auto rootView = vesperWindow_->assistantRootViewController()->view();
        std::shared_ptr<PWView> container;
        if (hostView) {
            const FNEdgeInsets insets = HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(configuration_.get());
            const FNRect bounds = rootView->bounds();
            // The window stands beside the status bar, but the application's scene covers the
            // whole screen, so the container is grown by the insets. With root bounds of 740 by
            // 480 at the origin and a left inset of 60, it starts at x -60 and is 800 wide.
            container = std::make_shared<PWView>(FNRect::make(bounds.origin.x - insets.left, bounds.origin.y - insets.top,
                                                              bounds.size.width + insets.left + insets.right,
                                                              bounds.size.height + insets.top + insets.bottom));
            // Starts the scene one root view height further down; the animation returns it to the
            // identity transform, which brings it up into place.
            hostView->setTransform(FNAffineTransform::translation(0, bounds.size.height));
            container->addSubview(hostView);
            rootView->addSubview(container);
        }
        _dismissVesperWithFactoryAnimationsCompletion(
            orDefault(),
            [hostView, rootView] {
                if (hostView)
                    hostView->setTransform(FNAffineTransform::identity());
                else
                    rootView->setAlpha(0);
            },
            [host, rootView, container, completion] {
                // Withdraws the hosting that was enabled above, under the same requester name.
                if (host)
                    host->disableHostingForRequester(kHTAurigaVesperSlideOverRequester);
                // Undoes the fade, since the root view serves the next presentation too. This
                // completion runs after the window has been hidden, so the assistant does not
                // flash back into view.
                rootView->setAlpha(1);
                if (container)
                    container->removeFromSuperview();
                if (completion)
                    completion();
            });
        return;
    }
    if (kind == 1) {
        auto root = vesperWindow_ ? vesperWindow_->assistantRootViewController() : nullptr;
        _dismissVesperWithFactoryAnimationsCompletion(
            orDefault(),
            [root] {
                // Fades the plugin's view and not the root view, so the window's own root keeps
                // its alpha.
                if (root && root->assistantController())
                    root->assistantController()->view()->setAlpha(0);
            },
            std::move(completion));
        return;
    }
    _dismissVesperWithFactoryAnimationsCompletion(kind == 0 ? nullptr : factory, nullptr, std::move(completion));
}

void HTAurigaScreenController::_dismissVesperWithFactoryAnimationsCompletion(const std::shared_ptr<FNObject>& factoryObject,
                                                                           std::function<void()> animations,
                                                                           std::function<void()> completion)
{
    // This early completion also serves teardown, which asks for a dismissal without checking
    // whether anything is up.
    if (!_isVesperUp() || !vesperWindow_) {
        // Nothing is up to dismiss; the caller must not be left waiting.
        if (completion)
            completion();
        return;
    }
    auto factory = std::dynamic_pointer_cast<GWUIAnimationFactory>(factoryObject);
    auto window = vesperWindow_;
    auto root = window->assistantRootViewController();
    auto viewController = root->assistantController();
    // From here on, the completion of an unfinished presentation no longer finds the presenting
    // state and does not move it on to presented.
    _setVesperState(VesperDismissing);
    window->setUserInteractionEnabled(false);
    // A factory with a duration of practically zero is reported to the plugin as not animated,
    // just like a missing factory; 0.25 seconds counts as animated.
    const bool animated = factory && std::fabs(factory->duration()) >= 1.1920928955078125e-7;
    auto context = std::make_shared<HTUIPluginAppearanceContext>();
    if (viewController) {
        viewController->beginAppearanceTransition(false, animated);
        viewController->willMoveToParentViewController(nullptr);
        _viewControllerWillAnimateDisappearanceWithContext(viewController, context);
    }
    HTAurigaVesperPost("AurigaVesperWillDisappearNotification");
    updateStatusBarStateForDisplayWithAnimationFactory(effectiveTopDisplay_, factory);
    const std::string requester = HTAurigaVesperRequester("Vesper-Dismissing");
    _setACBackEnabledForRequester(false, requester);

    // Teardown can run this while the controller is being destroyed, so the weak pointer comes
    // from the helper that may return an empty one.
    auto weak = HTAurigaVesperWeakController(*this);
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [weak, animations, viewController, context] {
            if (animations)
                animations();
            auto self = weak.lock();
            if (self && viewController)
                self->_viewControllerAnimateDisappearanceWithContext(viewController, context);
        },
        [weak, window, root, viewController, requester, completion](bool) {
            // The controller may be gone by now. The window, root and plugin are captured
            // strongly, so their cleanup below happens either way, and only the steps on the
            // controller are skipped.
            auto self = weak.lock();
            // Reads the top display afresh, as it may have changed during the animation.
            if (self)
                self->updateStatusBarStateForDisplayWithAnimationFactory(self->effectiveTopDisplay_, nullptr);
            if (viewController) {
                viewController->view()->removeFromSuperview();
                viewController->removeFromParentViewController();
                viewController->endAppearanceTransition();
            }
            // Frees the root's slot for the next plugin; the captured reference keeps this one
            // alive until the completion ends.
            root->setAssistantController(nullptr);
            window->setUserInteractionEnabled(true);
            window->setHidden(true);
            if (self) {
                // Comes after the window is hidden, so focus and screen are given back only when
                // the assistant is out of sight. New presentations are accepted from this point.
                self->_setVesperState(VesperDismissed);
                FNQueue::main()->asyncAfter(kHTAurigaVesperBackHoldAfterDismissal, [weak, requester] {
                    if (auto later = weak.lock())
                        later->_setACBackEnabledForRequester(true, requester);
                });
            }
            HTAurigaVesperPost("AurigaVesperDidDisappearNotification");
            if (self)
                self->_setNotificationsSuspendedForReason(false, kHTAurigaNotificationSuspensionReasonAssistant);
            // Last of all, so the caller finds the window hidden and, with a live controller, the
            // state dismissed. It runs even if the controller has gone.
            if (completion)
                completion();
        });
}

// This and the three forwarders after it accept a null plugin and do nothing with it. The "will"
// calls run before the animation starts, the others inside its block, where changes to the view
// are animated.
void HTAurigaScreenController::_viewControllerWillAnimateAppearanceWithContext(
    const std::shared_ptr<HTUIPluginViewController>& viewController, const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    if (viewController)
        viewController->willAnimateAppearanceFromContext(context);
}

void HTAurigaScreenController::_viewControllerAnimateAppearanceWithContext(
    const std::shared_ptr<HTUIPluginViewController>& viewController, const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    if (viewController)
        viewController->animateAppearanceFromContext(context);
}

void HTAurigaScreenController::_viewControllerWillAnimateDisappearanceWithContext(
    const std::shared_ptr<HTUIPluginViewController>& viewController, const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    if (viewController)
        viewController->willAnimateDisappearanceFromContext(context);
}

void HTAurigaScreenController::_viewControllerAnimateDisappearanceWithContext(
    const std::shared_ptr<HTUIPluginViewController>& viewController, const std::shared_ptr<HTUIPluginAppearanceContext>& context)
{
    if (viewController)
        viewController->animateDisappearanceFromContext(context);
}

void HTAurigaScreenController::vesperRequestedWithAction(std::int64_t action)
{
    auto weak = weakSelf();
    FNQueue::main()->async([weak, action] {
        // Only tests that the car screen still exists; a command that outlives it is dropped
        // before it is logged.
        if (!weak.lock())
            return;
        FNLog("VesperRequestedAction: %d", static_cast<int>(action));
        auto assistant = HTAssistantController::sharedInstance();
        if (!assistant)
            return;
        // Press and release pass the same source value, 10, so the assistant can match them. An
        // action other than 0, 1 or 2 is logged and then ignored.
        switch (action) {
        case 0: assistant->handleVesperPreheatCommand(); break;
        case 1: assistant->handleVesperButtonDownEventFromSourceActivationEvent(10, 10); break;
        case 2: assistant->handleVesperButtonUpEventFromSource(10); break;
        default: break;
        }
    });
}
