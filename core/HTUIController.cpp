/*
 * Owns the home screen's window and icon content, and decides what a home press, an icon launch or
 * a volume key does. The shared controller is made on first request and then initialised, which
 * builds the window, attaches the icon controller's view and subscribes to status bar, lock,
 * battery, wallpaper and settings changes. Content is put back by one restore path and taken out
 * by one teardown, with counted reasons deciding when a teardown is owed. A home press is offered
 * to the switcher first, then to a chain of claimants that may consume it, and to the icons last.
 * A volume key's destination is chosen on key down and remembered for the events that follow.
 */
#include "core/HTUIController.h"

#include "aggregation/AGClient.h"
#include "assistant/HTAssistantController.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTMiniAlertController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "toolkit/PWModalView.h"
#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTModelessSyncController.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "power/BYBatteryDeviceController.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "core/HTSetupManager.h"
#include "core/HTWindow.h"
#include "device/HTMediaController.h"
#include "device/HTSoundController.h"
#include "device/VolumeControl.h"
#include "homescreen/root/HTHomeScreenViewController.h"
#include "homescreen/root/HTHomeScreenWindow.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTIconController.h"
#include "foundation/FNQueue.h"
#include "graphicsevents/GRKeyEvent.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/folders/HTFolderBackgroundView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTApplicationStatusBarStyle.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHScene.h"
#include "iconmodel/HTIcon.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "services/HTSheetController.h"
#include "telephony/HTInCallAlertManager.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "layout/HTLayoutRole.h"

#include <algorithm>
#include <utility>

namespace {

// Without an icon controller the answer is false, so the scroll check alone does not hold back a
// home press.
bool homeIconsAreScrolling()
{
    auto icons = HTIconController::sharedInstance();
    return icons && icons->isScrolling();
}

// One foreground application that behaves like a phone is enough; with nothing in the foreground
// the answer is false.
bool foregroundApplicationBehavesLikePhone()
{
    for (const auto& application : HTWorkspaceForegroundApplications())
        if (application->behavesLikePhone())
            return true;
    return false;
}

} // namespace

namespace {

// Locations other than these two are accepted as well: activateApplicationFromIconLocation then
// launches without marking where the launch came from.
constexpr int kHTIconLocationHomeScreen = 1;
constexpr int kHTIconLocationCarDisplay = 2;
// The consumer usage page's Menu usage, sent to an application that intercepts the home button.
constexpr int kConsumerUsagePage = 12;
constexpr int kMenuUsage = 64;

// Hands out the slot by reference, so sharedInstance can fill it and resetForTesting can empty it.
// As a function-local static it is built on first use, whatever the order in which other statics
// are initialised.
std::shared_ptr<HTUIController>& sharedUIController()
{
    static std::shared_ptr<HTUIController> controller;
    return controller;
}

} // namespace

// The battery capability is asked of the device once, here, and the answer kept.
HTUIController::HTUIController() : supportsDetailedBatteryCapacity_(DQGetBoolAnswer("gas-gauge-battery")) {}

HTUIController::~HTUIController() = default;

std::shared_ptr<HTUIController> HTUIController::sharedInstance()
{
    auto& controller = sharedUIController();
    if (!controller) {
        // Kept before init runs, so that what init reaches already sees the controller.
        controller = std::make_shared<HTUIController>();
        // Initialising is a separate step from construction because _init calls shared_from_this,
        // which needs a shared_ptr to own the object already.
        controller->_init();
    }
    return controller;
}

// May return null, and does not build the window as a side effect, unlike sharedInstance.
std::shared_ptr<HTUIController> HTUIController::sharedInstanceIfExists()
{
    return sharedUIController();
}

// Does nothing when no controller was made. Otherwise the window is hidden and the children
// detached while the controller still holds both, and the controller is given up last.
void HTUIController::resetForTesting()
{
    if (auto& controller = sharedUIController()) {
        if (controller->window_)
            controller->window_->setHidden(true);
        // The window may outlive the reset; its controller lets the process-wide icon controller go.
        if (const auto& root = controller->homeScreenViewController_)
            for (const auto& child : std::vector(root->childViewControllers()))
                child->removeFromParentViewController();
        // The exchange empties the slot before retire is entered, so a lookup made from there
        // finds no controller instead of the outgoing one.
        FNProcessState::retire(std::exchange(controller, nullptr));
    }
}

namespace {
const FNProcessStateReset kResetUIController([] { HTUIController::resetForTesting(); });
} // namespace

// Runs once per controller, from sharedInstance. The order matters: the window supplies the root
// view controller, that supplies contentView_, and the icons' view goes into contentView_. The
// observers come after, so their handlers find these members set.
void HTUIController::_init()
{
    HTSetApplicationStatusBarStyle(HTDefaultStatusBarStyle());

    auto window = HTWindow::make<HTHomeScreenWindow>(PWScreen::mainScreen(), "Hearth");
    window_ = window;
    // Together with the window level below, this lets the wallpaper show behind the icons: this
    // window sits at normal - 2, and _switchToHomeScreenWallpaperAnimated puts the wallpaper at
    // normal - 3, one step beneath it.
    window_->setOpaque(false);
    window_->setWindowLevel(PWWindowLevelNormal - 2);
    window_->setAutorotatesForceUpdateInterfaceOrientation(true, false);
    window_->makeKeyAndVisible();
    homeScreenViewController_ = window->homeScreenViewController();
    contentView_ = homeScreenViewController_->view();
    contentView_->setFrame(window_->bounds());

    // Made before the icons, which wait for the installed applications to be read, since none of
    // this needs them: the folder images (the first folder to open should not wait for its
    // title's), and the home wallpaper's legibility the icons' labels are drawn for.
    HTFolderTitleTextField::warmupIfNecessary();
    HTFolderBackgroundView::warmupIfNecessary();
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->legibilitySettingsForVariant(1);
    // iconsView_ keeps its own reference to the view, so the view outlives being removed from
    // contentView_ and can be inserted again by a later restore.
    if (auto icons = HTIconController::sharedInstance()) {
        iconsView_ = icons->contentView();
        homeScreenViewController_->addChildViewController(icons);
        contentView_->insertSubviewAtIndex(iconsView_, 0);
    }

    // The handlers hold the controller weakly. The notification centre keeps them for as long as
    // they are registered, and a strong reference there would keep the controller alive with them.
    std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    // This helper captures by reference and is used only within _init. The block it registers
    // copies weakSelf and the handler by value, since that block runs long after these locals are
    // gone.
    auto observe = [&](const char* name, std::function<void(HTUIController&, const FNValue&)> handler) {
        observations_.push_back(center->addObserverForName(
            name, nullptr, nullptr, [weakSelf, handler](const std::shared_ptr<FNNotification>& notification) {
                // The lock keeps the controller alive for the length of the handler; a
                // notification that arrives after it is gone is dropped.
                if (auto self = weakSelf.lock())
                    handler(*self, notification->userInfo());
            }));
    };
    observe(PWApplicationStatusBarHeightChangedNotification,
            [](HTUIController& self, const FNValue& info) { self.noteStatusBarHeightChanged(info); });
    observe(HTAwayViewActivatedNotification, [](HTUIController& self, const FNValue&) { self._awayControllerActivated(); });
    observe(HTDeviceLockStateChangedNotification,
            [](HTUIController& self, const FNValue& info) { self._deviceLockStateChanged(info); });
    observe(BYBatteryDeviceControllerConnectedDevicesDidChangeNotification,
            [](HTUIController& self, const FNValue&) { self.externalChargingAccessoriesChanged(); });

    HTModelessSyncController::sharedInstance()->beginMonitoring();
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->addObserverForVariant(std::static_pointer_cast<HTUIController>(shared_from_this()), 1);
    _createMultitaskingGestures();
    // The switcher gesture is worked out again whenever this accessibility setting changes; the
    // direct call further down settles its starting state.
    observe(PWAccessibilityForceTouchStatusDidChangeNotification, [](HTUIController& self, const FNValue&) { self._addRemoveSwitcherGesture(); });
    if (auto root = HTPrototypeController::sharedInstance()->rootSettings())
        root->appSwitcherSettings()->addKeyObserver(std::static_pointer_cast<HTUIController>(shared_from_this()));
    _addRemoveSwitcherGesture();
    _updateLegibility();
}

// Pushes the home variant's settings to the icons and then refreshes the status bar. With no
// wallpaper controller the icons are handed null settings. Both lookups use the IfExists form, so
// a legibility update does not create either controller.
void HTUIController::_updateLegibility()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    auto settings = wallpaper ? wallpaper->legibilitySettingsForVariant(1) : nullptr;
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->setLegibilitySettings(settings);
    updateStatusBarLegibility();
}

// Variant 1 is the home screen's wallpaper, and changes to another variant are ignored. The
// settings passed in are not used: _updateLegibility reads the current ones from the wallpaper
// controller.
void HTUIController::wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&, int variant)
{
    if (variant == 1)
        _updateLegibility();
}

// A new home wallpaper: its legibility, and the open folder's plate made again for it so the first
// folder opened on it does not wait.
void HTUIController::wallpaperDidChangeForVariant(int variant)
{
    if (variant != 1)
        return;
    _updateLegibility();
    HTFolderBackgroundView::warmupIfNecessary();
}

// Hides through alpha, so the subviews stay where they are. That differs from
// tearDownIconListAndBar, which removes them; _isIconListAndBarTornDown still answers false for
// content hidden this way.
void HTUIController::_setHidden(bool hidden)
{
    contentView_->setAlpha(hidden ? 0 : 1);
}

// Content

void HTUIController::restoreContentUpdatingStatusBar(bool updateStatusBar)
{
    // Home content must not appear over a locked device. While the interface is locked, the
    // passcode is locked or blocked, or an emergency call is being made from the lock screen, a
    // restore turns into a forced lock and leaves the icons untouched.
    if (HTLockScreenManager::sharedInstance()->isUILocked() ||
        HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked() ||
        HTLockScreenManager::sharedInstance()->lockScreenViewController()->isMakingEmergencyCall()) {
        FNValue options = FNValue::dictionary();
        options.set(HTUILockOptionsUseScreenOffModeKey, false);
        options.set(HTUILockOptionsLockAutomaticallyKey, true);
        options.set(HTUILockOptionsForceLockKey, true);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(7, options);
        return;
    }
    if (HTWorkspaceIsShuttingDown())
        return;

    contentView_->setAlpha(1);
    _setHidden(false);
    // Any completed restore cancels a teardown still owed to endRequiringContentForReason: whoever
    // asked for this restore wants the content to stay after the last reason ends.
    wasTornDownWhenBeganRequiring_ = false;
    // The view may have been removed by a teardown, or may have missed a change of bounds while it
    // was out, so it is inserted, resized and laid out again. Index 0 places it behind the other
    // subviews.
    if (iconsView_) {
        contentView_->insertSubviewAtIndex(iconsView_, 0);
        iconsView_->setFrame(contentView_->bounds());
        iconsView_->layoutIfNeeded();
    }
    _closeOpenFolderIfNecessary();
    window_->makeKeyWindow();
    // A duration of 0 applies the row count at once, so the restored icons do not appear and then
    // visibly rearrange.
    if (auto icons = HTIconController::sharedInstance())
        icons->updateNumberOfRowsWithDuration(0);
    if (updateStatusBar) {
        HTSetApplicationStatusBarStyle(HTDefaultStatusBarStyle());
        updateStatusBarLegibility();
    }
    _switchToHomeScreenWallpaperAnimated(true);
}

// The completion is called in either case: by the icon controller when there is one, otherwise at
// once with true, so a caller waiting on it is not left hanging.
void HTUIController::restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                                     std::function<void(bool)> completion)
{
    restoreContent();
    if (auto icons = HTIconController::sharedInstance())
        icons->unscatterAnimatedAfterDelayWithCompletion(animated, delay, std::move(completion));
    else if (completion)
        completion(true);
}

void HTUIController::tearDownIconListAndBar()
{
    // Iterates over a copy, because removing a subview changes the view's own list during the
    // loop.
    for (const auto& subview : std::vector<std::shared_ptr<PWView>>(contentView_->subviews()))
        subview->removeFromSuperview();
}

// Judged purely by contentView_ having no subviews, so one subview of whatever kind makes this
// false.
bool HTUIController::_isIconListAndBarTornDown() const
{
    return contentView_->subviews().empty();
}

// Reasons are counted, so each begin needs an end with the same string. After two begins for "a"
// and one for "b" the counts are a = 2 and b = 1; the first begin alone restored the content, and
// three ends are needed before the map is empty.
void HTUIController::beginRequiringContentForReason(const std::string& reason)
{
    FN_PARAMETER_ASSERT(!reason.empty());
    const bool wasEmpty = contentRequiringReasons_.empty();
    contentRequiringReasons_[reason] += 1;
    if (wasEmpty) {
        // Asked before the restore, which puts the icons' view back and would make the answer
        // false. It is stored afterwards, because a completed restore clears the same flag.
        const bool tornDown = _isIconListAndBarTornDown();
        restoreContent();
        wasTornDownWhenBeganRequiring_ = tornDown;
    }
}

// An end for a reason that is not held is ignored. A count that reaches zero must be erased, since
// the emptiness of the map, not the counts in it, tells both methods that nobody requires the
// content.
void HTUIController::endRequiringContentForReason(const std::string& reason)
{
    FN_PARAMETER_ASSERT(!reason.empty());
    auto found = contentRequiringReasons_.find(reason);
    if (found == contentRequiringReasons_.end())
        return;
    if (--found->second == 0)
        contentRequiringReasons_.erase(found);
    // Content is removed only if it was torn down before the first reason began. If it was already
    // up then, or was restored for another purpose since, it stays.
    if (contentRequiringReasons_.empty() && wasTornDownWhenBeganRequiring_)
        tearDownIconListAndBar();
}

void HTUIController::stopRestoringIconList()
{
    if (auto icons = HTIconController::sharedInstance())
        icons->removeAllIconAnimations();
}

void HTUIController::_closeOpenFolderIfNecessary()
{
    if (auto icons = HTIconController::sharedInstance())
        icons->closeOpenFolderIfRevealingIcon();
}

// Returns early when the home variant is already showing, so repeated restores do not run the
// transition again. Without animation both factories stay null.
void HTUIController::_switchToHomeScreenWallpaperAnimated(bool animated)
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper || wallpaper->variant() == 1)
        return;
    std::shared_ptr<GWUIAnimationFactory> out;
    std::shared_ptr<GWUIAnimationFactory> in;
    if (animated) {
        auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
        out = GWUIAnimationFactory::factoryWithSettings(settings->unlockToPhoneWallpaperOutSettings()->GWAnimationSettings());
        in = GWUIAnimationFactory::factoryWithSettings(settings->unlockToPhoneWallpaperInSettings()->GWAnimationSettings());
    }
    wallpaper->setWindowLevel(PWWindowLevelNormal - 3);
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(1, out, in, nullptr);
}

// Launching

void HTUIController::launchIconFromLocationContext(const std::shared_ptr<HTIcon>& icon, int location,
                                                   const FNValue& context)
{
    if (icon)
        icon->launchFromLocationContext(location, context);
}

// The activation settings have to be on the application before activateApplication is called, as
// that call starts the launch. Location 1 marks it as coming from the home screen, 2 as coming
// from Auriga, and another value leaves both marks unset.
void HTUIController::activateApplicationFromIconLocation(const std::shared_ptr<HTApplication>& application,
                                                         const std::shared_ptr<HTIcon>& icon, int location)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    // A launch stops the restoring in activateApplication; walking every icon twice finds nothing more.
    if (!HTWorkspaceCanUserLaunchIcon(location == kHTIconLocationCarDisplay)) {
        stopRestoringIconList();
        // A refused launch clears the application's settings, so values meant for this attempt do
        // not carry over into a later one.
        application->clearActivationSettings();
        application->clearProcessSettings();
        return;
    }
    if (location == kHTIconLocationCarDisplay)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    else if (location == kHTIconLocationHomeScreen)
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromHomeScreen);
    // The leaf identifier is optional, and an icon without one launches with no icon recorded.
    if (icon)
        if (auto leafIdentifier = icon->leafIdentifier())
            application->setObjectForActivationSetting(*leafIdentifier, HTActivationSettingFromIconWithLeafIdentifier);
    activateApplication(application);
}

void HTUIController::activateApplication(const std::shared_ptr<HTApplication>& application)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    stopRestoringIconList();
    // Takes off a suspended mark left on the application, so that this activation does not inherit
    // it.
    application->setFlagForActivationSetting(GWSettingFlagNotSet, HTActivationSettingSuspended);
    HTWorkspaceActivateApplication(application);
}

// Without a completion nothing is asked and the result is false. Otherwise the completion receives
// false when the plugin handled the unlock and true when it did not, and the return value is the
// assistant call's own.
bool HTUIController::promptUnlockForAppActivationWithCompletion(const std::string& bundleIdentifier,
                                                                std::function<void(bool)> completion)
{
    if (!completion)
        return false;
    return HTAssistantPluginHandledPasscodeUnlockWithCompletion(
        [bundleIdentifier, completion](bool pluginHandled) {
            if (pluginHandled) {
                completion(false);
                return;
            }
            if (auto registry = HTApplicationController::sharedInstanceIfExists())
                (void)registry->applicationWithBundleIdentifier(bundleIdentifier);
            completion(true);
        });
}

// Home and switcher

bool HTUIController::isAppSwitcherShowing() const
{
    return HTMainSwitcherViewController::sharedInstance()->isVisible();
}

// The gesture is refused while the switcher is showing, while an icon is grabbed, or under any
// lock state. A missing icon controller counts as no grabbed icon.
bool HTUIController::_allowSwitcherGesture() const
{
    if (isAppSwitcherShowing())
        return false;
    auto icons = HTIconController::sharedInstance();
    return !(icons && icons->grabbedIcon()) && !HTLockStateAggregator::sharedInstance()->hasAnyLockState();
}

bool HTUIController::clickedMenuButton()
{
    // Set for the whole of the press and cleared on both ways out; an added early return has to
    // clear it too, or the controller goes on reporting a press in progress.
    handlingHomePress_ = true;
    bool switcherActivationQueued = false;
    // A switcher activation still waiting in the queue counts as a showing switcher. A press that
    // lands between the request and its execution therefore goes to the switcher and not to the
    // application beneath it.
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        for (const auto& event : workspace->eventQueue()->pendingEvents())
            switcherActivationQueued |= event->name() == "ActivateSwitcherNoninteractive";
    if ((isAppSwitcherShowing() || switcherActivationQueued) && !HTWorkspaceActiveAlertIgnoringSwitcherAlerts()) {
        auto switcher = HTMainSwitcherViewController::sharedInstance();
        auto alerts = HTAlertItemsController::sharedInstance();
        // An alert item over the switcher is offered the press first, as over an application;
        // one the press may not dismiss stays, and the press leaves the switcher from under it.
        if (!alerts->hasVisibleAlert() && !alerts->hasVisibleSuperModalAlert())
            switcher->dismissSwitcherNoninteractively();
        else if (alerts->canDeactivateAlertForMenuClickOrSystemGesture())
            alerts->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        else
            switcher->dismissSwitcherNoninteractivelyUnderAlertItem();
        handlingHomePress_ = false;
        return true;
    }
    bool handled = false;
    // The order of the tests matters. The first call does the work of claiming the press,
    // dismissing sheets and going home, and only when it returns false do the icons get the tap,
    // provided icons may be launched and are not scrolling.
    if (!_handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(true, nullptr) && HTWorkspaceCanUserLaunchIcon(false) &&
        !homeIconsAreScrolling()) {
        if (auto icons = HTIconController::sharedInstance())
            icons->handleHomeButtonTap();
        handled = true;
    }
    handlingHomePress_ = false;
    return handled;
}

// Scenes without a client process are skipped. An application with two foreground scenes is listed
// twice, which does no harm to the membership test made on the result.
std::vector<std::string> HTUIController::_foregroundBundleIdentifiers() const
{
    std::vector<std::string> identifiers;
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        for (const auto& scene : manager->foregroundApplicationScenes())
            if (scene->clientProcess())
                identifiers.push_back(scene->clientProcess()->bundleIdentifier());
    return identifiers;
}

namespace {

// A transaction on its way to an application that a home press may still cut short.
bool launchToCutShortByHome()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto launch = workspace ? std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction()) : nullptr;
    // The cast gives null for other kinds of transaction as well as for none, so only a launch
    // towards applications that can still be interrupted gets past here.
    if (!launch || !launch->isInterruptible())
        return false;
    // Its layout knows the applications only once the process has started: the request knows them at once.
    auto request = launch->transitionRequest();
    auto context = request ? request->applicationContext() : nullptr;
    auto primary = context ? context->entityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return primary && primary->isApplicationEntity();
}

} // namespace

// Offers the press to each claimant in turn and stops at the first that takes it. True means the
// press is used up; false leaves it to the caller. The out parameter may be null, and becomes true
// only on the path that activates the home screen.
bool HTUIController::_handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(bool suspendDisplays,
                                                                               bool* displayWasSuspended)
{
    if (displayWasSuspended)
        *displayWasSuspended = false;
    const auto foreground = _foregroundBundleIdentifiers();
    auto inForeground = [&](const std::string& identifier) {
        return std::find(foreground.begin(), foreground.end(), identifier) != foreground.end();
    };

    auto hearth = Hearth::sharedApplicationIfExists();
    // A one-time intercept takes the next press wherever it happens. A permanent one takes it only
    // while its application is in the foreground, so elsewhere the home button keeps its usual
    // meaning.
    if (const auto intercept = hearth ? hearth->menuButtonInterceptApp() : std::nullopt;
        intercept && (!hearth->menuButtonInterceptAppEnabledForever() || inForeground(intercept->bundleIdentifier))) {
        FNLog("intercepting menu button event and forwarding to %@", intercept->bundleIdentifier);
        // Sends key down (1) and then key up (0), so the application receives a complete press
        // from this single event.
        for (int down : {1, 0})
            GRSendKeyEventToApplication({kConsumerUsagePage, kMenuUsage, down, FNClock::current().uptime(),
                                         intercept->bundleIdentifier, intercept->pid});
        // A one-time intercept is used up by this press and removed, so the next press follows the
        // ordinary path.
        if (!hearth->menuButtonInterceptAppEnabledForever())
            hearth->setMenuButtonInterceptAppForever(std::nullopt, false);
        return true;
    }

    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto setupApplication = registry ? registry->setupApplication() : nullptr;
    // With the setup application in front, the press is swallowed and there is no way home from
    // it.
    if (setupApplication && inForeground(setupApplication->bundleIdentifier()))
        return true;
    // In setup mode but with something else in front, the press brings setup forward, unless an
    // alert is active or the passcode is locked.
    if (setupApplication && HTSetupManager::sharedInstance()->isInSetupMode() && !HTWorkspaceActiveAlert() &&
        !HTDeviceLockController::sharedController()->isPasscodeLocked()) {
        activateApplication(setupApplication);
        return true;
    }
    if (HTLockScreenManager::sharedInstance()->isInLostMode() && foregroundApplicationBehavesLikePhone())
        return true;
    if (HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress())
        return true;
    // An active workspace alert takes the press even when suspendDisplays is false; in that case
    // it is simply not told about it.
    if (auto alert = HTWorkspaceActiveAlert()) {
        if (suspendDisplays)
            alert->handleMenuButtonTap();
        return true;
    }

    // This call also dismisses sheets, so it stands after the claimants above: a press they take
    // leaves the sheets up. Bit 1 means something was showing, bit 2 that the alert queue allows
    // dismissal. State 1 ends here, state 2 with the home screen showing goes on to the icons, and
    // state 3 there dismisses the alert.
    const unsigned alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if (!(alertState & 2))
        return true;
    // Going home starts only when something covers the home screen or a launch is on its way to.
    // A launch is cut short, not waited for, and what it leaves (a process still starting) goes
    // home too, even with nothing in front yet.
    const bool launching = launchToCutShortByHome();
    if (HTMainWorkspace::_instanceIfExists() && (!HTWorkspaceIsShowingHomeScreen() || launching)) {
        HTWorkspaceActivateHearthWithOptions(false, launching, launching, nullptr);
        if (displayWasSuspended)
            *displayWasSuspended = true;
        return true;
    }
    // Nothing was showing and there is nowhere to go, so the press is left for the icons, except
    // during a window rotation, when it is swallowed.
    if (!(alertState & 1))
        return window_ && window_->isRotating();
    HTAlertItemsController::sharedInstance()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    return true;
}

// The state describes the screen as it was found: both bits are read before anything is dismissed,
// so a sheet that this call removes still sets bit 1. Sheets are dismissed whether or not bit 2 is
// set.
unsigned HTUIController::_dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture()
{
    unsigned state = 0;
    auto alerts = HTAlertItemsController::sharedInstance();
    // Sheets are the shell's alert views that no alert item owns; the queue ends its own items.
    std::vector<std::shared_ptr<PWModalView>> sheets;
    for (const auto& view : PWModalView::allAlerts())
        if (!alerts->ownsSheet(view.get()))
            sheets.push_back(view);
    const bool remoteSheetsShowing = HTSheetController::sharedInstance()->isShowingSheets();
    if (alerts->hasVisibleAlert() || !sheets.empty() || remoteSheetsShowing || HTMiniAlertController::sharedInstance()->miniAlertVisible())
        state |= 1;
    if (alerts->canDeactivateAlertForMenuClickOrSystemGesture())
        state |= 2;
    for (const auto& sheet : sheets)
        sheet->dismissAnimated(true);
    // Applications' remote sheets go too, so no process keeps one over the screen past a press.
    if (remoteSheetsShowing)
        HTSheetController::sharedInstance()->dismissAllSheets();
    return state;
}

bool HTUIController::handleMenuDoubleTap()
{
    // The key is picked before the toggle, so the count records the switcher's state at the time
    // of the double press.
    AGClientAddValueForScalarKey(isAppSwitcherShowing() ? "com.varnel.multitasking.switcher.doublemenutogglewhileshowing"
                                                        : "com.varnel.multitasking.switcher.doublemenutogglewhilehidden",
                                 1);
    HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
    return true;
}

// Events

void HTUIController::_ignoreEvents()
{
    // The flag keeps begin and end paired on the application. Two calls here followed by one
    // resume produce one begin and one end, and a resume without a preceding ignore does nothing.
    if (ignoringEvents_)
        return;
    if (auto application = HTGlobalApplication())
        application->beginIgnoringInteractionEvents();
    ignoringEvents_ = true;
}

void HTUIController::_resumeEventsIfNecessary()
{
    if (!ignoringEvents_)
        return;
    if (auto application = HTGlobalApplication())
        application->endIgnoringInteractionEvents();
    ignoringEvents_ = false;
}

// Volume

void HTUIController::handleVolumeEvent(const GRKeyEvent& event)
{
    // Key down picks the handler; key up skips the choice and goes to the one remembered. A press
    // thus begins and ends in the same place even if the active alert changes while the key is
    // held.
    auto alert = HTWorkspaceActiveAlert();
    if (event.keyboardDown != 0) {
        if (HTSoundController::sharedInstance()->handleVolumeButtonDownEvent())
            return;
        if (alert && alert->handlesVolumeEvents()) {
            // The alert is held along with the choice, because the Alert case below calls it
            // without looking at which alert is active by then.
            volumeHandler_ = VolumeHandler::Alert;
            volumeHandlerAlert_ = alert;
            // The volume display can be left over from a press that did not go to an alert, so it
            // is hidden once when an alert takes over.
            if (lastVolumeDownToControl_) {
                VolumeControl::sharedVolumeControl()->hideVolumeHUDIfVisible();
                lastVolumeDownToControl_ = false;
            }
        } else {
            const auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
            // The media controls get the keys only if the lock screen is itself the active alert,
            // the interface is locked and the controls are showing. With another alert on top that
            // does not handle volume, the keys go to the volume control.
            const bool lockScreenUp = alert && alert == std::shared_ptr<HTAlert>(lockScreen) && HTLockScreenManager::sharedInstance()->isUILocked();
            volumeHandler_ = lockScreenUp && lockScreen->isShowingMediaControls() ? VolumeHandler::Media : VolumeHandler::VolumeControl;
            volumeHandlerAlert_ = nullptr;
            lastVolumeDownToControl_ = true;
        }
    }
    switch (volumeHandler_) {
    case VolumeHandler::None:
        break;
    case VolumeHandler::Alert:
        volumeHandlerAlert_->handleVolumeEvent(event);
        break;
    case VolumeHandler::Media:
        HTMediaController::sharedInstance()->handleVolumeEvent(event);
        break;
    case VolumeHandler::VolumeControl:
        VolumeControl::sharedVolumeControl()->handleVolumeEvent(event);
        break;
    }
}

// Only the volume control is told of a cancel; a press that went to an alert or to the media
// controller is left as it is.
void HTUIController::cancelVolumeEvent()
{
    if (volumeHandler_ == VolumeHandler::VolumeControl)
        VolumeControl::sharedVolumeControl()->cancelVolumeEvent();
}

// Rotation and layout

void HTUIController::forceIconInterfaceOrientationDuration(int orientation, double duration)
{
    // The view controller is set in _init, so a call before that is ignored, as in the two methods
    // below.
    if (homeScreenViewController_)
        homeScreenViewController_->forceIconInterfaceOrientationDuration(orientation, duration);
}

void HTUIController::setAllowIconRotationForReason(bool allow, const std::string& reason)
{
    if (homeScreenViewController_)
        homeScreenViewController_->setAllowIconRotationForReason(allow, reason);
}

void HTUIController::disableAnimationForNextIconRotation()
{
    if (homeScreenViewController_)
        homeScreenViewController_->disableAnimationForNextIconRotation();
}

// The duration is read now and captured by value, while whether the home screen is showing is
// asked when the event runs. A duration of 0.3 is used as it stands on the home screen and becomes
// 0 when the icons are not showing, where nobody would see the animation.
void HTUIController::noteStatusBarHeightChanged(const FNValue& userInfo)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!workspace)
        return;
    const double duration = userInfo[PWApplicationStatusBarHeightChangedDurationKey].doubleValue();
    workspace->eventQueue()->executeOrPrependEvent(
        SHWorkspaceEvent::eventWithNameHandler("updateLayoutForStatusBarHeightChange", [duration] {
            if (auto icons = HTIconController::sharedInstance())
                icons->updateNumberOfRowsWithDuration(HTWorkspaceIsShowingHomeScreen() ? duration : 0);
        }));
}

bool HTUIController::isFakeStatusBarStyleEffectivelyDoubleHeight(long style) const
{
    // Orientation 1 stands in when there is no running application to ask, leaving the style and
    // the device to decide. Orientations 3 and 4 give false for every style.
    int orientation = 1;
    if (auto application = HTSafeCast<Hearth>(HTGlobalApplication()))
        orientation = application->activeInterfaceOrientation();
    return PWStatusBarStyleIsDoubleHeight(style) && HTDeviceIsPhone() && orientation != 3 && orientation != 4;
}

void HTUIController::_deviceLockStateChanged(const FNValue& userInfo)
{
    // Acts on locking only. An unlock notification does not bring the content back here;
    // restoreContentUpdatingStatusBar raises the alpha again.
    if (userInfo[kHTNotificationKeyDeviceLockState].boolValue())
        _setHidden(true);
}

void HTUIController::_awayControllerActivated()
{
    // The icons' view leaves the hierarchy but stays in iconsView_, ready for the next restore.
    tearDownIconListAndBar();
}

namespace {

// Returns the first connected device marked internal, or null when there is none, in which case
// both queries below answer false.
std::shared_ptr<BYBatteryDevice> internalBattery()
{
    for (const auto& device : BYBatteryDeviceController::sharedInstance()->connectedDevices())
        if (device->isInternal())
            return device;
    return nullptr;
}

} // namespace

bool HTUIController::isOnAC()
{
    const auto battery = internalBattery();
    return battery && battery->powerSourceState() == 2;
}

// Narrower than isOnAC: the same power source state is required first, so whenever this is true
// isOnAC is true as well.
bool HTUIController::isConnectedToChargeIncapablePowerSource()
{
    const auto battery = internalBattery();
    return battery && battery->powerSourceState() == 2 && battery->isConnectedToChargeIncapablePowerSource();
}
