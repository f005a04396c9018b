#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>

class FNRunLoopObserver;

// Posted (object: the manager) when the user's rotation lock changes.
inline constexpr const char* HTOrientationLockChangedNotification = "HTOrientationLockChangedNotification";

// The override that holds the interface upright while the setup assistant runs.
inline constexpr const char* HTOrientationLockedForStewardReason = "HTOrientationLockedForSteward";

// Decides whether the interface orientation is locked: by the user's rotation lock, remembered
// across launches, or while any part of the shell holds an override reason. Changes within one
// run-loop turn are collected and passed to the event-routing server once, just before the main
// run loop next sleeps. Main thread only.
class HTOrientationLockManager : public FNObject {
public:
    HTOrientationLockManager() = default;
    ~HTOrientationLockManager() override;

    static std::shared_ptr<HTOrientationLockManager> sharedInstance();
    static void resetForTesting();

    // User lock: to the active orientation on a tablet, to portrait elsewhere.
    void lock();
    void lock(int orientation);
    void unlock();
    void restoreStateFromPrefs();
    bool isUserLocked() const { return userLockedOrientation_ != 0; }
    int userLockOrientation() const { return userLockedOrientation_; }

    // Overrides.
    void setLockOverrideEnabledForReason(bool enabled, const std::string& reason);
    // The orientation is used only when this change turns the lock on.
    void enableLockOverrideForReasonSuggestOrientation(const std::string& reason, int orientation);
    // Re-applies the lock at the orientation when the interface was locked already.
    void enableLockOverrideForReasonForceOrientation(const std::string& reason, int orientation);
    bool lockOverrideEnabled() const { return !lockOverrideReasons_.empty(); }
    void updateLockOverrideForCurrentDeviceOrientation();
    // Told by the application object when its active interface orientation changes.
    void activeInterfaceOrientationDidChange(int orientation);

    bool isEffectivelyLocked() const { return lockOverrideEnabled() || isUserLocked(); }
    // What is locked at the server, which may lag a pending change by one run-loop turn.
    int effectiveLockedOrientation() const { return isEffectivelyLocked() ? previousLockedOrientation_ : 0; }

    std::string description() const override;

private:
    template <typename Change>
    void _updateLockStateWithOrientationForceUpdateHIDChanges(int orientation, bool force, Change&& change);
    void _setupRunLoopObserverIfNecessaryForOrientationAndInitialLockState(int orientation, bool wasLocked);
    void _runLoopObserverFired(int orientation, bool wasLocked);
    void _handler_runLoopObserverDispose();

    int userLockedOrientation_ = 0;
    int previousLockedOrientation_ = 0;
    // Whether the lock last passed to the server was the user's: the server reports the device
    // as the user's lock keeps it, so a change of that alone is passed on too.
    bool previousLockedByUser_ = false;
    std::shared_ptr<FNRunLoopObserver> runLoopObserver_;
    std::set<std::string> lockOverrideReasons_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTOrientationLockManager", [this](FNHoldReport& report) { report.addEach("orientation lock override", lockOverrideReasons_); });
};
