/*
 * Takes a full-screen alert away and puts applications or the home screen in its place. The
 * beginning settles whether to animate, launches the applications and raises flags that hold the
 * alert back: one for the launch, one for this transition's animation, one for an animation the
 * alert runs itself. As each hold ends, its handler calls _deactivateAlertIfNecessary, which adds
 * the alert change as a child transaction once none is left. The animation controller carries a
 * keep-alive milestone which that change satisfies on completion, so the controller outlasts the
 * alert. Interruption and failure leave by their own paths, which hand touches back to an alert
 * still in front.
 */
#include "workspace/HTAlertToAppsWorkspaceTransaction.h"

#include "statusbar/HTAppStatusBarManager.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationFadeAlertToHearth.h"
#include "animations/HTUIAnimationFadeAlertToHostedApp.h"
#include "animations/HTUIAnimationFadeLockScreenWithNotificationsToHearth.h"
#include "animations/HTUIAnimationFadePluginAlertToHome.h"
#include "animations/HTUIAnimationFadeRemoteAlertToApps.h"
#include "animations/HTUIAnimationFadeRemoteAlertToHome.h"
#include "animations/HTUIAnimationForAlertAnimationProvider.h"
#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "animations/HTUIAnimationZoomUpAppsFromAlert.h"
#include "animations/HTUILockscreenSlideAnimationController.h"
#include "animations/HTUIAnimationZoomDownLockScreenToHome.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "assistant/HTAssistantController.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSLockScreenNotifications.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTApplicationStatusBarStyle.h"
#include "switcher/HTUIDismissSwitcherAnimationController.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTAutoPiPWorkspaceTransaction.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Put on the animation controller by _setupAnimation. It is satisfied when the alert change
// completes, when there turns out to be no alert left to remove, or when the animation is cleared.
constexpr const char* kAlertToAppsKeepAliveMilestone = "MilestoneAnimationKeepAlive";
// Held on the transaction itself, not on the controller, while the alert runs its own way out;
// _alertAnimationComplete removes it.
constexpr const char* kExistingAlertAnimationMilestone = "ExistingAlertAnimationInProgress";
constexpr const char* kUnscatterWithoutControllerMilestone = "unscatterWithoutController";
constexpr const char* kNoAnimateHostingRequester = "AlertNoAnimateContextOverlapReason";
constexpr const char* kSuppressKeyboardForUILock = "HTSuppressKeyboardForUILock";

// Null while there is no lock screen manager, so callers test the result or compare it with an
// alert they already hold.
std::shared_ptr<HTLockScreenViewController> lockScreenViewController()
{
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    return lock ? HTSafeCast<HTLockScreenViewController>(lock->lockScreenViewController()) : nullptr;
}

// The lock screen taken away comes from the lock screen unless the request says who asked; taken
// away from the control centre, it closes the side application too.
std::shared_ptr<HTWorkspaceTransitionRequest> preparedForAlertDeactivation(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    // This runs before the base class receives the request. The constructor body then uses the
    // context and its alert without testing them, so a null request, a missing context and a
    // missing alert must all end in the raise here.
    auto context = request ? request->alertContext() : nullptr;
    if (!context || !context->alertToDeactivate())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "alertToDeactivate != nil"));
    // Only a main workspace request has a source to look at. An unspecified source becomes the
    // lock screen; the control centre stays as it is and gets the side role changed; any other
    // source is left alone.
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    if (main && context->alertToDeactivate()->representsAlertOfClass<HTLockScreenViewController>()) {
        if (main->source() == HTMainWorkspaceTransitionSourceUnspecified)
            main->setSource(HTMainWorkspaceTransitionSourceLockScreen);
        else if (main->source() == HTMainWorkspaceTransitionSourceControlCenter)
            main->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& applications) {
                applications.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            });
    }
    return request;
}

bool isPrimarySwitcher(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    // An entity without an identifier gives an empty optional, which never equals a filled one, so
    // it counts as not being the switcher.
    return entity && entity->identifier() == std::optional<std::string>(kHTPrimarySwitcherIdentifier);
}

} // namespace

// The argument has been moved from by the time the body runs, which is why the body reads the
// request back through transitionRequest().
HTAlertToAppsWorkspaceTransaction::HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(preparedForAlertDeactivation(std::move(request)))
{
    alertTransitionContext_ = transitionRequest()->alertContext();
    alert_ = alertTransitionContext_->alertToDeactivate();
    // A copy of the alert's setting. Code that changes one has to keep the other in step, as
    // _stopDeactivatingAfterNextLaunch does.
    deactivateAfterNextLaunch_ = alert_->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch);
    // When the lock screen goes, the assistant's passcode assertion passes to this object, which
    // keeps it for its whole life; the destructor invalidates it.
    if (_alertIsLockScreen())
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            vesperUnlockAssertion_ = assistant->transferOwnershipOfPasscodeLockDisableAssertion();
    // A tag for this one transaction. _activateApplications hands it to each application as an
    // occlusion reason, and _didComplete searches the scenes for the same string to take it off
    // again. An address can be reused after an object is freed, so the random number makes a
    // mix-up between two transactions unlikely.
    ignoreOcclusionsReasonForActivatingApps_ = FNFormat("<%@:%p %d>", className(), static_cast<const void*>(this), std::rand());
}

HTAlertToAppsWorkspaceTransaction::~HTAlertToAppsWorkspaceTransaction()
{
    // The alert change withdraws this too, but a transaction can end without ever adding one, so
    // it is repeated here.
    _withdrawNoAnimateHostingRequester();
    alertAnimationObservation_.reset();
    if (vesperUnlockAssertion_)
        vesperUnlockAssertion_->invalidate();
    // The picture-in-picture transaction is shared and may outlive this object. Its block is the
    // completion given to the pre-animation tasks, which must not run once this transaction is
    // gone.
    if (autoPiPTransaction_)
        autoPiPTransaction_->setCompletionBlock(nullptr);
}

std::shared_ptr<HTAlert> HTAlertToAppsWorkspaceTransaction::_alert() const
{
    return alert_->alert();
}

bool HTAlertToAppsWorkspaceTransaction::_alertIsLockScreen() const
{
    // Goes by the class of the alert, while _begin compares against the lock screen controller
    // that is current at that moment.
    return alert_->representsAlertOfClass<HTLockScreenViewController>();
}

// With no reason to animate anyway and no animation of the alert's own, the transition animates
// only if the assistant unlocked the device and no application objects. A lock screen without the
// disable setting animates even into an application marked no-animate; a plain remote alert, with
// no assistant unlock and no resumption setting, does not, even if no application objects. A
// disabled animation in the context overrules all of this.
bool HTAlertToAppsWorkspaceTransaction::_shouldAnimateTransition() const
{
    bool noAnimate = false;
    bool appSaysNoAnimation = false;
    for (const auto& entity : transitionRequest()->applicationContext()->applications()) {
        // Two answers are gathered because they weigh differently: an event-only application
        // counts as wanting no animation, yet only the no-animate setting itself defeats an alert
        // that asks to animate the others' resumption.
        noAnimate = noAnimate || entity->boolForActivationSetting(HTActivationSettingNoAnimate);
        appSaysNoAnimation = appSaysNoAnimation || entity->boolForActivationSetting(HTActivationSettingNoAnimate) ||
                             entity->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG) ||
                             entity->boolForActivationSetting(HTActivationSettingEventOnly);
    }
    const bool animatesAnyway =
        (alert_->boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption) && !noAnimate) ||
        (_alertIsLockScreen() && !alert_->boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating));
    auto assistant = HTAssistantController::sharedInstanceIfExists();
    const bool assistantUnlocked = assistant && assistant->unlockedDevice();
    if ((appSaysNoAnimation || !assistantUnlocked) && !animatesAnyway &&
        !dynamic_cast<HTWorkspaceAlertAnimationProviding*>(_alert().get()))
        return false;
    return !transitionRequest()->applicationContext()->animationDisabled();
}

void HTAlertToAppsWorkspaceTransaction::_begin()
{
    // Must come before _activateApplications, which writes the no-animate setting on the same
    // entities that this decision reads.
    animateActivation_ = _shouldAnimateTransition();
    goingToHearth_ = isGoingToLauncher();
    for (const auto& entity : transitionRequest()->applicationContext()->applications())
        activatingFromAssistant_ = activatingFromAssistant_ || entity->boolForActivationSetting(HTActivationSettingFromAssistant);
    // A tablet dismisses the assistant right away. Other devices wait for the block in
    // _endTransition, and fadeAssistant_ tells it to pass 1 when nothing else animates and 0 when
    // something does.
    if (activatingFromAssistant_) {
        if (HTDeviceIsTablet()) {
            if (auto assistant = HTAssistantController::sharedInstanceIfExists())
                assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 1);
        } else {
            fadeAssistant_ = !animateActivation_;
        }
    }
    auto shell = Hearth::sharedApplicationIfExists();
    const int rotationStyle = shell ? shell->homeScreenRotationStyle() : 0;
    // A rotation style other than 0 refreshes the orientation here whatever the destination. Style
    // 0 refreshes it only on the way to the home screen, below when nothing animates and in
    // _animationToHearth when something does.
    if (shell && rotationStyle != 0)
        shell->updateNativeOrientationAndMirroredDisplays(false);
    const auto alert = _alert();
    // Read before the alert is told that it is going, for the orientation refresh near the end of
    // this method.
    const bool orientationEventsEnabled = alert->orientationChangedEventsEnabled();
    if (alert == std::static_pointer_cast<HTAlert>(lockScreenViewController())) {
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->disableAnimationForNextIconRotation();
        if (auto manager = HTWorkspaceAlertManager())
            manager->disablePortraitOrientationLockIfPossibleForAlert(alert);
    }
    // While this stays set, _hasPreAnimationTasks reports work to do. The lock screen animations
    // that clear it do so when they are chosen.
    updateStatusBarForLockTeardown_ = _alertIsLockScreen();
    if (animateActivation_) {
        // Holds the alert until _animationDidFinish, or until _setupAnimation finds no controller
        // to run or the launch fails.
        preventAlertDeactivationForAnimation_ = true;
    } else {
        // No controller will bring the home screen back in this case, so its content and icons are
        // restored at once.
        if (goingToHearth_) {
            if (auto ui = HTUIController::sharedInstanceIfExists())
                ui->restoreContentAndUnscatterIconsAnimated(false);
            if (shell && rotationStyle == 0)
                shell->updateNativeOrientation();
        }
        if (alert_->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch))
            deactivateAfterNextLaunch_ = true;
        // In the animated case the alert hears this from _animationWillBegin instead.
        alert->willBeginDeactivationForTransitionToAppsAnimated(!goingToHearth_, false);
    }
    _activateApplications(animateActivation_);

    // The alert may be on its way out by an animation of its own. That needs a separate hold,
    // because it ends by notification and not through this transaction's controller.
    if (alert->currentlyAnimatingDeactivation()) {
        preventAlertDeactivationForAnimationLegacy_ = true;
        addMilestone(kExistingAlertAnimationMilestone);
        // This object owns the observation, so a strong capture in its block would make the two
        // keep each other alive.
        std::weak_ptr<HTAlertToAppsWorkspaceTransaction> weakSelf =
            std::static_pointer_cast<HTAlertToAppsWorkspaceTransaction>(shared_from_this());
        // Registered before animateDeactivation is called, so an end posted during that call is
        // still seen.
        alertAnimationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAlertAnimationOutEnded, alert, nullptr, [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_alertAnimationComplete();
            });
        alert->animateDeactivation();
    }
    // With no hold raised the alert leaves right here; otherwise this call returns without effect
    // and the handler of each hold tries again.
    _deactivateAlertIfNecessary();
    // The window refuses touches while its alert is leaving. _giveTheKeptAlertItsTouchesBack
    // reverses this if the transaction is cut short or fails with the alert still there.
    if (auto manager = HTWorkspaceAlertManager(); manager && manager->alertWindow())
        manager->alertWindow()->setUserInteractionEnabled(false);
    if (shell && !orientationEventsEnabled && rotationStyle != 0)
        shell->updateNativeOrientationAndMirroredDisplays(false);
    // Called last, so that the holds and milestones raised above are in place when the base class
    // begins.
    HTMainWorkspaceTransaction::_begin();
}

void HTAlertToAppsWorkspaceTransaction::_activateApplications(bool animated)
{
    // Looked up once before the loop, like the lock screen's state, so that all the entities are
    // judged against the same situation. The result can be empty and an entity can lack an
    // application, hence the tests below.
    const auto obscured = HTWorkspaceObscuredForegroundApplications();
    const bool lockScreenUp = HTWorkspaceIsAlertActiveOrPending(lockScreenViewController());
    for (const auto& entity : transitionRequest()->applicationContext()->applications()) {
        const auto& application = entity->application();
        entity->setFlagForActivationSetting(GWSettingFlagIfYes(!animated), HTActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(GWSettingFlagIfYes(obscured && application && obscured->contains(application)),
                                            HTActivationSettingEventOnly);
        // A launch counts as coming from a locked device when the lock screen is active or
        // pending. A phone-like application also counts while the lock is merely interrupted.
        const bool fromLocked = lockScreenUp || (application && application->behavesLikePhone() && HTWorkspaceIsLockInterrupted());
        entity->setFlagForActivationSetting(GWSettingFlagIfYes(fromLocked), HTActivationSettingFromLocked);
        entity->setObjectForActivationSetting(FNValue(ignoreOcclusionsReasonForActivatingApps_),
                                              HTActivationSettingIgnoringOcclusionsReason);
    }
    // The alert leaves the layout before the layout state is updated for the new applications. A
    // transition from the main switcher skips that update.
    _alert()->_deactivateLayoutElement();
    if (!isFromMainSwitcher() && layoutController())
        layoutController()->_updateLayoutStateWithContext(transitionRequest()->applicationContext());
    // Set before the launch starts. _endTransition returns at once when the flag is false, so a
    // launch that ended inside the call below would go unnoticed if the flag were raised
    // afterwards.
    waitingForAppActivation_ = true;
    activateApplications();
}

void HTAlertToAppsWorkspaceTransaction::_alertAnimationComplete()
{
    alertAnimationObservation_.reset();
    preventAlertDeactivationForAnimationLegacy_ = false;
    // Tried before the milestone is removed, so the alert change is already a child by the time
    // the transaction stops waiting for this animation.
    _deactivateAlertIfNecessary();
    removeMilestone(kExistingAlertAnimationMilestone);
}

// The gate that the holds share. It may be called any number of times, and adds the alert change
// at most once.
void HTAlertToAppsWorkspaceTransaction::_deactivateAlertIfNecessary()
{
    // The launch holds the alert only if the alert asked to stay until then. With
    // deactivateAfterNextLaunch_ false, an unfinished launch does not matter and the alert may go;
    // with it true, the same unfinished launch keeps it in place. Either animation hold is enough
    // by itself to keep it.
    const bool mayGo = (!deactivateAfterNextLaunch_ || !waitingForAppActivation_) && !preventAlertDeactivationForAnimation_ &&
                       !preventAlertDeactivationForAnimationLegacy_;
    if (!mayGo || alertChangeAdded_)
        return;
    auto manager = HTWorkspaceAlertManager();
    // With no alerts up there is nothing to take down, yet the controller still waits on its
    // milestone, so it is released here. alertChangeAdded_ stays false on this path.
    if (!manager || manager->allAlerts().empty()) {
        if (auto controller = animationController())
            controller->satisfyMilestone(kAlertToAppsKeepAliveMilestone);
        return;
    }
    // Set before the steps below, so that a call coming back in while they run cannot add a second
    // change.
    alertChangeAdded_ = true;
    _backgroundScenesToBackground();
    auto change = std::make_shared<HTAlertChangeTransaction>(manager, _alert(), true);
    std::weak_ptr<HTAlertToAppsWorkspaceTransaction> weakSelf =
        std::static_pointer_cast<HTAlertToAppsWorkspaceTransaction>(shared_from_this());
    // The block is stored in the change itself, so holding the change strongly would keep it alive
    // for good.
    std::weak_ptr<HTAlertChangeTransaction> weakChange = change;
    change->setCompletionBlock([weakSelf, weakChange] {
        auto self = weakSelf.lock();
        auto change = weakChange.lock();
        // A change that failed or was interrupted leaves the status bar style alone and does not
        // release the controller; _clearAnimation does that later.
        if (!self || !change || change->isFailed() || change->isInterrupted())
            return;
        HTSetApplicationStatusBarStyle(HTDefaultStatusBarStyle());
        if (auto controller = self->animationController())
            controller->satisfyMilestone(kAlertToAppsKeepAliveMilestone);
    });
    addChildTransaction(change);
    _withdrawNoAnimateHostingRequester();
    if (!goingToHearth_)
        if (auto shell = Hearth::sharedApplicationIfExists()) {
            const auto& context = transitionRequest()->applicationContext();
            auto layout = context ? context->layoutState() : nullptr;
            // An orientation of zero is not passed on. The home screen is left out here because it
            // refreshes the orientation by its own route.
            if (layout && layout->interfaceOrientation())
                shell->noteInterfaceOrientationChangedForce(layout->interfaceOrientation(), true);
        }
    // Set in the pre-animation tasks when the alert moving into picture in picture is the call
    // screen. It then stops being the active call alert as its full-screen form goes.
    if (automaticallyPippingInCallAlert_)
        HTInCallAlertManager::sharedInstance()->setCurrentActiveInCallAlert(nullptr);
}

void HTAlertToAppsWorkspaceTransaction::_backgroundScenesToBackground()
{
    auto scenes = SHSceneManager::sharedInstance();
    for (const auto& scene : _scenesToBackground()) {
        // Scenes already in the background are passed over, so the method can be repeated:
        // _synchronizeWithSceneUpdates may run it early and the alert change runs it again.
        if (!scene->isValid() || scene->settings()->isBackgrounded())
            continue;
        // The change is made on a copy and goes through the scene manager, leaving the scene's
        // current settings untouched until the update.
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(true);
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
    }
}

void HTAlertToAppsWorkspaceTransaction::_withdrawNoAnimateHostingRequester()
{
    for (const auto& entity : toApplications()) {
        const auto& application = entity->application();
        auto scene = application ? application->mainScene() : nullptr;
        if (scene && scene->contextHostManager())
            scene->contextHostManager()->disableHostingForRequester(kNoAnimateHostingRequester);
    }
}

// Called in pairs: hidden in _beginTransition, shown again in _didComplete, with
// hidKeyboardForTransition_ recording that the first half took place.
void HTAlertToAppsWorkspaceTransaction::_setKeyboardSceneBackgrounded(bool backgrounded)
{
    auto scenes = SHSceneManager::sharedInstance();
    auto keyboard = scenes->sceneWithIdentifier(_PWKeyboardArbiter_SceneIdentifier);
    if (!keyboard || !keyboard->isValid())
        return;
    auto settings = keyboard->settings()->copy();
    settings->setBackgrounded(backgrounded);
    scenes->updateSceneWithSettingsTransitionContextCompletion(keyboard, settings, nullptr);
}

void HTAlertToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates()
{
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(_alert());
    // Only a remote alert of dismissal style 2 that the user sent home with the home button takes
    // this path. Its scenes go to the background and the home content returns now, without waiting
    // for the holds on the alert to end.
    if (goingToHearth_ && remote && remote->dismissalAnimationStyle() == 2 && remote->userRequestedHomeButtonDismissal()) {
        _backgroundScenesToBackground();
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->restoreContentUpdatingStatusBar(false);
    }
}

void HTAlertToAppsWorkspaceTransaction::_beginTransition()
{
    if (autoPiPTransaction_) {
        // Dropped before the interruption, so that ending the old transaction cannot run the
        // completion of a transition that is being replaced.
        autoPiPTransaction_->setCompletionBlock(nullptr);
        if (autoPiPTransaction_->isRunning())
            autoPiPTransaction_->interruptWithReason("NewTransition");
    }
    autoPiPTransaction_ = std::make_shared<HTAutoPiPWorkspaceTransaction>(transitionRequest());
    // Unlocking into one application leaves the keyboard scene alone; unlocking into two hides it
    // until _didComplete.
    if (_alertIsLockScreen() && toApplications().size() > 1) {
        hidKeyboardForTransition_ = true;
        _setKeyboardSceneBackgrounded(true);
    }
}

std::uint32_t HTAlertToAppsWorkspaceTransaction::_serialOverlayPreDismissalOptions() const
{
    // As unsigned bits, -8 is 0xFFFFFFF8, everything but the bits worth 1, 2 and 4, while -5 is
    // 0xFFFFFFFB, everything but the bit worth 4. The lock screen therefore leaves out two more
    // options than other alerts.
    return _alertIsLockScreen() ? static_cast<std::uint32_t>(-8) : static_cast<std::uint32_t>(-5);
}

void HTAlertToAppsWorkspaceTransaction::_clearAnimation()
{
    // An alert change that never completed would leave this milestone standing, so it is satisfied
    // while the controller can still be reached, ahead of the base class's clearing.
    if (auto controller = animationController())
        controller->satisfyMilestone(kAlertToAppsKeepAliveMilestone);
    HTToAppsWorkspaceTransaction::_clearAnimation();
}

void HTAlertToAppsWorkspaceTransaction::_endTransition()
{
    // Ends each launch once. After a failed launch the flag is already down, so a late call does
    // nothing.
    if (!waitingForAppActivation_)
        return;
    waitingForAppActivation_ = false;
    std::weak_ptr<HTAlertToAppsWorkspaceTransaction> weakSelf =
        std::static_pointer_cast<HTAlertToAppsWorkspaceTransaction>(shared_from_this());
    // The rest runs in a later block, for which the transaction is kept alive. The launch flag is
    // already down by then, so the gate sees the launch as finished.
    keepAliveForAsyncBlock([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (self->activatingFromAssistant_ && !HTDeviceIsTablet())
            if (auto assistant = HTAssistantController::sharedInstanceIfExists())
                assistant->dismissAssistantViewIfNecessaryWithAnimation(1, self->fadeAssistant_ ? 1 : 0);
        self->_deactivateAlertIfNecessary();
    });
}

bool HTAlertToAppsWorkspaceTransaction::_hasPreAnimationTasks() const
{
    // _performPreAnimationTasksWithCompletion tests the same two conditions in the same order, so
    // the two methods must be changed together.
    if (autoPiPTransaction_ && autoPiPTransaction_->entityToPiP())
        return true;
    return updateStatusBarForLockTeardown_;
}

void HTAlertToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion)
{
    if (autoPiPTransaction_ && autoPiPTransaction_->entityToPiP()) {
        auto pip = std::dynamic_pointer_cast<HTWorkspaceAlert>(autoPiPTransaction_->entityToPiP());
        // The entity may be something other than an alert, in which case the cast gives null and
        // the mark is not set.
        if (pip && pip->alert() && pip->alert()->matchesInCallUIService())
            automaticallyPippingInCallAlert_ = true;
        // The completion now belongs to the child transaction and runs when that ends, so this
        // method must return without calling it too.
        autoPiPTransaction_->setCompletionBlock(std::move(completion));
        addChildTransaction(autoPiPTransaction_);
        return;
    }
    // The shell's bar takes the clock back before the lock screen goes.
    if (updateStatusBarForLockTeardown_)
        HTLockScreenManager::updateHearthStatusBarForLockScreenTeardown();
    if (completion)
        completion();
}

void HTAlertToAppsWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<HTApplicationSceneUpdateTransaction>&)
{
    // Only a controller that has not started is stopped and cleaned up; one already running is
    // left to finish.
    if (auto controller = animationController(); controller && controller->waitingToStart()) {
        controller->interrupt();
        _cleanUpAfterAnimation();
    }
    // The launch and animation holds are all dropped, since the events that would end them may not
    // come. The hold for the alert's own animation stays, because its notification is still
    // expected.
    deactivateAfterNextLaunch_ = false;
    // A failed launch never brings the activation the alert waits for.
    waitingForAppActivation_ = false;
    preventAlertDeactivationForAnimation_ = false;
    _deactivateAlertIfNecessary();
}

void HTAlertToAppsWorkspaceTransaction::_animationWillBegin(bool animated)
{
    // The alert is told even when nothing animates; the rest of the method concerns real
    // animations only.
    _alert()->willBeginDeactivationForTransitionToAppsAnimated(!goingToHearth_, animated);
    if (!animated)
        return;
    preventAlertDeactivationForAnimation_ = true;
    // Remembers that the applications were told an animation is coming, so that _didComplete sends
    // each the matching end.
    animatedAppActivation_ = true;
    for (const auto& entity : toApplications())
        if (const auto& application = entity->application())
            application->willAnimateActivation();
    if (auto manager = HTWorkspaceAlertManager())
        manager->applicationWillAnimateActivation();
}

void HTAlertToAppsWorkspaceTransaction::_animationDidRevealApplication()
{
    _relinquishResignActiveAssertion();
}

void HTAlertToAppsWorkspaceTransaction::_animationDidFinish()
{
    // The hold may already be gone, for instance after a failed launch, and then the gate has been
    // tried already.
    if (!preventAlertDeactivationForAnimation_)
        return;
    preventAlertDeactivationForAnimation_ = false;
    _deactivateAlertIfNecessary();
}

bool HTAlertToAppsWorkspaceTransaction::_shouldUpdateUnderLockStateForForegroundScenes() const
{
    // One application launched from the lock screen's bottom corner is enough to turn this off for
    // the whole transition.
    return !_anyToApplicationIsFromLockScreenBottomCorner();
}

void HTAlertToAppsWorkspaceTransaction::_stopDeactivatingAfterNextLaunch()
{
    // The setting and its copy are cleared together. Afterwards the alert waits for animations
    // only and no longer for the launch.
    alert_->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertAfterNextLaunch);
    deactivateAfterNextLaunch_ = false;
}

std::shared_ptr<HTUIAnimationController> HTAlertToAppsWorkspaceTransaction::_setupAnimation()
{
    // createdAnimation_ is set only when a controller was really made, so a call that found none
    // may be followed by another try.
    if (!animateActivation_ || createdAnimation_)
        return nullptr;
    auto controller = goingToHearth_ ? _animationToHearth() : _animationToApplications();
    _addAuditHistory(FNFormat("Chose animation: %@", controller ? controller->className() : std::string("(none)")));
    if (controller) {
        // The order at the end is: the animation finishes, the hold drops, the alert change
        // completes, this milestone is satisfied. Without it the controller could be gone before
        // the alert is.
        controller->addMilestone(kAlertToAppsKeepAliveMilestone);
        createdAnimation_ = true;
    } else if (preventAlertDeactivationForAnimation_) {
        // With no controller there will be no _animationDidFinish to drop this hold, and the alert
        // would stay up, so it is dropped here.
        preventAlertDeactivationForAnimation_ = false;
        _deactivateAlertIfNecessary();
    }
    return controller;
}

// The cases run from the most particular to the lock screen, and the first match wins. An alert
// that brings its own animation goes ahead of everything else, even when it is also a plug-in or
// remote alert.
std::shared_ptr<HTUIAnimationController> HTAlertToAppsWorkspaceTransaction::_animationToHearth()
{
    const auto alert = _alert();
    std::shared_ptr<HTUIAnimationController> controller;
    if (dynamic_cast<HTWorkspaceAlertAnimationProviding*>(alert.get())) {
        _stopDeactivatingAfterNextLaunch();
        controller = std::make_shared<HTUIAnimationForAlertAnimationProvider>(transitionRequest(), alert, false);
    } else if (alert->isFullscreenPluginAlert() && !alert->currentlyAnimatingDeactivation()) {
        _stopDeactivatingAfterNextLaunch();
        controller = std::make_shared<HTUIAnimationFadePluginAlertToHome>(transitionRequest());
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->restoreContentAndUnscatterIconsAnimated(false);
    } else if (std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert) &&
               !isPrimarySwitcher(transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary))) {
        _stopDeactivatingAfterNextLaunch();
        if (isFromMainSwitcher()) {
            preventAlertDeactivationForAnimation_ = true;
            controller = std::make_shared<HTUIDismissSwitcherAnimationController>(transitionRequest(), FNValue(), false);
        } else {
            controller = std::make_shared<HTUIAnimationFadeRemoteAlertToHome>(transitionRequest());
        }
    } else if (alert->currentlyAnimatingDeactivation()) {
        // The alert is already animating itself away, so the transition adds no second animation
        // and only the icons come back, through the branch for a missing controller below.
        controller = nullptr;
    } else if (auto lockScreen = std::dynamic_pointer_cast<HTLockScreenViewController>(alert)) {
        // The wallpaper goes back under the home screen first, or it would cover what zooms there.
        lockScreen->_transitionWallpaperFromLock();
        // After an automatic unlock, a visible lock screen with notifications fades out with them;
        // one without notifications zooms down to the home screen. An unlock that was not
        // automatic gets the plain fade.
        if (lockScreen->wasAutoUnlocked() && lockScreen->isLockScreenVisible() && lockScreen->hasNotifications())
            controller = std::make_shared<HTUIAnimationFadeLockScreenWithNotificationsToHearth>(transitionRequest());
        else if (lockScreen->wasAutoUnlocked())
            controller = std::make_shared<HTUIAnimationZoomDownLockScreenToHome>(transitionRequest());
        else
            controller = std::make_shared<HTUIAnimationFadeAlertToHearth>(transitionRequest());
        updateStatusBarForLockTeardown_ = false;
    }
    if (!controller) {
        if (auto ui = HTUIController::sharedInstanceIfExists()) {
            // Added before the call, so a completion that runs straight away finds a milestone to
            // remove. It keeps the transaction open while the icons return without a controller.
            addMilestone(kUnscatterWithoutControllerMilestone);
            std::weak_ptr<GWTransaction> weakSelf = std::static_pointer_cast<GWTransaction>(shared_from_this());
            ui->restoreContentAndUnscatterIconsAnimatedWithCompletion(true, [weakSelf](bool) {
                if (auto self = weakSelf.lock())
                    self->removeMilestone(kUnscatterWithoutControllerMilestone);
            });
        }
        return nullptr;
    }
    // Does for the animated way home what _begin does for the unanimated one at rotation style 0.
    if (auto shell = Hearth::sharedApplicationIfExists(); shell && shell->homeScreenRotationStyle() == 0)
        shell->updateNativeOrientation();
    return controller;
}

std::shared_ptr<HTUIAnimationController> HTAlertToAppsWorkspaceTransaction::_animationToApplications()
{
    const auto alert = _alert();
    const auto applications = toApplications();
    std::shared_ptr<HTUIAnimationController> controller;
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    // One application is enough. A launch from the bulletin list counts only while the
    // notification centre is really visible; one from the control centre counts regardless.
    const bool fromCentre = std::any_of(applications.begin(), applications.end(), [&](const auto& entity) {
        return entity->boolForActivationSetting(HTActivationSettingFromCC) ||
               (entity->boolForActivationSetting(HTActivationSettingFromBulletinList) && notificationCenter &&
                notificationCenter->isVisible());
    });
    if (dynamic_cast<HTWorkspaceAlertAnimationProviding*>(alert.get())) {
        _stopDeactivatingAfterNextLaunch();
        controller = std::make_shared<HTUIAnimationForAlertAnimationProvider>(transitionRequest(), alert, false);
    } else if (_alertIsLockScreen() && fromCentre) {
        // updateStatusBarForLockTeardown_ is left set here, unlike in the ordinary lock screen
        // case further down.
        controller = std::make_shared<HTUILockscreenSlideAnimationController>(transitionRequest());
    } else if (alert->isFullscreenPluginAlert()) {
        // The plug-in alert has to stay beneath the zoom until the launch is over, so both the
        // setting and its copy are raised: it then waits for the animation and for the
        // application.
        alert_->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
        deactivateAfterNextLaunch_ = true;
        controller = std::make_shared<HTUIAnimationZoomUpAppsFromAlert>(transitionRequest());
    } else if (std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert) &&
               !isPrimarySwitcher(transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary))) {
        _stopDeactivatingAfterNextLaunch();
        auto ui = HTUIController::sharedInstanceIfExists();
        if (isFromMainSwitcher()) {
            // Two or more applications from the switcher get no controller, nor does a launch
            // while the switcher is showing. _setupAnimation then drops the animation hold.
            if (applications.size() <= 1)
                controller = std::make_shared<HTUIDismissSwitcherAnimationController>(transitionRequest(), FNValue(), false);
        } else if (!(ui && ui->isAppSwitcherShowing())) {
            controller = std::make_shared<HTUIAnimationFadeRemoteAlertToApps>(transitionRequest());
        }
    } else if (_alertIsLockScreen()) {
        // The lock screen now waits for the launch as well as for the animation, whatever its own
        // setting said.
        deactivateAfterNextLaunch_ = true;
        updateStatusBarForLockTeardown_ = false;
        // A plug-in showing over the lock screen chooses how the unlock into a single application looks.
        auto lockScreen = lockScreenViewController();
        auto plugins = lockScreen ? lockScreen->pluginController() : nullptr;
        auto plugin = plugins && plugins->isPluginVisible() && applications.size() == 1 ? plugins->displayedPlugin() : nullptr;
        // Without a visible plug-in, or with more than one application, the style is 0 and the
        // application zooms in. A plug-in shown over a single application may answer 1 for a fade;
        // any other answer gives no animation. The count of one tested above is what makes front()
        // valid here.
        const int style = plugin ? plugin->unlockAnimationStyleForDestinationApp(applications.front()->bundleIdentifier()) : 0;
        if (style == 0)
            controller = std::make_shared<HTUIAnimationLockScreenToAppZoomIn>(transitionRequest());
        else if (style == 1)
            controller = std::make_shared<HTUIAnimationFadeAlertToHostedApp>(transitionRequest());
    }
    // The alert's duration and delay go to the first application alone, and they are passed on
    // whichever animation was chosen, even none.
    if (!applications.empty()) {
        const auto& first = applications.front();
        first->setObjectForActivationSetting(alert_->objectForDeactivationSetting(HTDeactivationSettingAnimationDurationForOthersActivation),
                                             HTActivationSettingAnimationDuration);
        first->setObjectForActivationSetting(alert_->objectForDeactivationSetting(HTDeactivationSettingAlertAnimationDelayForOthersActivation),
                                             HTActivationSettingAnimationDelay);
    }
    return controller;
}

void HTAlertToAppsWorkspaceTransaction::_cleanUpAfterAnimation()
{
    _clearAnimation();
    // A picture-in-picture transaction that ends after this point must not go on to the animation
    // that has just been cleared.
    if (autoPiPTransaction_)
        autoPiPTransaction_->setCompletionBlock(nullptr);
    performToAppStateCleanup();
}

void HTAlertToAppsWorkspaceTransaction::_didInterruptWithReason(const std::string& reason)
{
    HTToAppsWorkspaceTransaction::_didInterruptWithReason(reason);
    _giveTheKeptAlertItsTouchesBack();
}

void HTAlertToAppsWorkspaceTransaction::_giveTheKeptAlertItsTouchesBack()
{
    // Cut short (a lock during the unlock) or failed (the car's home key forcing the display
    // home), the transaction leaves its alert in front: the alert window it stopped taking touches
    // takes them again, or that alert would be shown untouchable.
    auto manager = HTWorkspaceAlertManager();
    if (!manager || !manager->alertWindow())
        return;
    const auto alerts = manager->allAlerts();
    // If the alert has already left the manager, the window is no longer this transaction's
    // concern and its touches stay as they are.
    if (std::find(alerts.begin(), alerts.end(), _alert()) == alerts.end())
        return;
    // A remote alert that asked to go (a call screen whose service let it go) goes all the same:
    // kept, it would wait beneath the lock for the next unlock to land on.
    if (std::dynamic_pointer_cast<HTRemoteAlertAdapter>(_alert()) &&
        alert_->boolForDeactivationSetting(HTDeactivationSettingAlertDismissalRequested)) {
        manager->deactivate(_alert());
        // Removing the alert may have emptied the list or taken the window away, so both are asked
        // for again before the window is used.
        if (manager->allAlerts().empty() || !manager->alertWindow())
            return;
    }
    manager->alertWindow()->setUserInteractionEnabled(true);
}

void HTAlertToAppsWorkspaceTransaction::_didComplete()
{
    // Only failure is handled here; an interruption has given the touches back in
    // _didInterruptWithReason.
    if (isFailed())
        _giveTheKeptAlertItsTouchesBack();
    if (animatedAppActivation_)
        for (const auto& entity : toApplications())
            if (const auto& application = entity->application())
                application->didAnimateActivation();
    _cleanUpAfterAnimation();
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell)
        shell->updateMirroredDisplayOrientation();
    // If the icons are still moving back into place, the scroll is left out so that it does not
    // run against that animation.
    if (goingToHearth_)
        if (auto icons = HTIconController::sharedInstanceIfExists(); icons && icons->iconToReveal() && !icons->isAnimatingForUnscatter())
            icons->scrollToIconToRevealAnimated(true);
    // Losing the lock screen is not the same as being unlocked: if any lock state remains, neither
    // the notification nor the picture-in-picture steps below take place. The notification is
    // posted on the way to the home screen too, since the destination is not tested.
    const bool unlocked = !HTLockStateAggregator::sharedInstance()->hasAnyLockState();
    if (_alertIsLockScreen() && unlocked)
        FCNotifyCenter::sharedInstance()->post(kHTSFinishedUnlockingFromLockScreenToAppNotification);
    // Unlocked under another full-screen alert (a call), the floating video stayed hidden and
    // interrupted for the lock: that alert's going to the applications ends it as the lock
    // screen's own would.
    if (unlocked && HTPIPController::isPictureInPictureSupported())
        if (auto pip = HTPIPController::sharedInstanceIfExists()) {
            pip->setPictureInPictureWindowHiddenWithReason(false, HTLockScreenPictureInPictureHiddenReason);
            pip->pictureInPictureInterruptionEnded();
        }
    if (_alertIsLockScreen()) {
        // The wish to return to a call is used up by this unlock; left set, it would also affect
        // the next one.
        if (auto lockScreen = lockScreenViewController())
            lockScreen->noteNextUnlockShouldReturnToCallIfPossible(false);
        if (hidKeyboardForTransition_)
            _setKeyboardSceneBackgrounded(false);
        HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(kSuppressKeyboardForUILock);
    }
    // All scenes are searched, not just those of the target applications, so the tag is removed
    // wherever it ended up. Left behind, it would keep a scene ignoring occlusions after the
    // transition.
    SHSceneManager::sharedInstance()->enumerateScenesWithBlock([this](const std::shared_ptr<SHScene>& scene) {
        if (!scene->isValid() || !scene->settings()->ignoreOcclusionReasons().contains(ignoreOcclusionsReasonForActivatingApps_))
            return;
        auto settings = scene->settings()->copy();
        settings->removeIgnoreOcclusionReason(ignoreOcclusionsReasonForActivatingApps_);
        SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
    });
    // The alert showed the shell's bar; the application in front now draws its own.
    if (auto shown = _alert(); shown && shown->showsHearthStatusBar() && !goingToHearth_)
        HTAppStatusBarManager::sharedInstance()->didTransitionFromHearth();
    HTToAppsWorkspaceTransaction::_didComplete();
}

FNValue::Dictionary HTAlertToAppsWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTToAppsWorkspaceTransaction::_customizedDescriptionProperties();
    properties["fromAlert"] = alert_->description();
    return properties;
}
