/*
 * Makes the shared controller on first request, wires it to the settings, lock, launch statistics
 * and reachability services, and answers where the sheet lies and which pages may show while
 * locked. Construction has two steps: the object is first owned by a shared_ptr, then _init hands
 * out self() and weak pointers, and the destructor ends the observations. A list of weakly held
 * clients decides how long the bulletin window and the orientation override are kept: the first
 * one in takes both, the last one out gives them up.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "core/HTWindow.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "launchstats/LaunchStatsClient.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "managedconfig/MNRestrictionManager.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPresentationController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTWorkspaceActivation.h"

#include <algorithm>
#include <utility>

namespace {


// The slot is allocated once and never deleted, so no static destructor runs on the controller at
// process exit. It is returned by reference because callers assign to it.
std::shared_ptr<HTNotificationCenterController>& notificationCenterController()
{
    static auto* shared = new std::shared_ptr<HTNotificationCenterController>;
    return *shared;
}

// The exchange empties the slot before retire receives the old pointer, so the next
// sharedInstance() call builds a fresh controller.
const FNProcessStateReset kResetNotificationCenterController([] { FNProcessState::retire(std::exchange(notificationCenterController(), nullptr)); });

} // namespace

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstance()
{
    if (!notificationCenterController()) {
        auto controller = std::make_shared<HTNotificationCenterController>();
        // Stored before _init runs, so code called from _init that asks for the shared instance
        // gets this object instead of building a second one.
        notificationCenterController() = controller;
        // Kept out of the constructor because self() relies on shared_from_this(), which works
        // only once a shared_ptr owns the object.
        controller->_init();
        // The sheet is loaded and laid out once, before any presentation asks for it.
        std::weak_ptr<HTNotificationCenterController> weak = controller;
        // Deferred to a later turn of the main queue, so the first caller does not wait for the
        // layout. The block holds a weak pointer and does nothing if the controller has gone by
        // then.
        FNQueue::main()->async([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            PWView::performWithoutAnimation([&self] {
                const auto& sheet = self->viewController_->view();
                // A sheet without a size takes the whole screen, since a layout in empty bounds
                // would be of no use. One that already has a size keeps its frame.
                if (sheet->bounds().isEmpty())
                    sheet->setFrame(PWScreen::mainScreen()->bounds());
                sheet->layoutBelowIfNeeded();
            });
        });
    }
    return notificationCenterController();
}

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstanceIfExists()
{
    return notificationCenterController();
}

HTNotificationCenterController::HTNotificationCenterController()
    : settings_(HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings())
{
}

HTNotificationCenterController::~HTNotificationCenterController()
{
    // The forwarder was built from a plain reference to this object, so it is detached before that
    // reference ends. It is null when there were no settings to observe.
    if (settingsForwarder_) {
        settingsForwarder_->detach();
        if (settings_)
            settings_->removeKeyObserver(settingsForwarder_);
    }
    // Entries may be null, for instance the keyboard token when no keyboard observation is
    // running.
    for (const auto& observation : {biometricObservation_, lockStateObservation_, keyboardNotificationObserverToken_})
        if (observation)
            observation->cancel();
    if (launchStats_)
        launchStats_->setRecommendationHandler(nullptr);
}

void HTNotificationCenterController::_init()
{
    viewController_ = HTNotificationCenterViewController::make();
    viewController_->setDelegate(self());
    if (settings_) {
        settingsForwarder_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
        settings_->addKeyObserver(settingsForwarder_);
    }
    // The closures below capture this weak pointer. A strong one in the launch statistics handler
    // would make a cycle, as the controller owns the client that stores the handler.
    std::weak_ptr<HTNotificationCenterController> weak = self();
    const bool tandem = HTDefaults::localDefaults()->notificationCenterDefaults()->useTandemRecommendations();
    if (tandem)
        launchStats_ = std::make_shared<LaunchStatsClient>();
    HTFLog("Tandem for Notification Center %@", std::string(tandem ? "enabled" : "disabled"));
    if (launchStats_)
        launchStats_->setRecommendationHandler([weak](const std::vector<std::string>& widgetIdentifiers) {
            // The identifiers are copied into the block, because the handler's reference need not
            // last until the main queue gets to it. With a null completion, nobody is told which
            // widgets were updated.
            FNQueue::main()->async([weak, widgetIdentifiers] {
                if (auto controller = weak.lock())
                    controller->_handleWidgetLaunchRecommendationCompletion(widgetIdentifiers, nullptr);
            });
            // The answer is the full list as received, given without waiting for the queued
            // update.
            return widgetIdentifiers;
        });
    biometricObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventMonitorHasAuthenticated, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->biometricEventMonitorDidAuthenticate();
        });
    // The finger's notice comes before the interface unlocks; the sheet hears that unlock too.
    lockStateObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAggregateLockStateDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            // Visibility is tested when the notice arrives, so lock changes while the centre is
            // away are dropped here.
            if (auto controller = weak.lock(); controller && controller->isVisible())
                controller->_updateForChangeInLockedState();
        });
    HTWorkspaceRegisterExtensionPointHandler(self(), HTWidgetExtensionPointIdentifier);
    if (HTReachabilityManager::reachabilitySupported())
        HTReachabilityManager::sharedInstance()->addObserver(self());
    _createShowSystemGestureRecognizer();
    resignActiveAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(1);
    displayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(0, SHSDisplayLayoutElementNotificationCenterIdentifier,
                                                                     HTSDisplayLayoutElementClassName);
}

bool HTNotificationCenterController::holdsDeactivationAssertion() const
{
    // The state is asked of the assertion itself, so there is no separate flag to keep in step.
    // Before _init has made it, the answer is false.
    return resignActiveAssertion_ && resignActiveAssertion_->isAcquired();
}

bool HTNotificationCenterController::isDisplayLayoutElementActive() const
{
    return displayLayoutElement_ && displayLayoutElement_->isActive();
}

bool HTNotificationCenterController::blursBackground() const
{
    return viewController_->blursBackground();
}

void HTNotificationCenterController::setBlursBackground(bool blurs)
{
    viewController_->setBlursBackground(blurs);
}

int HTNotificationCenterController::layoutMode() const
{
    if (viewController_)
        return viewController_->layoutMode();
    // No sheet yet: the tall layout of the device's kind.
    auto screen = PWScreen::mainScreen();
    // Idiom 1 gives 2, pad tall; another idiom, or no screen at all, gives 0, phone tall.
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

std::shared_ptr<HTBulletinObserverViewController> HTNotificationCenterController::notificationsColumn() const
{
    return viewController_ ? viewController_->layoutViewController()->notificationsViewController() : nullptr;
}

void HTNotificationCenterController::registerPresentedViewController(const std::shared_ptr<FNObject>& viewController)
{
    // The tab alone counts as visible (idle, but presented state 1), and so does a dismissal still
    // running. Unregistering has no such test, so a screen can still leave after the centre has
    // gone.
    if (isVisible())
        _registerNotificationCenterBulletinWindowClient(viewController);
}

void HTNotificationCenterController::unregisterPresentedViewController(const std::shared_ptr<FNObject>& viewController)
{
    _unregisterNotificationCenterBulletinWindowClient(viewController.get());
}

void HTNotificationCenterController::_registerNotificationCenterBulletinWindowClient(const std::shared_ptr<FNObject>& client)
{
    // An empty optional means the window is not held, so this block runs for the first client
    // only. The list is made before the calls below, so a registration arriving from within them
    // does not repeat the set-up.
    if (!bulletinWindowClients_) {
        bulletinWindowClients_.emplace();
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, HTNotificationCenterControllerOrientationLockForShowList);
        auto windows = HTBulletinWindowController::sharedInstance();
        // The controller is the window's client on behalf of everyone in the list; the clients
        // themselves are not passed on.
        windows->addWindowClient(self());
        // The window follows the interface while the centre is away; from here its turn is held.
        // Forced: a window made just now turned before its root view was in it.
        if (auto window = windows->window()) {
            auto application = Hearth::sharedApplicationIfExists();
            // Without an application, or with an active orientation of 0, the window is turned to
            // 1.
            const int orientation = application && application->activeInterfaceOrientation() ? application->activeInterfaceOrientation() : 1;
            // Called for its effect, not its result: the root view must be there before the turn
            // below.
            window->rootViewController()->view();
            window->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false, 0, true);
        }
    }
    auto& clients = *bulletinWindowClients_;
    // A client registered twice is stored once, so a single unregistration removes it.
    if (std::none_of(clients.begin(), clients.end(), [&](const auto& each) { return each.lock() == client; }))
        clients.push_back(client);
}

void HTNotificationCenterController::_unregisterNotificationCenterBulletinWindowClient(const FNObject* client)
{
    if (bulletinWindowClients_) {
        // Expired entries go together with the named client, so a destroyed screen cannot hold the
        // window for good. With A and B registered and B destroyed, unregistering A empties the
        // list and releases the window. The raw pointer serves only for comparison.
        std::erase_if(*bulletinWindowClients_, [&](const auto& each) {
            auto object = each.lock();
            return !object || object.get() == client;
        });
        if (!bulletinWindowClients_->empty())
            return;
    }
    // Reached when the last client has left, and also when there was no list to begin with.
    HTBulletinWindowController::sharedInstance()->removeWindowClient(self());
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, HTNotificationCenterControllerOrientationLockForShowList);
    // Back to no list, not an empty one, so that the next registration runs the set-up again.
    bulletinWindowClients_.reset();
}

bool HTNotificationCenterController::isAvailableWhileLocked() const
{
    // The first-unlock condition is tested only here. The two page queries answer from
    // restrictions alone, so a caller using them directly must test it separately.
    return HTDeviceLockController::sharedController()->deviceHasBeenPasscodeUnlockedOnceSinceBoot() &&
           (isTodayViewAvailableWhileLocked() || isNotificationsViewAvailableWhileLocked());
}

bool HTNotificationCenterController::isTodayViewAvailableWhileLocked() const
{
    return _isNotificationCenterViewAvailableWhileLocked(MNFeatureLockScreenTodayViewAllowed);
}

bool HTNotificationCenterController::isNotificationsViewAvailableWhileLocked() const
{
    return _isNotificationCenterViewAvailableWhileLocked(MNFeatureLockScreenNotificationsViewAllowed);
}

bool HTNotificationCenterController::_isNotificationCenterViewAvailableWhileLocked(const std::string& key)
{
    bool lockedDown = false;
    const bool available = _isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(key, &lockedDown);
    // Both answers count: a setting that reads as allowed is still refused when restrictions lock
    // the feature down.
    return available && !lockedDown;
}

bool HTNotificationCenterController::_isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(const std::string& key,
                                                                                                 bool* isLockedDownByRestrictions)
{
    auto manager = MNRestrictionManager::sharedManager();
    // The out parameter is optional, and is written whatever the return value will be.
    if (isLockedDownByRestrictions)
        *isLockedDownByRestrictions = manager && manager->isFeatureLockedDownByRestrictions(key);
    // Only the value 2 refuses; every other value allows the page, as does having no manager.
    return !manager || manager->effectiveRestrictedBoolValueForSetting(key) != 2;
}

std::shared_ptr<HTWindow> HTNotificationCenterController::window() const
{
    // Uses viewIfLoaded so that merely asking for the window does not load the sheet.
    const auto& sheet = viewController_ ? viewController_->viewIfLoaded() : nullptr;
    if (!sheet || !isVisible())
        return nullptr;
    // The cast yields null when the sheet is in no window, or in one that is not an HTWindow.
    return std::dynamic_pointer_cast<HTWindow>(sheet->window());
}

std::shared_ptr<PWView> HTNotificationCenterController::containerView()
{
    // The running transition is asked first; if it has no container yet, the search goes on below.
    if (activeTransitionContext_)
        if (auto container = activeTransitionContext_->containerView())
            return container;
    // Once a presentation controller exists its answer is final, even when null; the bulletin
    // window's root view is used only without one.
    if (const auto& stage = viewController_->presentationController())
        return stage->containerView();
    auto root = HTBulletinWindowController::sharedInstance()->rootViewController();
    return root ? root->view() : nullptr;
}
