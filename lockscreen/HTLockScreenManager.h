#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>
#include <vector>

class HTDisableUnlockAssertion;
class HTLockScreenViewController;

// Lock options.
inline constexpr const char* HTUILockOptionsAfterCallKey = "HTUILockOptionsAfterCallKey";
inline constexpr const char* HTUILockOptionsAnimateLockScreenActivationKey = "HTUILockOptionsAnimateLockScreenActivationKey";
inline constexpr const char* HTUILockOptionsAnimateLockScreenActivationShouldDimKey =
    "HTUILockOptionsAnimateLockScreenActivationShouldDimKey";
inline constexpr const char* HTUILockOptionsForceLockKey = "HTUILockOptionsForceLockKey";
inline constexpr const char* HTUILockOptionsLockAutomaticallyKey = "HTUILockOptionsLockAutomaticallyKey";
inline constexpr const char* HTUILockOptionsUseScreenOffModeKey = "HTUILockOptionsUseScreenOffModeKey";
// Unlock options.
inline constexpr const char* HTUIUnlockOptionsTurnOnScreenFirstKey = "HTUIUnlockOptionsTurnOnScreenFirstKey";
inline constexpr const char* HTUIUnlockOptionsNoPasscodeAnimationKey = "HTUIUnlockOptionsNoPasscodeAnimationKey";
// Posted on the default centre, no object, just before the user interface locks.
inline constexpr const char* HTLockScreenUIWillLockNotification = "HTLockScreenUIWillLockNotification";

// The user-interface lock: whether the interface is locked now and whether it ever was.
class HTLockScreenManager : public FNObject {
public:
    static std::shared_ptr<HTLockScreenManager> sharedInstance();
    // The manager, or nullptr while the launch has not made it yet.
    static std::shared_ptr<HTLockScreenManager> sharedInstanceIfExists();

    bool isUILocked() const { return uiLocked_; }
    bool hasUIEverBeenLocked() const { return uiEverLocked_; }
    // Whether the owner has put the device into lost mode, as the lost-device service reports.
    bool isInLostMode() const;
    void exitLostModeIfNecessaryFromRemoteRequest(bool remote);
    // While locked the lock screen handles pocket-state changes itself.
    bool shouldHandlePocketStateChanges() const { return isUILocked(); }

    // Sources 1 to 6 are honoured; any other only with HTUILockOptionsForceLockKey set. Locking
    // shows the lock screen as the workspace's active alert; unlocking takes it away, unless an
    // unlock is disabled.
    void lockUIFromSourceWithOptions(int source, const FNValue& options);
    void unlockUIFromSourceWithOptions(int source, const FNValue& options);

    std::shared_ptr<HTLockScreenViewController> lockScreenViewController();
    std::shared_ptr<HTLockScreenViewController> lockScreenViewControllerIfExists() const { return lockScreenViewController_; }
    // The status bar's time comes back as the lock screen goes, in one coalesced post.
    static void updateHearthStatusBarForLockScreenTeardown();
    // The boot transition is about to begin, and has begun.
    void _noteStartupTransitionWillBegin() { startupTransition_ = StartupTransition::WillBegin; }
    void _noteStartupTransitionDidBegin() { startupTransition_ = StartupTransition::DidBegin; }
    enum class StartupTransition { None, WillBegin, DidBegin };
    StartupTransition startupTransition() const { return startupTransition_; }

    // The assertions end themselves before they die, so plain pointers are enough here.
    void _addDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion);
    void _removeDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion);

private:
    std::vector<std::string> disableUnlockReasons() const;
    // After every change of the interface lock.
    void postLockStateChanged();

    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    StartupTransition startupTransition_ = StartupTransition::None;
    bool uiLocked_ = false;
    bool uiEverLocked_ = false;
    std::vector<const HTDisableUnlockAssertion*> disableUnlockAssertions_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTLockScreenManager", [this](FNHoldReport& report) { report.addEach("disable unlock", disableUnlockReasons()); });
};
