#include "device/HTOrientationLockManager.h"

#include "core/HTDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopObserver.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSHIDServices.h"

#include <limits>
#include <utility>

namespace {

std::shared_ptr<HTOrientationLockManager>& sharedOrientationLockManager()
{
    static std::shared_ptr<HTOrientationLockManager> manager;
    return manager;
}

int activeInterfaceOrientation()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->activeInterfaceOrientation() : 1;
}


} // namespace

HTOrientationLockManager::~HTOrientationLockManager()
{
    if (isEffectivelyLocked())
        KLSHIDServicesUnlockOrientation();
    if (runLoopObserver_)
        runLoopObserver_->invalidate();
}

std::shared_ptr<HTOrientationLockManager> HTOrientationLockManager::sharedInstance()
{
    auto& manager = sharedOrientationLockManager();
    if (!manager)
        manager = std::make_shared<HTOrientationLockManager>();
    return manager;
}

void HTOrientationLockManager::resetForTesting()
{
    FNProcessState::retire(std::exchange(sharedOrientationLockManager(), nullptr));
}

namespace {
const FNProcessStateReset kResetOrientationLockManager([] { HTOrientationLockManager::resetForTesting(); });
} // namespace

template <typename Change>
void HTOrientationLockManager::_updateLockStateWithOrientationForceUpdateHIDChanges(int orientation, bool force,
                                                                                   Change&& change)
{
    const bool wasLocked = isEffectivelyLocked();
    const bool wasUserLocked = isUserLocked();
    change();
    const bool locked = isEffectivelyLocked();
    std::string reasons = "NO";
    if (!lockOverrideReasons_.empty()) {
        reasons.clear();
        for (const auto& reason : lockOverrideReasons_)
            reasons += (reasons.empty() ? "" : ", ") + reason;
        reasons = "{" + reasons + "}";
    }
    FNLogDebug("HT orientation locked: %s; user lock: %s, overrides: %@", FNYesNo(locked), FNYesNo(isUserLocked()), reasons);
    if (wasLocked != locked || (wasLocked && locked && (force || wasUserLocked != isUserLocked())))
        _setupRunLoopObserverIfNecessaryForOrientationAndInitialLockState(orientation, wasLocked);
}

void HTOrientationLockManager::_setupRunLoopObserverIfNecessaryForOrientationAndInitialLockState(int orientation,
                                                                                                bool wasLocked)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    // The first change of a turn fixes the orientation and the initial state for that turn.
    if (runLoopObserver_)
        return;
    std::weak_ptr<HTOrientationLockManager> weakSelf = std::static_pointer_cast<HTOrientationLockManager>(shared_from_this());
    runLoopObserver_ = std::make_shared<FNRunLoopObserver>(
        FNRunLoopBeforeWaiting | FNRunLoopExit, false, std::numeric_limits<std::int32_t>::max(),
        [weakSelf, orientation, wasLocked](FNRunLoopActivity) {
            if (auto self = weakSelf.lock())
                self->_runLoopObserverFired(orientation, wasLocked);
        });
    FNRunLoop::main()->addObserverForMode(runLoopObserver_, kFNRunLoopCommonModes);
}

void HTOrientationLockManager::_runLoopObserverFired(int orientation, bool wasLocked)
{
    const bool locked = isEffectivelyLocked();
    if (locked && orientation == 0)
        orientation = activeInterfaceOrientation();
    bool performed = false;
    if (locked != wasLocked || orientation != previousLockedOrientation_) {
        performed = true;
        if (wasLocked) {
            KLSHIDServicesUnlockOrientation();
            previousLockedOrientation_ = 0;
            previousLockedByUser_ = false;
        }
        if (locked) {
            KLSHIDServicesLockOrientation(orientation, isUserLocked());
            previousLockedOrientation_ = orientation;
            previousLockedByUser_ = isUserLocked();
        }
    } else if (locked && isUserLocked() != previousLockedByUser_) {
        // Locked at the same orientation, now by the user or no longer: the lock again, with
        // whose it is, and no unlock between that would let a held turn through.
        performed = true;
        KLSHIDServicesLockOrientation(orientation, isUserLocked());
        previousLockedByUser_ = isUserLocked();
    }
    FNLogDebug("HT orientation lock change handler fired! is locked: %@; performed update: %@", FNYesNo(locked),
               FNYesNo(performed));
    _handler_runLoopObserverDispose();
}

void HTOrientationLockManager::_handler_runLoopObserverDispose()
{
    if (auto observer = std::exchange(runLoopObserver_, nullptr))
        observer->invalidate();
}

void HTOrientationLockManager::lock()
{
    lock(HTDeviceIsTablet() ? activeInterfaceOrientation() : 1);
}

void HTOrientationLockManager::lock(int orientation)
{
    _updateLockStateWithOrientationForceUpdateHIDChanges(orientation, true,
                                                         [&] { userLockedOrientation_ = orientation; });
    FNNotificationCenter::defaultCenter()->postNotificationName(HTOrientationLockChangedNotification, shared_from_this());
    auto rotation = HTDefaults::localDefaults()->rotationDefaults();
    if (rotation->lastLockedOrientation() != orientation)
        rotation->setLastLockedOrientation(userLockedOrientation_);
}

void HTOrientationLockManager::unlock()
{
    _updateLockStateWithOrientationForceUpdateHIDChanges(0, false, [&] { userLockedOrientation_ = 0; });
    FNNotificationCenter::defaultCenter()->postNotificationName(HTOrientationLockChangedNotification, shared_from_this());
    HTDefaults::localDefaults()->rotationDefaults()->setLastLockedOrientation(0);
}

void HTOrientationLockManager::restoreStateFromPrefs()
{
    const auto rotation = HTDefaults::localDefaults()->rotationDefaults();
    const FNValue value = rotation->storedLockedOrientation();
    // Checked as the number it is: narrowed first, 2^32 + 1 would pass for portrait.
    const bool isOrientation = value.isNull() || ((value.isInteger() || value.isReal()) && value.doubleValue() >= 0 &&
                                                  value.doubleValue() <= 4 && value.doubleValue() == double(value.integerValue()));
    if (!isOrientation) {
        FNLog("Ignoring the stored locked orientation %@, which is no orientation (the default %@)",
              FNLogQuoted(value.description()), rotation->lockedOrientationKey());
        return;
    }
    const int stored = value.isNull() ? 0 : int(value.integerValue());
    if (stored != 0 && stored != userLockedOrientation_)
        lock(stored);
}

void HTOrientationLockManager::setLockOverrideEnabledForReason(bool enabled, const std::string& reason)
{
    _updateLockStateWithOrientationForceUpdateHIDChanges(0, false, [&] {
        if (enabled)
            lockOverrideReasons_.insert(reason);
        else
            lockOverrideReasons_.erase(reason);
    });
}

void HTOrientationLockManager::enableLockOverrideForReasonSuggestOrientation(const std::string& reason, int orientation)
{
    _updateLockStateWithOrientationForceUpdateHIDChanges(orientation, false,
                                                         [&] { lockOverrideReasons_.insert(reason); });
}

void HTOrientationLockManager::enableLockOverrideForReasonForceOrientation(const std::string& reason, int orientation)
{
    _updateLockStateWithOrientationForceUpdateHIDChanges(orientation, true,
                                                         [&] { lockOverrideReasons_.insert(reason); });
}

void HTOrientationLockManager::updateLockOverrideForCurrentDeviceOrientation()
{
    if (!lockOverrideEnabled())
        return;
    // The server is unlocked by the run-loop observer, which locks it again at the new orientation in
    // the same turn; unlocked here, a lock already at that orientation would stay off at the server.
    _updateLockStateWithOrientationForceUpdateHIDChanges(KLHIDServicesGetNonFlatDeviceOrientation(), true, [] {});
}

void HTOrientationLockManager::activeInterfaceOrientationDidChange(int orientation)
{
    // An override keeps the interface where it stands, so it follows the interface: left at the
    // orientation it was taken in, letting it go would hold back the turn to a device lying there
    // though the interface no longer does. The user's lock keeps its own orientation.
    if (!lockOverrideEnabled() || isUserLocked() || orientation == previousLockedOrientation_)
        return;
    _updateLockStateWithOrientationForceUpdateHIDChanges(orientation, true, [] {});
}

std::string HTOrientationLockManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInteger(userLockedOrientation_, "userLockedOrientation")
        .appendInteger(previousLockedOrientation_, "lockedAtServer")
        .appendInteger(static_cast<std::int64_t>(lockOverrideReasons_.size()), "overrides");
    return builder->build();
}
