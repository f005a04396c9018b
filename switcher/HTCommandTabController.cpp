/*
 * Runs the Command-Tab bar from key press to application launch. A press passes the policy check,
 * clears other overlays and builds a window if there is none; the selection can move at once,
 * while a timer restarted by each such press reveals the bar. A choice becomes a workspace
 * transition request, whose completion puts the application at the front of the switcher's model
 * or, on refusal, closes the bar. _showWindow() takes and gives back the deactivation assertion,
 * orientation override, lock observer and window together. Blocks that outlive a call hold the
 * controller weakly.
 */
#include "switcher/HTCommandTabController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlAlert.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDeviceClass.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWRemoteKeyboards.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

namespace {

// _showWindow() sets and clears the orientation override under this one reason, so both calls have
// to use it.
constexpr const char* kCommandTabOrientationLockReason = "CommandTab";
// In seconds, counted from the last press: presses at 0 and 0.06 reveal the bar at 0.16. Until
// then the window is already up and the selection moves, so a choice can be made before the bar is
// seen.
constexpr double kCommandTabRevealDelay = 0.1;
constexpr double kCommandTabRevealDuration = 0.25;

} // namespace

HTCommandTabController::HTCommandTabController()
    : resignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(3))
{
}

HTCommandTabController::~HTCommandTabController()
{
    _clearTimer();
    // Covers destruction while the window is still up, when no hide has relinquished the
    // assertion.
    resignActiveAssertion_->relinquish();
}

// Showing the window and requesting a transition call shared_from_this(), so the controller has to
// be owned by a shared pointer, as the one handed out here is.
std::shared_ptr<HTCommandTabController> HTCommandTabController::sharedInstance()
{
    static FNProcessWide<HTCommandTabController> shared;
    return shared.get();
}

// Offers the commands on tablets only; elsewhere the list is empty. The localized title goes on
// the forward command alone.
std::vector<std::shared_ptr<PWKeyCommand>> HTCommandTabController::keyCommands()
{
    if (!HTDeviceIsTablet())
        return {};
    const std::string title =
        FNBundle::mainBundle()->localizedStringForKeyValueTable("COMMAND_TAB_DISCOVERABILITY", std::nullopt, "Hearth");
    return {
        std::make_shared<PWKeyCommand>("\t", PWKeyModifierCommand, "_handleCommandTab:", title),
        std::make_shared<PWKeyCommand>("\t", PWKeyModifierCommand | PWKeyModifierShift, "_handleShiftCommandTab:"),
        std::make_shared<PWKeyCommand>("\t", PWKeyModifierMask, "_handleShiftCommandTab:"),
    };
}

// True from the moment the window is built, so also during the delay before the bar is revealed.
bool HTCommandTabController::isVisible() const
{
    return window_ && !window_->isHidden();
}

// The policy comes first, so a refused press leaves the other overlays alone. A missing scene
// manager or policy counts as a refusal, without a log line because no explanation was filled in.
void HTCommandTabController::activateWithKeyCommand(const std::shared_ptr<PWKeyCommand>& command)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto policy = manager ? manager->policyAggregator() : nullptr;
    std::string explanation;
    if (!policy || !policy->allowsCapabilityExplanation(HTPolicyCapabilityCommandTab, &explanation)) {
        if (!explanation.empty())
            FNLog("%@", explanation);
        return;
    }
    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 1);
    if (auto voiceControl = HTVoiceControlAlert::pendingOrActiveAlert())
        voiceControl->cancelIfNotActivated();
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
        centre->dismissAnimated(true);
    if (auto centre = HTControlCenterController::sharedInstanceIfExists())
        centre->dismissAnimated(true);
    if (auto switcher = HTMainSwitcherViewController::sharedInstance())
        switcher->dismissSwitcherNoninteractively();
    // Tested before a window is built, so an empty bar never takes the keyboard; the overlays
    // above have been dismissed by then all the same.
    if (HTAppSwitcherModel::sharedInstance()->commandTabDisplayItems().empty())
        return;
    // A null command counts as forward; Shift among the modifiers turns the direction round.
    const bool forward = !command || !(command->modifierFlags() & PWKeyModifierShift);
    _activateWithForwardDirection(forward);
}

// Serves both the first press, which builds the window, and later ones, which find it there and
// move the selection on.
void HTCommandTabController::_activateWithForwardDirection(bool forward)
{
    bool created = false;
    if (!window_) {
        _showWindow(true);
        created = true;
    }
    // A new press reopens the choice: another application can be selected, and a refusal of the
    // earlier request no longer closes the bar.
    selectionRequested_ = false;
    // Without this the timer of an earlier press would still fire and reveal the bar too soon.
    _clearTimer();
    std::weak_ptr<HTCommandTabController> weakSelf = std::static_pointer_cast<HTCommandTabController>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kCommandTabRevealDelay, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_showCommandTabBarAfterTimer();
    });
    if (!viewController_)
        return;
    // Only the first forward press can leave the selection where it starts; a backward press moves
    // it even then.
    if (!forward)
        viewController_->previous();
    // From the home screen the most recent application is the one to go to; from an application
    // it is the one in front.
    else if (!created || HTWorkspaceHasForegroundApplicationScenes())
        viewController_->next();
}

void HTCommandTabController::_showCommandTabBarAfterTimer()
{
    timer_ = nullptr;
    // The animation block keeps its own reference, so the view controller outlives a dismissal
    // that clears the member. A press while the bar is already out leads here again, so
    // showCommandTabBar() gets repeated calls.
    auto controller = viewController_;
    if (!controller)
        return;
    PWView::animateWithDurationAnimations(kCommandTabRevealDuration, [controller] { controller->showCommandTabBar(); });
}

void HTCommandTabController::_clearTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
}

// The show branch expects no window to exist, which its caller checks. The hide branch tests its
// pointers, so dismissing twice, or before anything was shown, passes through.
void HTCommandTabController::_showWindow(bool show)
{
    if (show) {
        resignActiveAssertion_->acquire();
        std::weak_ptr<HTCommandTabController> weakSelf = std::static_pointer_cast<HTCommandTabController>(shared_from_this());
        lockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAggregateLockStateDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
                auto self = weakSelf.lock();
                // The notification tells of a change in either direction, so the state is asked: a
                // lock closes the bar, and a change that leaves no lock does not.
                if (self && HTLockStateAggregator::sharedInstance()->hasAnyLockState())
                    self->dismiss();
            });
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kCommandTabOrientationLockReason);
        window_ = std::make_shared<HTWindow>(PWScreen::mainScreen(), "Command Tab Window");
        window_->makeKeyWindow();
        viewController_ = std::make_shared<HTCommandTabViewController>();
        viewController_->setDelegate(std::static_pointer_cast<HTCommandTabController>(shared_from_this()));
        window_->setRootViewController(viewController_);
        window_->setWindowLevel(PWHearthLockScreenWindowLevel + 9);
        auto hearth = Hearth::sharedApplicationIfExists();
        // Orientation 0 and a missing application object both fall back to 1; a value such as 3 is
        // used as it is.
        const int orientation = hearth && hearth->activeInterfaceOrientation() ? hearth->activeInterfaceOrientation() : 1;
        // Set with zero duration while the window is not yet shown, so it appears already turned.
        window_->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false, 0, false);
        window_->setHidden(false);
        viewController_->becomeFirstResponder();
    } else {
        lockObservation_ = nullptr;
        resignActiveAssertion_->relinquish();
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kCommandTabOrientationLockReason);
        // Has to come before the pointer is cleared, as it undoes the becomeFirstResponder() of
        // the show branch.
        if (viewController_)
            viewController_->resignFirstResponder();
        viewController_ = nullptr;
        if (window_)
            window_->setHidden(true);
        window_ = nullptr;
        // A refusal that arrives after the bar has gone finds this false and does nothing.
        selectionRequested_ = false;
    }
    // Comes last in both directions, when window_ is already set or cleared and isVisible() gives
    // the new answer.
    HTWorkspaceUpdateFrontmostApplicationEventPort();
}

// The timer goes first, so no reveal is left pending for a bar that is being taken down.
void HTCommandTabController::dismiss()
{
    _clearTimer();
    _showWindow(false);
}

// Does nothing without a view controller, that is, before the first press or after a dismissal;
// previous() keeps the same rule.
void HTCommandTabController::next()
{
    if (viewController_)
        viewController_->next();
}

void HTCommandTabController::previous()
{
    if (viewController_)
        viewController_->previous();
}

// Takes the same path as a choice reported by the view controller, so the guard against a second
// request applies here too. The local pointer keeps the view controller alive if the bar is
// dismissed during the call.
void HTCommandTabController::launchCurrentSelectedApplication()
{
    if (auto controller = viewController_)
        viewControllerSelectedApplicationWithBundleID(*controller, controller->selectedApplicationBundleID());
}

void HTCommandTabController::viewControllerWantsDismissal(HTCommandTabViewController&)
{
    dismiss();
}

void HTCommandTabController::viewControllerSelectedApplicationWithBundleID(HTCommandTabViewController&,
                                                                          const std::string& bundleIdentifier)
{
    // One request per choice: while one is waiting, further selections are ignored until a new
    // press or a dismissal resets the flag.
    if (selectionRequested_)
        return;
    // An unknown identifier returns before the flag is set, so another application can still be
    // chosen.
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    if (!application)
        return;
    selectionRequested_ = true;
    // Numbers the request so that a late refusal can be matched to its choice. If choice 1 is
    // waiting and a new press leads to choice 2, the refusal of 1 finds 2 in the counter and
    // leaves the bar open.
    const auto selection = ++selections_;
    std::weak_ptr<HTCommandTabController> weakSelf = std::static_pointer_cast<HTCommandTabController>(shared_from_this());
    auto entity = HTWorkspaceApplication::entityForApplication(application);
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCommandTab);
    // A lock closes the bar at once, but it may still come while the choice waits in the queue: a
    // transition to an application then would take the lock screen away without an unlock.
    const auto unlocked = [](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
        if (!HTLockStateAggregator::sharedInstance()->hasAnyLockState())
            return true;
        FNLog("Can't use command-tab while locked.");
        return false;
    };
    // The builder and the validator may run after this method has returned, so they capture copies
    // and a weak reference, not the arguments themselves.
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [entity, bundleIdentifier, weakSelf, selection](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabel("ActivateAppCommandTab");
            if (auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request))
                main->setSource(HTMainWorkspaceTransitionSourceCommandTab);
            request->modifyApplicationContext(
                [&entity](HTWorkspaceApplicationTransitionContext& context) { context.setActivatingApplication(entity); });
            request->setTransitionCompletion([bundleIdentifier, weakSelf, selection](bool finished) {
                if (!finished) {
                    // The workspace refused the choice (restrictions, the device lock): the bar it
                    // came from goes all the same, unless a new press of the switcher came since.
                    if (auto self = weakSelf.lock(); self && self->selectionRequested_ && self->selections_ == selection)
                        self->dismiss();
                    return;
                }
                // Reached after a finished transition only, so a refused choice does not change
                // the order in the switcher's model.
                auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, bundleIdentifier);
                // Stays 0 if the scene manager, the layout controller, its state or the
                // application's element is missing; otherwise the role the application now has in
                // the layout is used.
                int role = 0;
                if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
                    if (auto layout = manager->layoutController())
                        if (auto state = layout->layoutState())
                            if (auto element = state->elementWithIdentifier(item->displayIdentifier()))
                                role = element->layoutRole();
                HTAppSwitcherModel::sharedInstance()->addToFrontRole(item, role);
                _PWRemoteKeyboards::sharedRemoteKeyboards()->userSelectedAppOnCompletion(bundleIdentifier, nullptr);
            });
        },
        unlocked);
}
