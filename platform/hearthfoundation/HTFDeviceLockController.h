#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "hearthfoundation/HTFDeviceLockModel.h"
#include "managedconfig/MNPasscodeKeeper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTFPasscodeLockDisableAssertion;

// Posted on the default centre, with the controller as object, whenever the answer they name changes.
inline constexpr const char* HTFDevicePasscodeLockStateDidChangeNotification =
    "HTDevicePasscodeLockStateDidChangeNotification";
inline constexpr const char* HTFDeviceBlockStateDidChangeNotification = "HTDeviceBlockStateDidChangeNotification";
inline constexpr const char* HTFDeviceUnlockedForFirstTimeNotification = "HTDeviceUnlockedForFirstTimeNotification";
// In a passcode-lock change's user info when the poster says what the state was before it.
inline constexpr const char* HTFDevicePasscodeLockStateWasPasscodeLockedKey = "HTFDevicePasscodeLockStateWasPasscodeLockedKey";

// The device lock: whether a passcode is set, whether the device is passcode-locked now, and
// whether failed attempts or the device's heat blocked it. The device keeps its passcode state in
// "/home/Library/Security/DeviceLock.plist" ({"PasscodeSet": bool, "PasscodeDigest": data,
// "PasscodeSalt": data, "PasscodeRounds": int, "Blocked": bool, "FingerprintUnlock": bool,
// "EraseAfterFailures": bool, "PasscodeStyle": int, "PasscodeLength": int, "PasscodeHasLetter": bool,
// "PasscodeSetDate": date, "FailedAttempts": int, "BlockedUntil": seconds since the reference date}). Wrong passcodes past the fifth block the device for a while, longer
// with each; both survive a restart, and a saved block ends no later than the longest step from
// the start (one with an end that is no date, or none, lasts that long). The passcode itself is
// never kept, only its salted, stretched digest, and a file holding a passcode in the clear counts
// as damaged; a file that keeps a digest has a passcode, whatever its flag says. Without that file
// there is no passcode. The last good state read is kept beside it; a damaged file falls back to
// that copy, and with none readable the device counts as passcode-set and locked: it never unlocks
// because a file was bad. Every change of the lock is announced by notification and handed to the
// subclass's hook on the calling (main) thread, and the simulated keybag follows it. The
// controller keeps the passcode for the device-management service, which changes it by policy.
class HTFDeviceLockController : public FNObject, public MNPasscodeKeeper {
public:
    // The lock state the hooks are given.
    enum LockState : int {
        HTFDeviceLockStateLocked = 0,
        HTFDeviceLockStateUnlocked = 1,
        HTFDeviceLockStateBlocked = 2,
    };

    // Made with the model _selectDeviceLockModel picks. A subclass that picks its own hides it and
    // passes its pick to the second form, since a class operation cannot be overridden.
    HTFDeviceLockController();
    explicit HTFDeviceLockController(std::shared_ptr<HTFDeviceLockModel> model);
    ~HTFDeviceLockController() override;
    // The base's own pick: the default model.
    static std::shared_ptr<HTFDeviceLockModel> _selectDeviceLockModel();
    const std::shared_ptr<HTFDeviceLockModel>& deviceLockModel() const { return model_; }
    // The lock-state entries that set the passcode: a fresh salt, the digest and the passcode's style.
    static FNValue lockStateForPasscode(const std::string& passcode);
    // The device's controller: the one made last and still alive (nil before any), so the sibling
    // frameworks' views can ask for the user's passcode style.
    static HTFDeviceLockController* _deviceController();

    bool hasPasscodeSet() const { return passcodeSet_; }
    bool isPasscodeLocked() const { return passcodeSet_ && passcodeLocked_; }
    // Kept current on every change, so it needs no keybag query.
    bool isPasscodeLockedCached() const { return isPasscodeLocked(); }
    // Blocked for too many wrong passcodes, or too hot to be used (a block of its own kind).
    bool isBlocked() const { return blocked_ || blockedForThermalCondition_; }
    // When a block of failed attempts ends by itself (nothing when not blocked or when it does not).
    std::optional<FNDate> blockedUntil() const { return blocked_ ? blockedUntil_ : std::nullopt; }
    bool isFingerprintUnlockEnabled() const { return fingerprintUnlock_; }
    // The style of passcode the user chose (0 four digits, 1 six, 2 a longer number, 3 letters and
    // digits, other values as the settings recorded them); without a recorded style, the style of
    // the passcode itself.
    int currentPasscodeStyle() const;
    // When the device was last passcode-locked (nothing before the first lock of this run).
    std::optional<FNDate> lastLockDate() const { return lastLockDate_; }
    bool isPasscodeLockedOrBlocked() const { return isPasscodeLocked() || isBlocked(); }
    bool deviceHasBeenPasscodeUnlockedOnceSinceBoot() const { return unlockedOnce_; }
    int deviceLockState() const;

    // With a passcode set, the device is passcode-locked from now on, unless an assertion disables it
    // or the subclass vetoes it. It also engages by itself whenever the last assertion ends.
    void enablePasscodeLockImmediatelyIfNecessary();
    // After the right passcode.
    void _notePasscodeUnlocked();
    // After a matched finger.
    void _noteBiometricUnlocked();
    // The device's passcode lock is open by a matched finger (no passcode since), as the lock
    // screen sees it while its unlock is still under way.
    static bool isInBioUnlockState();
    // A sync with a computer lifts the block of failed attempts.
    void _clearBlockedState();

    // Whether the device is too hot to be used; the owner of the device's temperature sets it.
    bool isBlockedForThermalCondition() const { return blockedForThermalCondition_; }
    virtual void setBlockedForThermalCondition(bool blocked) { blockedForThermalCondition_ = blocked; }

    // The keybag's last reported state (HTFKeybagSimulation's values), unlocked till it reports one.
    int keybagLockState() const { return keybagState_; }
    // Locking counts as locked: nothing protected can be opened once the keys are going.
    static bool _shouldTreatExtendedKeybagStateAsLocked(int state);
    // Called on the main thread at every change the keybag reports; a locked keybag passcode-locks
    // the device as a lock would.
    virtual void _keybagLockStateChangedTo(int state);

    // The passcode entered: the right one ends the passcode lock (with no passcode set every attempt
    // succeeds). A submission without a passcode (a finger) unlocks nothing and is not counted.
    // Wrong ones are counted; past the model's free ones each blocks the device for the model's
    // time, and a blocked device takes no passcode at all. On a device that asks to be erased after
    // too many, the model's last one in a row asks for a wipe.
    virtual bool attemptDeviceUnlockWithPasswordAppRequested(const std::optional<std::string>& password,
                                                             bool appRequested);
    int failedUnlockAttempts() const { return failedAttempts_; }
    // Someone is typing a passcode (some text entered), or stopped (the entry is empty again).
    void notePasscodeEntryBegan() { passcodeEntryInProgress_ = true; }
    void notePasscodeEntryCancelled() { passcodeEntryInProgress_ = false; }
    bool isPasscodeEntryInProgress() const { return passcodeEntryInProgress_; }

    // MNPasscodeKeeper
    bool passcodeKeeperHasPasscode() const override { return passcodeSet_; }
    int passcodeKeeperPasscodeStyle() const override { return currentPasscodeStyle(); }
    bool passcodeKeeperUnlockWithPasscode(const std::string& passcode) override
    {
        return attemptDeviceUnlockWithPasswordAppRequested(passcode, false);
    }
    bool passcodeKeeperPasscodeMatches(const std::string& passcode) const override;
    // The new passcode's digest replaces the old one in the saved state; the device, in use while
    // it changes, stays unlocked.
    bool passcodeKeeperSetPasscode(const std::string& passcode) override;
    std::optional<int> passcodeKeeperPasscodeLength() const override;
    std::optional<bool> passcodeKeeperPasscodeHasLetter() const override;
    std::optional<FNDate> passcodeKeeperPasscodeSetDate() const override { return passcodeSetDate_; }

    // The assertions take themselves off before they die; the last one to go lets the passcode
    // lock engage at once.
    void _addPasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion);
    void _removePasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion);

protected:
    virtual void _lockStateChangedFromTo(int, int) {}
    void loadPasscodeTraits(const FNValue& state);
    // Asked before every passcode lock; YES keeps the device as it is.
    virtual bool _shouldVetoPasscodeLock() const { return false; }
    // The device must be erased.
    virtual void _wipeDevice() {}

private:
    // Reads the saved state (at creation only).
    void loadLockState();
    // The saved block, bounded by the longest step from now; true when the bound changed it, so
    // it is saved again.
    bool loadBlock(const FNValue& state);
    // Passcode-locks a device with a passcode set, unless the subclass vetoes it.
    void passcodeLockUnlessVetoed();
    // Ends the passcode lock, remembering whether a finger or the passcode opened it.
    void openPasscodeLock(bool byFinger);
    // Applies the change, then announces what it changed.
    void changeLock(const std::function<void()>& change);
    // Counts a wrong passcode and blocks the device when it is one too many.
    void noteFailedAttempt();
    // Ends the block at its end date (at once when that has passed).
    void scheduleUnblock();
    void endBlock();
    // Keeps the count and the block in the saved state (never over a damaged file).
    void saveAttempts() const;

    const std::shared_ptr<HTFDeviceLockModel> model_;
    bool passcodeSet_ = false;
    std::optional<FNDate> lastLockDate_;
    // The stored passcode's digest and how it was made; none when it cannot be known.
    std::vector<std::uint8_t> passcodeDigest_;
    std::vector<std::uint8_t> passcodeSalt_;
    std::uint32_t passcodeRounds_ = 0;
    std::optional<int> passcodeStyle_;
    std::optional<int> passcodeLength_;
    std::optional<bool> passcodeHasLetter_;
    std::optional<FNDate> passcodeSetDate_;
    bool blocked_ = false;
    bool blockedForThermalCondition_ = false;
    bool eraseAfterFailures_ = false;
    int failedAttempts_ = 0;
    std::optional<FNDate> blockedUntil_;
    std::shared_ptr<FNTimer> unblockTimer_;
    int keybagState_ = 0;
    std::shared_ptr<FNNotificationObservation> keybagObservation_;
    bool fingerprintUnlock_ = false;
    bool passcodeLocked_ = true;
    bool unlockedOnce_ = false;
    bool bioUnlocked_ = false;
    bool passcodeEntryInProgress_ = false;
    std::vector<const HTFPasscodeLockDisableAssertion*> disableAssertions_;
    const std::shared_ptr<FNHoldSource> holdSource_;
};
