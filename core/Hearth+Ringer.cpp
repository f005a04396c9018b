/*
 * Applies the ringer switch to either the ringer or the rotation lock, works out status bar
 * styles, and tracks whether the home screen is showing. A switch event ends in one update method
 * that compares the wanted state with the current one and acts only on a difference. Style
 * requests leave their override bits behind for a later query that disregards alerts. Home-screen
 * presence is recomputed on several notifications and published both inside the process and to
 * other processes.
 */
#include "core/Hearth.h"

#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "device/HTMediaController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTRingerHUDView.h"
#include "device/HTRotationLockHUDView.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSSideSwitchPreference.h"
#include "hidevents/HSEvent.h"
#include "lockscreen/HTLockScreenManager.h"
#include "settings/HTPrototypeController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWStatusBar.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

namespace {

constexpr const char* kHomescreenUnlockedName = "com.varnel.hearth.homescreenunlocked";

} // namespace

// Ringer switch

void Hearth::_ringerChanged(const std::shared_ptr<HSEvent>& event)
{
    const bool ringing = HSEventGetIntegerValue(event, kHSEventFieldKeyboardDown) != 0;
    // While a prototype test recipe is active, the switch serves as its show and hide control. The
    // early return leaves the stored switch state, the ringer and the rotation lock as they were.
    if (HTPrototypeController::isPrototypingEnabled()) {
        auto prototypes = HTPrototypeController::sharedInstance();
        if (prototypes->activeTestRecipe()) {
            prototypes->showOrHide();
            return;
        }
    }
    _updateRingerStateWithVisualsUpdatePreferenceRegister(ringing ? 1 : 0, true, false);
}

// State 0 means silent, which either mutes the ringer or locks rotation, depending on the use
// configured for the switch. Devices without the switch are left alone.
void Hearth::_updateRingerStateWithVisualsUpdatePreferenceRegister(int state, bool visuals, bool registerPreference)
{
    if (!HTDeviceHasRingerSwitch())
        return;
    ringerSwitchState_ = state;
    const bool locksRotation = HTUsesHardwareSwitchAsOrientationLock();
    // Has to be read before the preference is written below. If the stored use is the ringer and
    // the defaults now say rotation lock, writing first would make the two equal, and the change
    // of use would go unnoticed further down.
    const bool storedLocksRotation = HTSGetSideSwitchPreference();
    if (registerPreference)
        HTSSetSideSwitchPreference(locksRotation);

    const bool silent = state == 0;
    auto media = HTMediaController::sharedInstance();
    auto orientationLock = HTOrientationLockManager::sharedInstance();
    if (!locksRotation) {
        // Sets the mute and shows the HUD only if the ringer is not already in the wanted state,
        // so repeating a state shows nothing.
        if (media->isRingerMuted() != silent) {
            media->setRingerMuted(silent);
            if (visuals)
                HTRingerHUDController::activate(state);
        }
    } else if (orientationLock->isUserLocked() != silent) {
        if (silent)
            orientationLock->lock();
        else
            orientationLock->unlock();
        if (visuals)
            HTRotationLockHUDController::activateWithLocked(silent);
    }

    // A change of the switch's use leaves nothing of the other use behind.
    if (storedLocksRotation != locksRotation && ringerSwitchSeen_) {
        if (!locksRotation && orientationLock->isUserLocked())
            orientationLock->unlock();
        else if (locksRotation && media->isRingerMuted())
            media->setRingerMuted(false);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTRingerSwitchBehaviorDidChangeNotification);
    }
    ringerSwitchSeen_ = true;
}

// Status-bar style

std::int64_t Hearth::statusBarStyleForRequestedStyleOverrides(std::int64_t style, std::uint32_t overrides)
{
    // The bits are kept as requested, before any are cancelled, and stored before the notification
    // so that observers see the new value.
    if (overrides != lastRequestedStatusBarStyleOverrides_) {
        lastRequestedStatusBarStyleOverrides_ = overrides;
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTApplicationStatusBarStyleOverridesDidChangeNotification);
    }
    return _statusBarStyleForRequestedStyleOverrides(style, overrides);
}

std::int64_t Hearth::_statusBarStyleForRequestedStyleOverrides(std::int64_t style, std::uint32_t overrides) const
{
    // Clears the bits the workspace wants cancelled: overrides of 6 with 2 to cancel leave 4.
    return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(style,
                                                                    overrides & ~HTWorkspaceStatusBarStyleOverridesToCancel());
}

std::int64_t Hearth::currentHomescreenStatusBarStyle() const
{
    return _statusBarStyleForRequestedStyleOverrides(HTDefaultStatusBarStyle(), PWStatusBarServer::getStyleOverrides());
}

// Works from the overrides last passed to statusBarStyleForRequestedStyleOverrides(), not from the
// status bar server's current ones, and cancels a set of bits that leaves alerts out.
std::int64_t Hearth::currentHomescreenStatusBarStyleWithoutConsideringAlerts() const
{
    return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        HTDefaultStatusBarStyle(), lastRequestedStatusBarStyleOverrides_ & ~HTWorkspaceStatusBarStyleOverridesToCancelWithoutAlerts());
}

bool Hearth::handleDoubleHeightStatusBarTap(int style)
{
    HTWorkspaceHandleDoubleHeightStatusBarTap(nullptr, style);
    return true;
}

bool Hearth::isHearthStatusBarHidden() const
{
    return HTAppStatusBarManager::sharedInstance()->isStatusBarHidden();
}

// Home-screen presence

bool Hearth::isShowingHomescreen() const
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    auto ui = HTUIController::sharedInstanceIfExists();
    // All three must hold: the workspace shows the home screen, the UI is not locked, and the app
    // switcher is closed. A lock screen manager or UI controller that does not exist yet counts as
    // not in the way, and asking does not create it.
    return HTWorkspaceIsShowingHomeScreen() && !(lockScreen && lockScreen->isUILocked()) &&
           !(ui && ui->isAppSwitcherShowing());
}

void Hearth::_updateHomeScreenPresenceNotification()
{
    const bool showing = isShowingHomescreen();
    if (showing != atHomescreen_) {
        atHomescreen_ = showing;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTHomescreenDisplayChangedNotification);
    }
    auto notify = FCNotifyCenter::sharedInstance();
    // A negative token means not registered. If registration fails, the method stops here and the
    // next call tries again; the notification inside the process has been handled by then.
    if (homescreenUnlockedToken_ < 0) {
        const auto token = notify->registerCheck(kHomescreenUnlockedName);
        if (!token)
            return;
        homescreenUnlockedToken_ = *token;
    }
    // Other processes read the state at any time, so it is set and posted also when unchanged.
    const int token = homescreenUnlockedToken_;
    // Captures the token and the flag by value and not this object, so the block can run after the
    // object is gone. The state is set before the post, so that a process woken by it reads the
    // new value.
    FNQueue::global()->async([notify, token, showing] {
        notify->setState(token, showing ? 1 : 0);
        notify->post(kHomescreenUnlockedName);
    });
}

void Hearth::_launchObserveHomeScreenPresence()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    // Each of these can change one of the three conditions for showing the home screen. Nothing is
    // published at registration; the first update comes with the first of these notifications.
    for (const char* name : {HTApplicationStateDidChange, HTDeviceLockStateChangedNotification,
                             HTFrontmostDisplayChangedNotification, HTUIAppSwitcherRevealedNotification,
                             HTUIAppSwitcherObscuredNotification})
        center->addObserverForName(weakSelf, name, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_updateHomeScreenPresenceNotification();
        });
}
