/*
 * Decides when the system multitasking gestures may start, and turns accepted ones into workspace
 * transitions or hands them to the switcher coordinator. A recognizer is registered with the main
 * display's gesture manager, asks the controller as its delegate whether it may begin, then
 * reports state changes to a handler. For the scrunch and the app switch, the Began state requests
 * a transition whose provider creates a transaction; the controller keeps that transaction in a
 * member, forwards later states to it and lets go of it in transactionDidComplete. The app switch
 * can also run without touches, and while it does, requests to clear the switch-app list are held
 * off.
 */
#include "core/HTUIController.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDeviceClass.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSwitchAppList.h"
#include "gestures/HTSwitcherForcePressSystemGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWAccessibility.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "workspace/HTSwitchAppSystemGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceHome.h"
#include "switcher/HTMainSwitcherGestureCoordinator.h"
#include "switcher/HTMainSwitcherViewController.h"

#include <array>

namespace {

// Each type number is used twice, to register a recognizer with the gesture manager and to ask
// that manager whether the type is allowed. Both uses must share one constant, or a gesture would
// be judged by the permission of another type.
constexpr unsigned kScrunchType = 4;
constexpr unsigned kSlideUpType = 5;
constexpr unsigned kSwitchAppType = 6;
constexpr unsigned kForcePressType = 13;
// Carried by the two transition requests that a touch gesture starts; the programmatic switch uses
// the non-interactive source instead.
constexpr int kSystemGestureSource = 12;

// Whether the main display allows a gesture of the type now; the refusal is logged.
bool typeAllowed(unsigned type, const char* category, const char* refusal)
{
    if (HTSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(type))
        return true;
    HTSystemGestureLog(category, "%s", refusal);
    return false;
}

// Began, ended, failed and cancelled are counted; possible and changed are not.
void countState(const char* gesture, PWGestureRecognizerState state)
{
    // Indexed by the numeric value of the recognizer state, so the order must follow the enum.
    // State 3 sent by the scrunch handler, for example, adds one to the key ending in
    // "Suspend.ended", while 0 and 2 hit null entries and add nothing.
    static constexpr std::array<const char*, 6> kStates = {nullptr, "began", nullptr, "ended", "failed", "cancelled"};
    const auto index = static_cast<std::size_t>(state);
    // The bounds test comes first so that a state beyond the table is ignored and not read past
    // its end.
    if (index < kStates.size() && kStates[index])
        AGClientAddValueForScalarKey(FNFormat("com.varnel.multitasking.systemgesture.%s.%s", gesture, kStates[index]), 1);
}

// The side element of the main display's layout when it overlays the primary application.
std::shared_ptr<HTLayoutElement> overlaySideElement()
{
    // Any link in this chain may be missing: no scene manager, no layout controller, or a layout
    // state of another class. Each step then passes null on, and the result is the same as having
    // no overlay.
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto controller = manager ? manager->layoutController() : nullptr;
    auto layout = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(controller ? controller->layoutState() : nullptr);
    auto side = layout ? layout->elementWithRole(HTLayoutRoleSide) : nullptr;
    // A non-null side element implies a non-null layout, which is why the presentation style can
    // be read without another test. A side element presented in any other style gives null, so it
    // does not block the app switch.
    return side && layout->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay ? side : nullptr;
}

const char* yesNo(bool flag)
{
    return flag ? "YES" : "NO";
}


// What the slide-up and the force press both ask before they bring up the switcher; the force
// press minds only a folder that animates, not icons that scroll.
bool appSwitcherGestureMayBegin(const HTUIController& controller, unsigned type, bool scrollingRefuses)
{
    if (!typeAllowed(type, HTAppSwitcherSystemGestureLogCategory, "Not allowing the app switcher gesture because no system gestures are allowed"))
        return false;
    if (controller.isAppSwitcherShowing()) {
        HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Not allowing the app switcher gesture because switcher is showing");
        return false;
    }
    // Without an icon controller there is nothing that could scroll or animate, and the test is
    // passed over.
    auto icons = HTIconController::sharedInstance();
    if (icons && ((scrollingRefuses && icons->isScrolling()) || icons->hasAnimatingFolder())) {
        HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Not allowing the app switcher gesture because the icon controller is scrolling: %@ hasAnimatingFolder:%@",
                   yesNo(icons->isScrolling()), yesNo(icons->hasAnimatingFolder()));
        return false;
    }
    if (HTWorkspaceIsBusy() || controller._ignoringEvents()) {
        HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Not allowing the app switcher gesture because the workspace is busy: %@ ignoringEvents: %@",
                   yesNo(HTWorkspaceIsBusy()), yesNo(controller._ignoringEvents()));
        return false;
    }
    return true;
}

} // namespace

// Sets up the three touch-template gestures, on tablets alone. The force-press recognizer is
// managed separately in _addRemoveSwitcherGesture, because its conditions can change while the
// program runs.
void HTUIController::_createMultitaskingGestures()
{
    if (!HTDeviceIsTablet())
        return;
    auto self = std::static_pointer_cast<HTUIController>(shared_from_this());
    std::weak_ptr<HTUIController> weakSelf = self;
    auto manager = HTSystemGestureManager::mainDisplayManager();
    // Shared wiring for the three recognizers: action, delegate, no stylus touches, then
    // registration. The manager comes last, so a recognizer is fully configured by the time it is
    // handed over.
    auto install = [&](const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer, unsigned type,
                       void (HTUIController::*action)(const std::shared_ptr<HTTouchTemplateGestureRecognizer>&)) {
        // The action outlives this call and the controller owns the recognizer, so it captures the
        // controller weakly; a strong capture would let the two keep each other alive. The
        // downcast inside holds because install accepts nothing but touch-template recognizers.
        recognizer->addTargetAction(self, [weakSelf, action](const std::shared_ptr<PWGestureRecognizer>& changed) {
            if (auto controller = weakSelf.lock())
                ((*controller).*action)(std::static_pointer_cast<HTTouchTemplateGestureRecognizer>(changed));
        });
        recognizer->setDelegate(self);
        PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, false);
        manager->addGestureRecognizerWithType(recognizer, type);
    };
    // The member is filled before install runs, since gestureRecognizerShouldBegin identifies a
    // recognizer by comparing it with these members. One it did not recognize would be let through
    // without checks.
    scrunchSystemGestureRecognizer_ = std::make_shared<HTScrunchSystemGestureRecognizer>();
    install(scrunchSystemGestureRecognizer_, kScrunchType, &HTUIController::_handleScrunchGesture);
    switcherSlideUpGestureRecognizer_ = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
    install(switcherSlideUpGestureRecognizer_, kSlideUpType, &HTUIController::_handleSwitcherSlideUpGesture);
    switchAppSystemGestureRecognizer_ = std::make_shared<HTSwitchAppSystemGestureRecognizer>();
    install(switchAppSystemGestureRecognizer_, kSwitchAppType, &HTUIController::_handleSwitchAppGesture);
}

// Routes the delegate question to the check for that gesture by pointer identity. A recognizer
// that matches none of the four members may begin.
bool HTUIController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // The null test matters because a member can be empty, as the force-press one is while that
    // gesture is not wanted. A null argument would otherwise compare equal to it and run the wrong
    // check.
    if (recognizer && recognizer == scrunchSystemGestureRecognizer_)
        return _scrunchSystemGestureShouldBegin(recognizer);
    if (recognizer && recognizer == switcherSlideUpGestureRecognizer_)
        return _appSwitcherSystemGestureShouldBegin(recognizer);
    if (recognizer && recognizer == switchAppSystemGestureRecognizer_)
        return _switchAppSystemGestureShouldBegin(recognizer);
    if (recognizer && recognizer == switcherForcePressRecognizer_)
        return _appSwitcherForcePressSystemGestureShouldBegin(recognizer);
    return true;
}

// Runs the checks in order and stops at the first refusal. It is more than a query: when an alert
// can be dismissed, the pinch is spent on dismissing it and the gesture itself is refused.
bool HTUIController::_scrunchSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    constexpr const char* kCategory = "HTScrunchSystemGestureLog";
    if (!typeAllowed(kScrunchType, kCategory, "Not allowing the scrunch because no system gestures are allowed"))
        return false;
    const unsigned alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    // The state is read as two bits. Without bit 2 the gesture is refused here; bit 1 is looked at
    // further down. So 0 and 1 stop here, 2 goes on through all remaining checks, and 3 goes on
    // until the alert is dismissed.
    if (!(alertState & 2)) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because there is an alert on screen that we can't dismiss': %d",
                   static_cast<int>(alertState));
        return false;
    }
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (workspace && workspace->eventQueue()->isLocked()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because the workspace is locked");
        return false;
    }
    // The scrunch needs an app to leave, and one that has settled: it must have finished launching
    // to the front and must not be flagged as animating. Both flags are computed first, with a
    // null guard, so that the log line can report them even when there is no app.
    auto top = HTWorkspaceFrontmostApplication();
    const bool animate = top && top->boolForStateSetting(HTStateSettingAnimate);
    const bool finishedLaunching = top && top->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost);
    if (!top || animate || !finishedLaunching) {
        HTSystemGestureLog(kCategory,
                   "Not allowing the scrunch because the top app is: %@ stateSettingAnimate: %@ "
                   "stateSettingFinishedLaunchingFrontmost: %@",
                   top ? top->description() : std::string("(null)"), yesNo(animate), yesNo(finishedLaunching));
        return false;
    }
    // Reached with state 3 alone. The alert is told to go away with animation and the gesture is
    // still refused, so the user has to pinch again to leave the app.
    if (alertState & 1) {
        HTAlertItemsController::sharedInstance()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because we are trying to dismiss the visible alert instead");
        return false;
    }
    if (isAppSwitcherShowing()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because the app switcher is showing");
        return false;
    }
    if (auto locks = HTLockStateAggregator::sharedInstance(); locks->hasAnyLockState()) {
        HTSystemGestureLog(kCategory, "Not allowing the scrunch because we have a lock state: %lu",
                   static_cast<unsigned long>(locks->lockState()));
        return false;
    }
    return true;
}

bool HTUIController::_appSwitcherSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    return appSwitcherGestureMayBegin(*this, kSlideUpType, true);
}

// Adds two conditions to the shared switcher checks: a portrait interface and no alert in the way.
bool HTUIController::_appSwitcherForcePressSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    if (!appSwitcherGestureMayBegin(*this, kForcePressType, false))
        return false;
    auto application = Hearth::sharedApplicationIfExists();
    // With no application object the orientation counts as 1, which passes the portrait test
    // below. Values 1 and 2 are the accepted ones.
    const int orientation = application ? application->activeInterfaceOrientation() : 1;
    if (orientation != 1 && orientation != 2) {
        HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Not allowing the app switcher gesture because active interface orientation isn't portrait");
        return false;
    }
    auto alert = HTWorkspaceActiveAlert();
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert);
    // An active alert refuses the gesture unless it is a remote alert whose dismissal animation
    // style is 2. An alert of any other class fails the cast, leaves remote null and is refused as
    // well.
    if (alert && !(remote && remote->dismissalAnimationStyle() == 2)) {
        HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Not allowing app switcher gesture because we have an alert up");
        return false;
    }
    return true;
}

// Serves three callers: the recognizer's delegate call, the validator of the touch-driven request,
// and the programmatic switch, which asks before its request and again in its validator. The
// recognizer argument is not read, so a null one is acceptable.
bool HTUIController::_switchAppSystemGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>&)
{
    constexpr const char* kCategory = "HTSwitchAppSystemGestureLog";
    // A running transaction skips every check below. The new touches are then accepted, and
    // _handleSwitchAppGesture passes them to that transaction instead of starting a second one.
    if (switchAppTransaction_)
        return true;
    if (!typeAllowed(kSwitchAppType, kCategory, "Not allowing the switch app gesture because no system gestures are allowed"))
        return false;
    if (auto locks = HTLockStateAggregator::sharedInstance(); locks->hasAnyLockState()) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because we have lock state: %lu",
                   static_cast<unsigned long>(locks->lockState()));
        return false;
    }
    if (HTWorkspaceIsBusy()) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because the workspace is busy");
        return false;
    }
    const unsigned alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    // Stricter than the scrunch, which tests the bits one by one. State 3 is refused here too, and
    // no alert is dismissed from this method.
    if (alertState != 2) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because there is an alert on screen that we can't dismiss': %d",
                   static_cast<int>(alertState));
        return false;
    }
    // An element laid over the primary app blocks the switch; a side element in another
    // presentation style does not.
    if (auto side = overlaySideElement()) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because we have an overlay side element: %@", side->description());
        return false;
    }
    auto top = HTWorkspaceFrontmostApplication();
    if (!top) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because have no active app");
        return false;
    }
    // The app in front has to be in the list, because the switch moves to neighbours of that app
    // and would have no starting point without it. The reference points at the controller's own
    // list, not at a copy.
    const auto& list = _switchAppList();
    if (!list->containsBundleID(top->bundleIdentifier())) {
        HTSystemGestureLog(kCategory, "Not allowing the switch app gesture because the switch app list doesn't contain the current app: %@ list: %@ ",
                   top->bundleIdentifier(), list->description());
        return false;
    }
    return true;
}

// Began opens the transaction; every other state goes to the open one. With no transaction, for
// instance after a request that was not carried out, later states are counted and then dropped.
void HTUIController::_handleScrunchGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    const auto state = recognizer->state();
    countState("Suspend", state);
    if (state != PWGestureRecognizerState::Began) {
        if (scrunchTransaction_)
            scrunchTransaction_->systemGestureStateChanged(recognizer);
        return;
    }
    HTSystemGestureLog("HTScrunchSystemGestureLog", "Gesture began");
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto top = HTWorkspaceFrontmostApplication();
    // One scrunch at a time: a Began that arrives while a transaction is still tracked starts
    // nothing, and the tracked one stays in place until it completes.
    if (!workspace || !top || scrunchTransaction_)
        return;
    std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
    // The builder holds the app found at Began, so the request still concerns that app even if
    // another one has come to the front by the time the builder runs.
    workspace->requestTransitionWithBuilder([weakSelf, top, recognizer](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setSource(kSystemGestureSource);
        request->setEventLabel(std::string("HTScrunchAppGesture"));
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            // The pinch's own zoom takes the application away; the change to the home screen after
            // it animates nothing more.
            auto leaving = HTWorkspaceApplication::entityForApplication(top);
            // Marks the app's deactivation as caused by a system gesture. The flag is set on the
            // same entity that is then passed as the previous one for the primary role.
            leaving->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAppViaSystemGesture);
            context.setPreviousEntityForLayoutRole(leaving, HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
        request->setTransactionProvider([weakSelf, recognizer](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
            auto transaction = std::make_shared<HTScrunchAppsSystemGestureWorkspaceTransaction>(request);
            transaction->setGestureRecognizer(recognizer);
            // Observing and storing belong together: the stored pointer lets later gesture states
            // reach the transaction, and the observer call clears that pointer at the end. If the
            // controller is gone, the transaction is still returned but nobody tracks it here.
            if (auto self = weakSelf.lock()) {
                transaction->addObserver(self);
                self->scrunchTransaction_ = transaction;
            }
            return transaction;
        });
    });
}

void HTUIController::_handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    HTMainSwitcherGestureCoordinator::sharedInstance()->handleSwitcherSlideUpGesture(recognizer);
}

void HTUIController::_handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    HTMainSwitcherGestureCoordinator::sharedInstance()->handleSwitcherForcePressGesture(recognizer);
}

// Brings the force-press recognizer in line with the current conditions. It can be called at any
// time and repeatedly: it acts when the wanted state and the present state differ and otherwise
// does nothing.
void HTUIController::_addRemoveSwitcherGesture()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto settings = root ? root->appSwitcherSettings() : nullptr;
    // All parts must hold: the device answers yes for force touch, switcher settings exist, the
    // setting is on, and force touch is enabled in accessibility. Missing settings count as not
    // wanted.
    const bool wanted = DQGetBoolAnswer("touch-force") && settings && settings->useKnollGesture() && PWAccessibilityIsForceTouchEnabled();
    auto manager = HTSystemGestureManager::mainDisplayManager();
    if (wanted && !switcherForcePressRecognizer_) {
        auto recognizer = std::make_shared<HTSwitcherForcePressSystemGestureRecognizer>();
        std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
        recognizer->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& changed) {
            if (auto self = weakSelf.lock())
                self->_handleSwitcherForcePressGesture(changed);
        });
        recognizer->setDelegate(std::static_pointer_cast<HTUIController>(shared_from_this()));
        recognizer->setMinimumNumberOfTouches(1);
        recognizer->setMaximumNumberOfTouches(1);
        PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, false);
        // Stored before registration, because both the begin check and
        // viewForSystemGestureRecognizer compare against this member. If the manager asked for the
        // view during the add, an empty member would give it null.
        switcherForcePressRecognizer_ = recognizer;
        manager->addGestureRecognizerWithType(recognizer, kForcePressType);
    } else if (!wanted && switcherForcePressRecognizer_) {
        // The manager needs the pointer to find the recognizer, so it is removed there before the
        // member is cleared. Clearing it also allows a later call to create a fresh one.
        manager->removeGestureRecognizer(switcherForcePressRecognizer_);
        switcherForcePressRecognizer_.reset();
    }
}

void HTUIController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == "useKnollGesture")
        _addRemoveSwitcherGesture();
}

// Names the window as the view for the force press; for any other recognizer null is returned,
// meaning no particular view is supplied from here.
std::shared_ptr<PWView> HTUIController::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer && recognizer == switcherForcePressRecognizer_)
        return window_;
    return nullptr;
}

// A tracked transaction receives every state, a new Began included. Without one, Began starts the
// request and the other states are just counted.
void HTUIController::_handleSwitchAppGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    countState("SwitchApp", recognizer->state());
    if (switchAppTransaction_) {
        switchAppTransaction_->systemGestureStateChanged(recognizer);
        return;
    }
    if (recognizer->state() == PWGestureRecognizerState::Began)
        _switchAppGestureBegan(recognizer->cumulativePercentage());
}

// The percentage goes to the log alone; the transaction gets the recognizer itself and can follow
// the movement from there.
void HTUIController::_switchAppGestureBegan(float cumulativePercentage)
{
    HTSystemGestureLog("HTSwitchAppSystemGestureLog", "Gesture began with percentage: %f", static_cast<double>(cumulativePercentage));
    auto recognizer = switchAppSystemGestureRecognizer_;
    auto top = HTWorkspaceFrontmostApplication();
    if (!top || !recognizer)
        return;
    // The gesture works on its own copy, so a reset through clearSwitchAppList does not reach the
    // list the transaction was given.
    auto list = _switchAppList()->copy();
    std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
    auto builder = [weakSelf, top, list, recognizer](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setSource(kSystemGestureSource);
        request->setEventLabel(std::string("HTSwitchAppGesture"));
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            // The request names the app that is already in front. The target is not chosen here;
            // the transaction is given the list and the recognizer for that.
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(top), HTLayoutRolePrimary);
        });
        request->setTransactionProvider([weakSelf, list, recognizer](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
            auto self = weakSelf.lock();
            // Storing a second transaction would overwrite the first, which would then get no
            // further gesture states and would no longer be matched on completion. That is why
            // this raises instead of replacing it.
            if (self && self->switchAppTransaction_)
                FNRaiseInternalInconsistency("Trying to create a transaction but I'm already tracking a switchAppTransaction");
            auto transaction = std::make_shared<HTSwitchAppSystemGestureWorkspaceTransaction>(request);
            transaction->setGestureRecognizer(recognizer);
            transaction->setSwitchAppList(list);
            if (self) {
                transaction->addObserver(self);
                self->switchAppTransaction_ = transaction;
            }
            return transaction;
        });
    };
    // The conditions are checked again when the request is validated, since the workspace, the
    // alerts or the lock state may have changed after the gesture began. A vanished controller
    // counts as a refusal.
    auto validator = [weakSelf, recognizer](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
        auto self = weakSelf.lock();
        return self && self->_switchAppSystemGestureShouldBegin(recognizer);
    };
    HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(0, builder, validator);
}

// Completion is matched by pointer, and clearing the member is what allows the next gesture of
// that kind to open a new transaction. Null is turned away first because it would compare equal to
// an empty member.
void HTUIController::transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction)
{
    if (!transaction)
        return;
    if (transaction == switchAppTransaction_) {
        HTSystemGestureLog("HTSwitchAppSystemGestureLog", "told that the transaction %p completed", static_cast<const void*>(transaction.get()));
        switchAppTransaction_.reset();
    } else if (transaction == scrunchTransaction_) {
        scrunchTransaction_.reset();
    }
}

// Creates the list on first use, so callers never get a null pointer. The result refers to the
// member itself; a caller that needs a stable list takes a copy, as _switchAppGestureBegan does.
const std::shared_ptr<HTSwitchAppList>& HTUIController::_switchAppList()
{
    if (!switchAppList_)
        switchAppList_ = std::make_shared<HTSwitchAppList>();
    return switchAppList_;
}

// Has no effect while a programmatic switch holds clear requests off. The request is not
// remembered, so the list is not reset afterwards on its account.
void HTUIController::clearSwitchAppList()
{
    if (!_isIgnoringSwitchAppListClearRequests())
        _switchAppList()->resetList();
}

// Each call must balance one earlier _beginIgnoringSwitchAppListClearRequests. The count is tested
// before the decrement, so an unmatched call raises instead of taking it below zero.
void HTUIController::_endIgnoringSwitchAppListClearRequests()
{
    if (ignoreSwitchAppListClearRequests_ == 0)
        FNRaiseInternalInconsistency(FNFormat("%s : _ignoreSwitchAppListClearRequests decremented below zero", __func__));
    --ignoreSwitchAppListClearRequests_;
}

// Left means the app before the primary one in the list, with the normal animation; its
// counterpart for the right takes the app after it and reverses the animation. With the list A, B,
// C and B in front, left goes to A and right to C. No primary app or no neighbour means nothing
// happens.
void HTUIController::programmaticSwitchAppGestureMoveToLeft()
{
    if (auto primary = HTWorkspacePrimaryApplication())
        if (auto before = _switchAppList()->applicationBundleIDBeforeBundleID(primary->bundleIdentifier()))
            _programmaticSwitchAppToAppReverseAnimation(*before, false);
}

void HTUIController::programmaticSwitchAppGestureMoveToRight()
{
    if (auto primary = HTWorkspacePrimaryApplication())
        if (auto after = _switchAppList()->applicationBundleIDAfterBundleID(primary->bundleIdentifier()))
            _programmaticSwitchAppToAppReverseAnimation(*after, true);
}

// Switches apps without touches. No transaction provider is set, so this transition is never
// stored in switchAppTransaction_ and receives no gesture states.
void HTUIController::_programmaticSwitchAppToAppReverseAnimation(const std::string& bundleIdentifier, bool reverseAnimation)
{
    auto recognizer = switchAppSystemGestureRecognizer_;
    // Asked before anything is built so that a plain refusal costs no request; the validator
    // repeats it at the time the request is decided.
    if (!_switchAppSystemGestureShouldBegin(recognizer))
        return;
    auto target = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    if (!target)
        return;
    std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
    // A request declined before its validator approved it never took a hold on the clear requests.
    auto approved = std::make_shared<bool>(false);
    auto builder = [weakSelf, target, reverseAnimation, approved](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setSource(HTMainWorkspaceTransitionSourceNonInteractiveSystemGesture);
        request->setEventLabel(FNFormat("%@ - Accessibility", "HTSwitchAppGesture"));
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto entity = HTWorkspaceApplication::entityForApplication(target);
            if (reverseAnimation)
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingReverseAnimation);
            context.setActivatingEntity(entity);
        });
        // Releases the hold when the transition ends, whatever result it reports. Setting the
        // shared flag back to false makes one approval release at most once, so a second
        // completion call could not unbalance the count.
        request->setTransitionCompletion([weakSelf, approved](bool) {
            auto self = weakSelf.lock();
            if (self && *approved)
                self->_endIgnoringSwitchAppListClearRequests();
            *approved = false;
        });
    };
    auto validator = [weakSelf, recognizer, approved](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
        auto self = weakSelf.lock();
        if (!self || !self->_switchAppSystemGestureShouldBegin(recognizer))
            return false;
        // Taking the hold and setting the flag go together, after the check has passed. From a
        // count of 0, an approved switch raises it to 1 and its completion brings it back to 0; a
        // refused one leaves it at 0.
        self->_beginIgnoringSwitchAppListClearRequests();
        *approved = true;
        return true;
    };
    HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(0, builder, validator);
}
