/*
 * Wraps a plug-in's controller in an adapter the workspace can treat as an alert, and supplies the
 * view that displays it. Activation records the pair in a process-wide table and hands the adapter
 * to the workspace; deactivation finds the adapter there, stores the wanted exit style as settings
 * on it and passes it back. Those settings later decide in the view's dismissal whether the
 * controller animates out first. The controller reports the end of its animations by notification,
 * and that report clears the animating flags and completes a waiting dismissal. A deactivation
 * that comes before the alert is frontmost is parked on the controller, so the order of
 * activation, frontmost and deactivation holds.
 */
#include "alerts/HTUIFullscreenAlertAdapter.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTStateSettings.h"
#include "compositing/LYMediaTime.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTUIFullscreenAlertController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <map>

namespace {

constexpr char kFullscreenAlertAdapterRequester[] = "HTUIFullscreenAlertAdapter";
// Who hosts an application's scene while it is suspended under something of the shell's.
constexpr char kLaunchSuspendHostRequester[] = "LaunchSuspend";

// Controller to its adapter, from activation until the deactivation is carried out or the
// display is gone.
using HTFullscreenAlertAdapterTable =
    std::map<std::shared_ptr<HTUIFullscreenAlertController>, std::shared_ptr<HTUIFullscreenAlertAdapter>>;
// Entries hold strong references to both controller and adapter, so a pair stays alive until its
// entry is erased. Keys compare by pointer, which gives one entry per controller: activating the
// same controller again replaces its adapter.
FNProcessWide<HTFullscreenAlertAdapterTable> fullscreenAlertAdapters;

void postFullscreenAlertAdapterNotification(const char* name, const std::shared_ptr<HTUIFullscreenAlertAdapter>& adapter)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, adapter);
}

} // namespace

// Observes only notifications whose object is this controller, so several adapters can exist
// without hearing each other's plug-ins. The handlers call shared_from_this(), so an adapter has
// to be owned by a shared_ptr, as the activation entry point arranges with make_shared.
HTUIFullscreenAlertAdapter::HTUIFullscreenAlertAdapter(std::shared_ptr<HTUIFullscreenAlertController> controller)
    : HTAlertAdapter(controller), controller_(std::move(controller))
{
    auto centre = FNNotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, void (HTUIFullscreenAlertAdapter::*handler)()) {
        observations_.push_back(centre->addObserverForName(name, controller_, nullptr, [this, handler](const auto&) {
            // The observation ends with the adapter, so the adapter is alive here.
            (this->*handler)();
        }));
    };
    observe(HTPluginFullscreenAlertDidAnimateInNotification, &HTUIFullscreenAlertAdapter::_pluginViewDidAnimatedIn);
    observe(HTPluginFullscreenAlertAnimatedOutNotification, &HTUIFullscreenAlertAdapter::_pluginViewAnimatedOut);
    observe(HTPluginFullscreenAlertUpdateForTransparentDismissNotification,
            &HTUIFullscreenAlertAdapter::_updateForTransparentDismiss);
}

// The observer blocks hold a bare this, so they have to be invalidated here; a later notification
// would otherwise call into a destroyed adapter.
HTUIFullscreenAlertAdapter::~HTUIFullscreenAlertAdapter()
{
    for (const auto& observation : observations_)
        observation->invalidate();
}

void HTUIFullscreenAlertAdapter::activateAlertForControllerAnimatedAnimateCurrentDisplayOutWithDelayIsSlidingDisplay(
    const std::shared_ptr<HTUIFullscreenAlertController>& controller, bool animated, bool animateCurrentDisplayOut, bool,
    bool isSlidingDisplay)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    auto adapter = std::make_shared<HTUIFullscreenAlertAdapter>(controller);
    if (!animated)
        adapter->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
    if (animateCurrentDisplayOut) {
        adapter->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        // Sliding timing matters only when the current display animates out as well. The
        // controller gets the same start time as the other display's suspension, so both movements
        // begin together: at media time 100.0 both are told 100.3.
        if (isSlidingDisplay) {
            const double start = LYCurrentMediaTime() + 0.3;
            adapter->setObjectForActivationSetting(FNValue(double(0.3f)), HTActivationSettingAnimationDurationForOthersSuspension);
            adapter->setObjectForActivationSetting(FNValue(start), HTActivationSettingAnimationStartForOthersSuspension);
            controller->setAnimationStartTime(start);
        }
    }
    (*fullscreenAlertAdapters.get())[controller] = adapter;
    // The table entry is already in place here, so a lookup or a deactivation made during
    // activation finds the adapter.
    HTWorkspaceActivateAlert(adapter);
}

// A controller without a table entry is ignored, which makes a second request after a completed
// one harmless. The settings are all written before the workspace is asked to deactivate, because
// the dismissal that follows reads them.
void HTUIFullscreenAlertAdapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(
    const std::shared_ptr<HTUIFullscreenAlertController>& controller, bool animated, long style, bool isSlidingDisplay)
{
    auto table = fullscreenAlertAdapters.get();
    auto found = table->find(controller);
    if (found == table->end())
        return;
    // This copy keeps the adapter alive to the end of the function, even if its table entry goes
    // away during the deactivation.
    auto adapter = found->second;
    if (!adapter->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost)) {
        // Too early: the controller replays this same request once the alert is up.
        std::weak_ptr<HTUIFullscreenAlertController> weakController = controller;
        // The table entry stays, so the replay can find the adapter again. The closure holds the
        // controller weakly because the controller stores the closure; a strong reference would
        // form a cycle and neither would be freed.
        controller->setPendingDeactivationInvocation(
            {animated, style, isSlidingDisplay, [weakController, animated, style, isSlidingDisplay] {
                 if (auto controller = weakController.lock())
                     deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(controller, animated, style,
                                                                                                        isSlidingDisplay);
             }});
        return;
    }
    // Only the sole, active alert may leave with an animation. With two alerts up, a request with
    // animated true and style 1 becomes false and 0, so the style block below is skipped and the
    // after-next-launch flag is set to yes.
    if (HTWorkspaceActiveAlert() != adapter || HTWorkspaceAlertCount() >= 2) {
        animated = false;
        style = 0;
    }
    // Evaluated after the downgrade above, so it sees the final value of animated. A lone active
    // alert dismissed without animation over a top application gives yes; the same alert dismissed
    // with animation gives no. The no is written out explicitly, replacing whatever the setting
    // held.
    const bool afterNextLaunch = !animated && (HTWorkspaceTopApplication() || HTWorkspaceAlertCount() >= 2);
    adapter->setFlagForDeactivationSetting(afterNextLaunch ? GWSettingFlagYes : GWSettingFlagNo,
                                           HTDeactivationSettingAlertAfterNextLaunch);
    // Any nonzero style can carry sliding timing, but only style 1 sets the resumption flag that
    // makes the view's dismiss() run the controller's exit animation.
    if (style != 0) {
        if (style == 1)
            adapter->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
        if (auto sliding = std::dynamic_pointer_cast<HTUISlidingFullscreenAlertController>(controller);
            sliding && isSlidingDisplay) {
            adapter->setObjectForDeactivationSetting(FNValue(sliding->animationDelayForOthersActivation()),
                                                     HTDeactivationSettingAlertAnimationDelayForOthersActivation);
            adapter->setObjectForDeactivationSetting(FNValue(0.3), HTDeactivationSettingAnimationDurationForOthersActivation);
        }
    }
    HTWorkspaceDeactivateAlert(adapter);
    // Erases by key, not through the iterator found above: if the display disappears during the
    // deactivation, the entry may already be gone, the iterator would be invalid, and erasing a
    // missing key does nothing.
    table->erase(controller);
}

void HTUIFullscreenAlertAdapter::alertAdapterDisplayDidDisappear(const std::shared_ptr<HTUIFullscreenAlertAdapter>& adapter)
{
    // A display that still has a superview has not really gone, so the entry is kept.
    if (!adapter || (adapter->display() && adapter->display()->superview()))
        return;
    auto table = fullscreenAlertAdapters.get();
    auto found = table->find(adapter->controller());
    // The entry may by now belong to a newer adapter for the same controller. Comparing adapters
    // keeps the late disappearance of an old one from removing its successor.
    if (found != table->end() && found->second == adapter)
        table->erase(found);
}

std::shared_ptr<HTUIFullscreenAlertAdapter> HTUIFullscreenAlertAdapter::_adapterForController(
    const std::shared_ptr<HTUIFullscreenAlertController>& controller)
{
    auto table = fullscreenAlertAdapters.get();
    auto found = table->find(controller);
    return found == table->end() ? nullptr : found->second;
}

bool HTUIFullscreenAlertAdapter::allowsEventOnlySuspension() const
{
    return controller_->allowSuspension();
}

bool HTUIFullscreenAlertAdapter::hasTranslucentBackground() const
{
    return controller_->hasTranslucentBackground();
}

bool HTUIFullscreenAlertAdapter::handleMenuButtonTap()
{
    return controller_->handleMenuButtonTap();
}

bool HTUIFullscreenAlertAdapter::handleLockButtonPressed()
{
    return controller_->handleLockButtonPressed();
}

bool HTUIFullscreenAlertAdapter::handleVolumeUpButtonPressed()
{
    return controller_->handleVolumeUpButtonPressed();
}

bool HTUIFullscreenAlertAdapter::handleVolumeDownButtonPressed()
{
    return controller_->handleVolumeDownButtonPressed();
}

bool HTUIFullscreenAlertAdapter::handleHeadsetButtonPressed(bool down)
{
    return controller_->handleHeadsetButtonPressed(down);
}

void HTUIFullscreenAlertAdapter::handleAutoLock()
{
    controller_->handleAutoLock();
}

// An alert that is not itself a plug-in's full-screen alert is refused without asking the
// controller.
bool HTUIFullscreenAlertAdapter::allowsStackingOfAlert(const std::shared_ptr<HTAlert>& other) const
{
    auto plugin = std::dynamic_pointer_cast<HTUIFullscreenAlertAdapter>(other);
    return plugin && controller_->allowStackingOfAlert(plugin->controller());
}

std::shared_ptr<HTAlertView> HTUIFullscreenAlertAdapter::alertDisplayViewWithSize(FNSize size)
{
    return std::make_shared<HTUIFullscreenAlertViewAdapter>(FNRect::make(0, 0, size.width, size.height));
}

// Null is accepted, since it clears the display. Any other view type is rejected because the end
// of the exit animation and the transparent dismissal are both passed on to a view of this exact
// kind.
void HTUIFullscreenAlertAdapter::setDisplay(const std::shared_ptr<HTAlertView>& display)
{
    if (display && !std::dynamic_pointer_cast<HTUIFullscreenAlertViewAdapter>(display))
        FNRaiseInternalInconsistency("display must be an HTUIFullscreenAlertViewAdapter");
    HTAlertAdapter::setDisplay(display);
}

// Biometric matching is disabled under a fixed requester name, and deactivate() passes the same
// name to lift it; the two names have to stay identical.
void HTUIFullscreenAlertAdapter::activate()
{
    HTAlertAdapter::activate();
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(true, kFullscreenAlertAdapterRequester);
    // The alert manager marks the alert frontmost right after activating it; the controller hears
    // it on the next turn.
    std::weak_ptr<HTUIFullscreenAlertAdapter> weakAdapter =
        std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this());
    // Checking the frontmost flag directly here would be too early, as it is set after this method
    // returns. The weak reference lets an adapter that went away in between drop the call.
    FNQueue::main()->async([weakAdapter] {
        if (auto adapter = weakAdapter.lock(); adapter && adapter->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost))
            adapter->controller_->didFinishLaunchingFrontmost();
    });
}

void HTUIFullscreenAlertAdapter::deactivate()
{
    HTAlertAdapter::deactivate();
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(false, kFullscreenAlertAdapterRequester);
}

void HTUIFullscreenAlertAdapter::displayDidDisappear()
{
    alertAdapterDisplayDidDisappear(std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this()));
}

// The controller's own shouldAnimateIn decides whether the plug-in animates; the animated argument
// only goes to the base class.
void HTUIFullscreenAlertAdapter::viewWillAppear(bool animated)
{
    HTAlertAdapter::viewWillAppear(animated);
    if (controller_->shouldAnimateIn()) {
        prepareViewToAnimateIn();
        animateViewIn();
    }
}

void HTUIFullscreenAlertAdapter::setViewShouldAnimateIn(bool flag)
{
    controller_->setShouldAnimateIn(flag);
}

void HTUIFullscreenAlertAdapter::prepareViewToAnimateIn()
{
    animatingActivation_ = true;
    controller_->viewWillAnimateIn();
    postFullscreenAlertAdapterNotification(HTAlertAnimationInBeganNotification,
                                           std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this()));
}

// May follow prepareViewToAnimateIn() or be called alone. The flag makes sure the beginning is
// announced once: after a prepare it is already true and nothing is posted again.
void HTUIFullscreenAlertAdapter::animateViewIn()
{
    auto self = std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this());
    if (!animatingActivation_) {
        animatingActivation_ = true;
        postFullscreenAlertAdapterNotification(HTAlertAnimationInBeganNotification, self);
    }
    controller_->animateViewIn();
}

// The flag is cleared before posting, so observers of the end already see the alert as no longer
// animating in.
void HTUIFullscreenAlertAdapter::_pluginViewDidAnimatedIn()
{
    animatingActivation_ = false;
    postFullscreenAlertAdapterNotification(HTAlertAnimationInEndedNotification,
                                           std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this()));
}

void HTUIFullscreenAlertAdapter::prepareViewToAnimateOut()
{
    animatingDeactivation_ = true;
    controller_->viewWillAnimateOut();
    postFullscreenAlertAdapterNotification(HTAlertAnimationOutBegan,
                                           std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this()));
}

// Mirrors animateViewIn(): the beginning is posted here only if prepareViewToAnimateOut() has not
// done so. The end comes later, through the controller's notification.
void HTUIFullscreenAlertAdapter::animateViewOut()
{
    auto self = std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this());
    if (!animatingDeactivation_) {
        animatingDeactivation_ = true;
        postFullscreenAlertAdapterNotification(HTAlertAnimationOutBegan, self);
    }
    controller_->animateViewOut();
}

// The view finishes a waiting dismissal before the end is announced. That can release the
// adapter's other owners, so the local strong reference keeps it alive for the final post.
void HTUIFullscreenAlertAdapter::_pluginViewAnimatedOut()
{
    auto self = std::static_pointer_cast<HTUIFullscreenAlertAdapter>(shared_from_this());
    animatingDeactivation_ = false;
    if (auto view = std::dynamic_pointer_cast<HTUIFullscreenAlertViewAdapter>(display()))
        view->viewAnimatedOut();
    postFullscreenAlertAdapterNotification(HTAlertAnimationOutEnded, self);
}

void HTUIFullscreenAlertAdapter::_updateForTransparentDismiss()
{
    if (auto view = std::dynamic_pointer_cast<HTUIFullscreenAlertViewAdapter>(display()))
        view->updateHearthInPreparationForTransparentDismiss();
}

std::shared_ptr<HTUIFullscreenAlertAdapter> HTUIFullscreenAlertViewAdapter::adapter() const
{
    return std::dynamic_pointer_cast<HTUIFullscreenAlertAdapter>(alert());
}

void HTUIFullscreenAlertViewAdapter::setAlert(const std::shared_ptr<HTAlert>& alert)
{
    if (alert && !std::dynamic_pointer_cast<HTUIFullscreenAlertAdapter>(alert))
        FNRaiseInternalInconsistency("alert must be an HTUIFullscreenAlertAdapter");
    HTAlertViewAdapter::setAlert(alert);
}

// Without an alert there is no controller to wait for, so the view may be removed at once.
bool HTUIFullscreenAlertViewAdapter::isReadyToBeRemovedFromView() const
{
    auto alert = adapter();
    return !alert || alert->controller()->viewIsReadyToBeRemoved();
}

// Icons come in only when the home screen would be what shows: the UI is unlocked and there is no
// current application. A lock screen manager that does not exist yet counts as unlocked and is not
// created by asking.
bool HTUIFullscreenAlertViewAdapter::shouldAnimateIconsIn() const
{
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    return !(lock && lock->isUILocked()) && !HTWorkspaceCurrentApplication();
}

// Either side can start the exit: dismiss() sets the view's own flag, while a direct
// prepareViewToAnimateOut() sets only the adapter's.
bool HTUIFullscreenAlertViewAdapter::isAnimatingOut() const
{
    auto alert = adapter();
    return animatingOut_ || (alert && alert->isAnimatingDeactivation());
}

void HTUIFullscreenAlertViewAdapter::viewAnimatedOut()
{
    animatingOut_ = false;
    revealedContentBeneathForDismiss_ = false;
    // The exchange clears the mark before the base dismissal runs, so a repeated or nested call
    // cannot dismiss twice. If the controller animated out without a dismiss(), only the flags are
    // reset.
    if (std::exchange(dismissing_, false))
        HTAlertViewAdapter::dismiss();
}

void HTUIFullscreenAlertViewAdapter::setShouldAnimateIn(bool flag)
{
    if (auto alert = adapter())
        alert->setViewShouldAnimateIn(flag);
}

void HTUIFullscreenAlertViewAdapter::dismiss()
{
    setUserInteractionEnabled(false);
    auto alert = adapter();
    // Has to be set before the animation starts: a controller that reports its end immediately
    // would otherwise reach viewAnimatedOut() with no dismissal marked, and the view would stay.
    dismissing_ = true;
    // Style 1 at alpha 1 takes the animated path, and the base dismissal waits for the
    // controller's report. Style 0, or a view already at alpha 0 with nothing to see fade,
    // finishes immediately below.
    if (alert && alert->boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption) &&
        alert->controller()->view()->alpha() != 0) {
        animatingOut_ = true;
        alert->prepareViewToAnimateOut();
        alert->animateViewOut();
        return;
    }
    if (alert)
        viewAnimatedOut();
}

// Does its work at most once per showing; becoming visible again or finishing the exit re-arms it.
// While the UI is locked it returns before setting the mark, so a later call after unlocking can
// still reveal the content.
void HTUIFullscreenAlertViewAdapter::updateHearthInPreparationForTransparentDismiss()
{
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    if ((lock && lock->isUILocked()) || revealedContentBeneathForDismiss_)
        return;
    revealedContentBeneathForDismiss_ = true;
    bool revealed = false;
    // An application that only handed its events over to the alert (and went on showing) is
    // shown under it again: its main scene's content goes into the home screen's window.
    auto application = HTWorkspaceFrontmostApplication();
    const auto state = application ? application->activationState() : HTActivationStateNotRunning;
    if (state == HTActivationStateDeactivatingEventsOnly || state == HTActivationStateDeactivatedEventsOnly) {
        auto scene = application->mainScene();
        auto host = scene ? scene->contextHostManager() : nullptr;
        auto hostView = host ? host->hostViewForRequester(kLaunchSuspendHostRequester) : nullptr;
        auto ui = HTUIController::sharedInstance();
        // Both the hosted scene and a home screen window are needed; with either missing, nothing
        // counts as revealed here and the icons below may still do so.
        if (hostView && ui->window()) {
            ui->window()->addSubview(hostView);
            hostView->setHidden(false);
            revealed = true;
        }
    }
    if (shouldAnimateIconsIn()) {
        // Restored without animation, so the icons are in place by the time the window turns
        // clear.
        HTUIController::sharedInstance()->restoreContentAndUnscatterIconsAnimated(false);
        revealed = true;
    }
    // The background is cleared only once something has been put beneath it, and only if the view
    // is in a window; otherwise the alert's window keeps its background.
    if (auto shown = window(); shown && revealed)
        shown->setBackgroundColor(PWColor::clearColor());
}
