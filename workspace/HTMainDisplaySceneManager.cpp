/*
 * Looks after the scenes on the main display: it acts on changes in their client settings,
 * remembers the application shown at the side and keeps the picture-in-picture window clear of
 * what covers the top and bottom of the screen. The constructor restores the side state and then
 * subscribes to notifications, whose handlers drive much of the later work. Insets are stored per
 * source, and a report that is accepted leads to the margin being worked out afresh from that
 * table and the current layout. The table exists only where picture in picture is supported;
 * without it the inset functions do nothing.
 */
#include "workspace/HTMainDisplaySceneManager.h"

#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "device/HTPowerNotifications.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPController.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBarTapAction.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "layout/HTSideAppState.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHUIApplicationSceneClientSettings.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>
#include <cmath>

namespace {

// Launch-image expirations further ahead than this (100 years of 365 days) are not kept.
constexpr double kMaximumDefaultPNGExpirationInterval = 3153600000.0;

// A scene drawn by an application other than the shell.
bool isOtherApplicationScene(const std::shared_ptr<SHScene>& scene)
{
    // A scene without a client process fails this test, so a caller that gets true can use
    // clientProcess() without checking it again.
    const auto& client = scene->clientProcess();
    return client && client->isApplicationProcess() && client->bundleIdentifier() != kSHSystemApplicationBundleIdentifier;
}

} // namespace

HTMainDisplaySceneManager::HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults)
    : HTMainDisplaySceneManager(SHDisplayManager::mainDisplay(), std::move(defaults))
{
}

// Null defaults are replaced by the local workspace defaults. The side state has to be set before
// the quit notification is observed, because the handler uses sideAppState_ without a null check.
HTMainDisplaySceneManager::HTMainDisplaySceneManager(std::shared_ptr<SHSDisplay> display,
                                                     std::shared_ptr<HTWorkspaceDefaults> defaults)
    : HTSceneManager(std::move(display)),
      defaults_(defaults ? std::move(defaults) : HTDefaults::localDefaults()->workspaceDefaults())
{
    // Absent keys read as none or 0 and numbers as integers; only what is no dictionary at all is
    // not a state.
    auto stored = defaults_->sideAppState();
    // Null is let through without an error, since having nothing saved is an ordinary case.
    if (!stored.isNull() && !stored.isDictionary()) {
        FNLogError("Ignoring the saved side app state, which is not one: %@", stored);
        stored = FNValue();
    } else if (stored.isDictionary()) {
        // The types are checked only for the log; the dictionary goes on to withSerializedState
        // unaltered.
        const auto& identifier = stored[kHTSideAppStateAppIdentifierKey];
        const auto& style = stored[kHTSideAppStatePresentationStyleKey];
        const auto& width = stored[kHTSideAppStatePresentationWidthKey];
        if (!(identifier.isNull() || identifier.isString()) || !(style.isNull() || style.isNumber()) ||
            !(width.isNull() || width.isNumber()))
            FNLogError("Ignoring the saved side app state's values of the wrong type: %@", stored);
    }
    sideAppState_ = HTSideAppState::withSerializedState(stored);
    // The guard ends the observation before this object goes.
    appSwitcherQuitObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTAppSwitcherQuitAppNotification", nullptr, nullptr,
        [this](const auto& notification) { _appKilledInAppSwitcher(notification->userInfo()); });
    // The orientation is read from the device when the notification is handled, and may be one
    // that _deviceOrientationChanged drops, such as face up.
    deviceOrientationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWDeviceOrientationDidChangeNotification, nullptr, nullptr,
        [this](const auto&) { _deviceOrientationChanged(PWDevice::currentDevice()->orientation()); });
    // A passcode lock that comes on under the lock screen (a restore held it off) is looked at once
    // the events queued before it have run; the scene manager is found again then.
    passcodeLockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDevicePasscodeLockStateDidChangeNotification, nullptr, nullptr, [](const auto&) {
            // The notification tells of a change, not of its direction; when the lock has gone off
            // there is nothing to do.
            if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
                return;
            // Neither this handler nor the event captures this. A queued event is not ended by the
            // observation guard, so it could otherwise run after the manager has gone.
            SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
                SHWorkspaceEvent::eventWithNameHandler("PasscodeLockedUnderTheLockScreen", [] {
                    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
                        manager->sendScenesBehindALatePasscodeLock();
                }));
        });
    if (HTPIPController::isPictureInPictureSupported()) {
        FNEdgeInsets dock;
        dock.bottom = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
        // Creating the table switches the inset handling on. The dock is written straight into it
        // because applyWindowOverlayInsetsFromSourceDuration drops what arrives before the boot is
        // complete, and the dock is not reported again here.
        windowOverlayInsetsForSource_.emplace();
        (*windowOverlayInsetsForSource_)[HTWindowOverlayInsetsSourceHomeScreen] = dock;
        observeOverlayReports();
    }
}

// Feeds keyboard and banner changes into the inset table. Frame changes that a rotation causes are
// filtered out of the ordinary keyboard notifications and taken from the will-rotate one instead,
// so that one turn is not applied through both.
void HTMainDisplaySceneManager::observeOverlayReports()
{
    auto center = FNNotificationCenter::defaultCenter();
    // The guards end every observation before this object goes.
    auto observe = [&](const char* name, std::function<void(const FNValue&)> handler) {
        overlayObservations_.push_back(center->addObserverForName(
            name, nullptr, nullptr, [handler = std::move(handler)](const auto& notification) { handler(notification->userInfo()); }));
    };
    auto fromRotation = [](const FNValue& info) { return info[PWKeyboardOriginatedFromRotationUserInfoKey].boolValue(); };
    for (const char* name : {PWKeyboardPrivateWillShowNotification, PWKeyboardPrivateWillChangeFrameNotification,
                             PWKeyboardPrivateDidChangeFrameNotification})
        observe(name, [this, fromRotation](const FNValue& info) {
            if (!fromRotation(info))
                _adjustPIPInsetsForKeyboardFrameChangeNotification(info);
        });
    observe(_PWKeyboardInternalWillRotateNotification,
            [this](const FNValue& info) { _adjustPIPInsetsForKeyboardFrameChangeNotification(info); });
    // Empty insets withdraw the keyboard's share of the margin. A hide that belongs to a rotation
    // is passed over, so the share is not dropped in the middle of a turn.
    observe(PWKeyboardPrivateWillHideNotification, [this, fromRotation](const FNValue& info) {
        if (!fromRotation(info))
            applyWindowOverlayInsetsFromSourceDuration({}, HTWindowOverlayInsetsSourceKeyboard,
                                                       info[PWKeyboardAnimationDurationUserInfoKey].doubleValue());
    });
    observe("HTBulletinWindowWillPresentBulletinNotification",
            [this](const FNValue& info) { _bulletinWillPresentOrDismiss(info, true); });
    observe("HTBulletinWindowWillDismissBulletinNotification",
            [this](const FNValue& info) { _bulletinWillPresentOrDismiss(info, false); });
}

// The inset is what the end frame covers, measured from the bottom of the screen. On a screen 1024
// high, a keyboard at y 760 with height 264 reaches 1024 and gives 264; moved up to y 600 it ends
// at 864 and gives 0. A docked keyboard pushed down to y 1024 gives 0 as well.
void HTMainDisplaySceneManager::_adjustPIPInsetsForKeyboardFrameChangeNotification(const FNValue& info)
{
    const FNRect keyboard = PWRectFromValue(info[PWKeyboardFrameEndUserInfoKey]);
    const double duration = info[PWKeyboardAnimationDurationUserInfoKey].doubleValue();
    const double screenHeight = PWScreen::mainScreen()->bounds().size.height;
    FNEdgeInsets insets;
    // A keyboard not docked at the bottom (floating, split) covers no edge.
    if (keyboard.origin.y + keyboard.size.height >= screenHeight)
        insets.bottom = screenHeight - keyboard.origin.y;
    // Sent even when the insets are zero, to clear what a docked keyboard reported before it was
    // undocked.
    applyWindowOverlayInsetsFromSourceDuration(insets, HTWindowOverlayInsetsSourceKeyboard, duration);
}

// A dismissal takes the same path with zero insets, which removes the banner's height from the
// margin. If the notification carries no animator, the duration is 0 and the margin changes at
// once.
void HTMainDisplaySceneManager::_bulletinWillPresentOrDismiss(const FNValue& info, bool present)
{
    auto animator = info["HTBulletinPresentationAnimator"].asObjectOf<PWViewControllerAnimatedTransitioning>();
    const double duration = animator ? animator->transitionDuration(nullptr) : 0;
    FNEdgeInsets insets;
    if (present)
        insets.top = PWRectFromValue(info["HTBulletinPresentationFrame"]).size.height;
    applyWindowOverlayInsetsFromSourceDuration(insets, HTWindowOverlayInsetsSourceBanner, duration);
}

// Each source has one entry, so a new report replaces the source's last one and zero insets
// withdraw it. The margin is then computed from the whole table, not adjusted by the difference.
void HTMainDisplaySceneManager::applyWindowOverlayInsetsFromSourceDuration(const FNEdgeInsets& insets,
                                                                          HTWindowOverlayInsetsSource source, double duration)
{
    // Reports before the system has booted are dropped, not kept for later.
    if (!windowOverlayInsetsForSource_ || !HTWorkspaceIsSystemBootComplete())
        return;
    (*windowOverlayInsetsForSource_)[source] = insets;
    auto pip = HTPIPController::sharedInstance();
    // While the window is not visible there is no movement to show, so the margin is set with
    // duration 0.
    _updatePictureInPictureOverlayInsetsWithDuration(pip->isPictureInPictureWindowVisible() ? duration : 0);
}

// No value means that the table does not exist or the source has not reported yet. Zero insets are
// different: the source has reported and covers nothing.
std::optional<FNEdgeInsets> HTMainDisplaySceneManager::windowOverlayInsetsForSource(HTWindowOverlayInsetsSource source) const
{
    if (!windowOverlayInsetsForSource_)
        return std::nullopt;
    auto found = windowOverlayInsetsForSource_->find(source);
    return found == windowOverlayInsetsForSource_->end() ? std::nullopt : std::optional<FNEdgeInsets>(found->second);
}

// Builds the margin in two steps: a base from the primary application or, without one, from the
// home screen, and then the overlays, which can only widen it. Covers at the same edge overlap, so
// the larger counts and not the sum: a dock of 80 under a keyboard of 264 gives 264, not 344. The
// left and right edges are not filled in.
void HTMainDisplaySceneManager::_updatePictureInPictureOverlayInsetsWithDuration(double duration)
{
    if (!windowOverlayInsetsForSource_)
        return;
    FNEdgeInsets margin;
    // The flags limit a source to the edges it may affect, whatever else its insets hold. A source
    // that has not reported changes nothing.
    auto widen = [&](HTWindowOverlayInsetsSource source, bool top, bool bottom) {
        if (auto insets = windowOverlayInsetsForSource(source)) {
            if (top)
                margin.top = std::max(margin.top, insets->top);
            if (bottom)
                margin.bottom = std::max(margin.bottom, insets->bottom);
        }
    };
    auto controller = layoutController();
    auto state = controller ? controller->layoutState() : nullptr;
    // A primary application rules out the home screen's insets even before it has reported its
    // own; the base then stays at zero and the dock is not counted.
    if (state && state->elementWithRole(HTLayoutRolePrimary)) {
        if (auto primary = windowOverlayInsetsForSource(HTWindowOverlayInsetsSourcePrimaryApplication)) {
            margin.top = primary->top;
            margin.bottom = primary->bottom;
        }
        // A side application's insets count only while it is beside the primary one.
        if (state->elementWithRole(HTLayoutRoleSide))
            widen(HTWindowOverlayInsetsSourceSideApplication, true, true);
    } else if (auto home = windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceHomeScreen)) {
        margin.top = home->top;
        margin.bottom = home->bottom;
    }
    // From here on the overlays count over applications and the home screen alike. As each step
    // takes a maximum, their order does not matter.
    widen(HTWindowOverlayInsetsSourceControlCenter, false, true);
    widen(HTWindowOverlayInsetsSourceSearch, true, true);
    widen(HTWindowOverlayInsetsSourceKeyboard, false, true);
    widen(HTWindowOverlayInsetsSourceBanner, true, false);
    HTPIPController::sharedInstance()->setPictureInPictureWindowMarginAnimationDurationAnimationOptions(margin, duration, 0);
}

HTMainDisplaySceneManager::~HTMainDisplaySceneManager() = default;

std::shared_ptr<HTMainDisplaySceneManager> HTMainDisplaySceneManager::sharedInstance()
{
    return HTSceneManagerCoordinator::mainDisplaySceneManager();
}

// Reading can also write: the remembered application may have been removed since it was saved, so
// it is looked up at each call, and a failed lookup resets both the member and the defaults.
std::shared_ptr<HTSideAppState> HTMainDisplaySceneManager::sideAppState()
{
    // The identifier may refer into the state that is replaced below, so it must not be used after
    // the reset.
    if (const auto& identifier = sideAppState_->sideAppIdentifier()) {
        auto entity = HTWorkspaceApplication::sharedEntityGenerator()(*identifier);
        if (!entity || !entity->supportsLayoutRole(HTLayoutRoleSide)) {
            // The remembered application is gone (or no longer fits beside another): its saved
            // state goes too, so it is not read back on every launch.
            sideAppState_ = HTSideAppState::initialState();
            // Null and not a serialized initial state, so that the next start finds nothing saved.
            defaults_->setSideAppState(FNValue());
        }
    }
    return sideAppState_;
}

// Keeps a copy, so the caller's object is not shared; null goes back to the initial state. An
// equal state returns early, which spares a write to the defaults.
void HTMainDisplaySceneManager::setSideAppState(const std::shared_ptr<HTSideAppState>& state)
{
    auto kept = state ? state->copy() : HTSideAppState::initialState();
    if (kept->isEqual(sideAppState_.get()))
        return;
    sideAppState_ = kept;
    defaults_->setSideAppState(kept->serializedState());
}

void HTMainDisplaySceneManager::_appKilledInAppSwitcher(const FNValue& userInfo)
{
    // An overlay side app is only hidden by the quit; a pinned one leaves a hole.
    const auto& quit = userInfo["HTAppSwitcherQuitAppBundleIdentifierKey"];
    const auto& identifier = sideAppState_->sideAppIdentifier();
    // The type check comes before the comparison, so a notification without a proper identifier
    // clears nothing. Going through setSideAppState clears the saved state along with the member.
    if (identifier && quit.isString() && quit.stringValue() == *identifier && sideAppState_->isPinned())
        setSideAppState(HTSideAppState::initialState());
}

// Scenes without a client process and those of the shell itself keep the policy of the base class.
int HTMainDisplaySceneManager::_hostingPolicyForScene(const std::shared_ptr<SHScene>& scene)
{
    return isOtherApplicationScene(scene) ? 1 : HTSceneManager::_hostingPolicyForScene(scene);
}

// Status bar taps end here: the answer is true even when the scene is not in front or its
// application is unknown, and the base class sees only other actions.
bool HTMainDisplaySceneManager::_handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene)
{
    auto tap = std::dynamic_pointer_cast<PWStatusBarTapAction>(action);
    if (!tap)
        return HTSceneManager::_handleActionForScene(action, scene);
    if (externalForegroundApplicationScenes().contains(scene) && scene->clientProcess()) {
        auto registry = HTApplicationController::sharedInstanceIfExists();
        if (auto application = registry ? registry->applicationWithBundleIdentifier(scene->clientProcess()->bundleIdentifier()) : nullptr)
            HTWorkspaceHandleDoubleHeightStatusBarTap(application, static_cast<int>(tap->statusBarStyle()));
    }
    return true;
}

// Sorts the change by whose scene it is. For plug-in and daemon scenes only the level is followed,
// for scenes of other applications each changed key is applied, and the remaining ones are
// ignored.
void HTMainDisplaySceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
    const std::shared_ptr<FNObject>& transitionContext)
{
    if (pluginScenes().contains(scene) || daemonScenes().contains(scene)) {
        // A change of the preferred host also has the level looked at again, even if the preferred
        // level itself is the same.
        const bool levelChanged = std::ranges::any_of(diff, [](const std::string& key) {
            return key == SHSceneClientSettings::kPreferredLevelKey || key == SHSceneClientSettings::kPreferredSceneHostIdentifierKey;
        });
        if (levelChanged)
            _updateLevelForSceneTransitionContext(scene, transitionContext);
        // Returns whether or not the level changed, so that the other keys of such a scene do not
        // reach an application's state or defaults.
        return;
    }
    if (!isOtherApplicationScene(scene))
        return;
    const auto& bundleIdentifier = scene->clientProcess()->bundleIdentifier();
    auto controller = HTApplicationController::sharedInstanceIfExists();
    auto app = controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    for (const auto& key : diff)
        applicationDidUpdateClientSettingKey(key, scene, bundleIdentifier, app);
    // Handled once, after the single keys, because it needs the old and the new value together.
    // Without old client settings the earlier orientation is given as 0.
    if (std::ranges::find(diff, std::string(SHSceneClientSettings::kInterfaceOrientationKey)) != diff.end())
        _applicationInitiatedChangeFromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
            app, oldClientSettings ? oldClientSettings->interfaceOrientation() : 0, scene->clientSettings()->interfaceOrientation(),
            scene, scene->settings(), transitionContext);
}

// Applies one changed key. Values for the running state go to the application object and are
// dropped when app is null; defaults are written by bundle identifier and need no object. Insets
// and the idle timer act on the shell directly, and a key not named here has no effect.
void HTMainDisplaySceneManager::applicationDidUpdateClientSettingKey(const std::string& key, const std::shared_ptr<SHScene>& scene,
                                                                     const std::string& bundleIdentifier,
                                                                     const std::shared_ptr<HTApplication>& app)
{
    using Keys = SHSceneClientSettings;
    const auto settings = scene->clientSettings();
    auto setDefault = [&](const FNValue& value, const char* defaultsKey) {
        HTApplication::setDefaultValueForKeyBundleIdentifier(value, defaultsKey, bundleIdentifier);
    };
    auto setState = [&](const FNValue& value, int setting) {
        if (app)
            app->setObjectForStateSetting(value, setting);
    };
    if (key == Keys::kStatusBarStyleKey) {
        setState(settings->statusBarStyle(), HTStateSettingStatusBarStyle);
    } else if (key == Keys::kStatusBarHiddenKey) {
        if (app)
            app->setFlagForStateSetting(GWSettingFlagForBool(settings->statusBarHidden()), HTStateSettingStatusBarHidden);
    } else if (key == Keys::kStatusBarContextIdentifierKey) {
        setState(settings->statusBarContextIdentifier(), HTStateSettingStatusBarWindowID);
    } else if (key == Keys::kControlCenterRevealModeKey) {
        setState(settings->controlCenterRevealMode(), HTStateSettingCcRevealMode);
    } else if (key == Keys::kNotificationCenterRevealModeKey) {
        setState(settings->notificationCenterRevealMode(), HTStateSettingNcRevealMode);
    } else if (key == Keys::kDefaultStatusBarStyleKey) {
        setDefault(settings->defaultStatusBarStyle(), HTDefaultStatusBarStyleKey);
    } else if (key == Keys::kDefaultStatusBarHiddenKey) {
        setDefault(settings->defaultStatusBarHidden(), HTDefaultStatusBarHiddenKey);
    } else if (key == Keys::kDefaultPNGNameKey) {
        // A client without a name leaves the stored default as it was; it does not clear it.
        if (auto name = settings->defaultPNGName())
            setDefault(*name, HTDefaultPNGNameKey);
    } else if (key == Keys::kDefaultPNGExpirationTimeKey) {
        // The difference is how many seconds ahead the expiration lies. A time already past gives
        // a negative number and is stored; infinity and NaN fail the comparison and are not.
        const double expiration = settings->defaultPNGExpirationTime();
        if (expiration - FNDate::now().timeIntervalSinceReferenceDate < kMaximumDefaultPNGExpirationInterval)
            setDefault(expiration, kHTDefaultPNGExpirationAbsoluteTimeKey);
    } else if (key == Keys::kCompatibilityModeKey) {
        // Mode 2 is stored as 1 and other modes as 0.
        setDefault(settings->compatibilityMode() == 2 ? 1 : 0, HTClassicAppZoomedInKey);
    } else if (key == SHUIApplicationSceneClientSettings::kPrimaryWindowOverlayInsetsKey) {
        // An application's own bars count only while it is in the layout, in its role there.
        auto controller = layoutController();
        auto state = controller ? controller->layoutState() : nullptr;
        // An application holds a role if the element there carries its bundle identifier. An
        // unknown application or a missing layout gives false for both roles, and the report is
        // dropped.
        auto roleOf = [&](HTLayoutRole role) {
            auto element = state ? state->elementWithRole(role) : nullptr;
            return app && element && element->identifier() == app->bundleIdentifier();
        };
        const FNEdgeInsets insets = SHUIApplicationSceneClientSettings::windowOverlayInsetsOfClientSettings(settings);
        // The primary role is tested first, so one report is stored under one source only.
        if (roleOf(HTLayoutRolePrimary))
            applyWindowOverlayInsetsFromSourceDuration(insets, HTWindowOverlayInsetsSourcePrimaryApplication, 0.2);
        else if (roleOf(HTLayoutRoleSide))
            applyWindowOverlayInsetsFromSourceDuration(insets, HTWindowOverlayInsetsSourceSideApplication, 0.2);
    } else if (key == Keys::kIdleTimerDisabledKey) {
        const bool disabled = settings->idleTimerDisabled();
        const bool backgrounded = scene->settings()->isBackgrounded();
        FNLogDebug("Scene %@ is setting idleTimerDisabled to: %s%s", scene, disabled ? "YES" : "NO",
                   backgrounded ? " (ignoring because isBackgrounded)" : "");
        // A scene in the background must not hold the display awake, so its wish is only logged.
        // In front, false is passed on too, which takes an earlier wish back.
        if (!backgrounded)
            HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(disabled);
    }
}

// Gives the scene the level its client prefers, kept within the permitted range; the scene is
// updated only if that differs from the level it has.
void HTMainDisplaySceneManager::_updateLevelForSceneTransitionContext(const std::shared_ptr<SHScene>& scene,
                                                                      const std::shared_ptr<FNObject>& transitionContext)
{
    const double preferred = scene->clientSettings()->preferredLevel();
    // NaN passes every comparison a clamp makes; a level that is no number is refused outright.
    if (!std::isfinite(preferred)) {
        FNLogError("Scene %@ asks for a level that is not a number (%f); it keeps its level", scene, preferred);
        return;
    }
    // A wish of -3 becomes 0, and one above SHSSceneLevelMaximum becomes that maximum. The clamped
    // value is what gets compared, so a scene already at the maximum that asks for more causes no
    // update.
    const double level = std::clamp(preferred, 0.0, SHSSceneLevelMaximum);
    if (level == scene->settings()->level())
        return;
    FNLogDebug("Scene %@ is changing level to: %f", scene, level);
    // The level is set on a copy, and the change reaches the scene through the scene manager
    // together with the client's transition context.
    auto settings = scene->settings()->copy();
    settings->setLevel(level);
    sceneManager()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, transitionContext);
}

// Makes a new controller at each call and keeps no reference to it here.
std::shared_ptr<HTSceneLayoutViewController> HTMainDisplaySceneManager::_newLayoutControllerForDisplay(
    const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTMainDisplaySceneLayoutViewController>(display);
}
