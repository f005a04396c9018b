#include "hearthfoundation/HTFDeviceLockController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSavedFile.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthfoundation/HTFPasscodeLockDisableAssertion.h"

#include <algorithm>

namespace {

constexpr const char* kDeviceLockPath = "/home/Library/Security/DeviceLock.plist";
constexpr int kFailedAttemptsBeforeErasing = 10;

// A lock state is a dictionary whose flags, when present, are booleans (or numbers).
std::string lockStateFailure(const FNValue& state)
{
    if (!state.isDictionary())
        return "it holds no dictionary";
    for (const char* key : {"PasscodeSet", "Blocked", "FingerprintUnlock", "EraseAfterFailures"}) {
        const FNValue& flag = state[key];
        if (!flag.isNull() && !flag.isBoolean() && !flag.isInteger())
            return FNFormat("%s is not a boolean", key);
    }
    if (!state["Passcode"].isNull() && !state["Passcode"].isString())
        return "Passcode is not a text";
    if (!state["PasscodeStyle"].isNull() && !state["PasscodeStyle"].isInteger())
        return "PasscodeStyle is not a number";
    return {};
}

} // namespace

namespace {

HTFDeviceLockController* deviceLockCurrentController = nullptr;

} // namespace

HTFDeviceLockController* HTFDeviceLockController::_deviceController()
{
    return deviceLockCurrentController;
}

HTFDeviceLockController::~HTFDeviceLockController()
{
    if (deviceLockCurrentController == this)
        deviceLockCurrentController = nullptr;
}

HTFDeviceLockController::HTFDeviceLockController()
    : holdSource_(FNHoldRegistry::addSource("HTFDeviceLockController", [this](FNHoldReport& report) {
          for (const HTFPasscodeLockDisableAssertion* assertion : disableAssertions_)
              report.add("passcode lock disable", assertion->identifier());
      }))
{
    deviceLockCurrentController = this;
    // The guard is a member, so a queued change never reaches a controller that is gone.
    keybagObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFKeybagLockStateDidChangeNotification, nullptr, FNQueue::main(), [this](const auto& notification) {
            const FNValue& state = notification->userInfo()["State"];
            if (!state.isInteger() || state.integerValue() < HTFKeybagSimulation::HTFKeybagStateUnlocked ||
                state.integerValue() > HTFKeybagSimulation::HTFKeybagStateDisabled) {
                FNLogError("Ignoring an unknown keybag state: %@", state);
                return;
            }
            _keybagLockStateChangedTo(static_cast<int>(state.integerValue()));
        });
    FNSavedFile file(kDeviceLockPath, "Device lock state", 64 * 1024, lockStateFailure);
    const FNSavedFile::Reading reading = file.read();
    // No file is no passcode; a copy of an earlier state does not outlive the file itself.
    if (reading.state == FNSavedFileState::Missing)
        return;
    if (!reading.hasValue()) {
        FNLogError("Device lock state %@ is damaged and no good copy is left; the device is treated as "
                   "passcode-set and locked", std::string(kDeviceLockPath));
        passcodeSet_ = true;
        return;
    }
    const FNValue& state = reading.value;
    passcodeSet_ = state["PasscodeSet"].boolValue();
    if (state["Passcode"].isString())
        passcode_ = state["Passcode"].stringValue();
    if (state["PasscodeStyle"].isInteger())
        passcodeStyle_ = static_cast<int>(state["PasscodeStyle"].integerValue());
    blocked_ = state["Blocked"].boolValue();
    fingerprintUnlock_ = state["FingerprintUnlock"].boolValue();
    eraseAfterFailures_ = state["EraseAfterFailures"].boolValue();
    if (reading.state == FNSavedFileState::Read)
        file.keepAsPrevious(state);
}

int HTFDeviceLockController::currentPasscodeStyle() const
{
    if (passcodeStyle_)
        return *passcodeStyle_;
    const std::string passcode = passcode_.value_or("");
    if (passcode.empty() || passcode.find_first_not_of("0123456789") != std::string::npos)
        return passcode.empty() ? 0 : 3;
    return passcode.size() == 4 ? 0 : passcode.size() == 6 ? 1 : 2;
}

int HTFDeviceLockController::deviceLockState() const
{
    if (blocked_)
        return HTFDeviceLockStateBlocked;
    return isPasscodeLocked() ? HTFDeviceLockStateLocked : HTFDeviceLockStateUnlocked;
}

void HTFDeviceLockController::enablePasscodeLockImmediatelyIfNecessary()
{
    if (!disableAssertions_.empty()) {
        FNLog("Not passcode locking: %d assertions disable it", static_cast<int>(disableAssertions_.size()));
        return;
    }
    passcodeLockUnlessVetoed();
}

void HTFDeviceLockController::passcodeLockUnlessVetoed()
{
    if (_shouldVetoPasscodeLock()) {
        FNLog("Not passcode locking: vetoed");
        return;
    }
    changeLock([this] {
        if (passcodeSet_)
            passcodeLocked_ = true;
    });
}

bool HTFDeviceLockController::_shouldTreatExtendedKeybagStateAsLocked(int state)
{
    return state == HTFKeybagSimulation::HTFKeybagStateLocked || state == HTFKeybagSimulation::HTFKeybagStateLocking;
}

void HTFDeviceLockController::_keybagLockStateChangedTo(int state)
{
    keybagState_ = state;
    // A locked keybag is a fact the assertions cannot undo: its keys are gone.
    if (_shouldTreatExtendedKeybagStateAsLocked(state))
        passcodeLockUnlessVetoed();
}

void HTFDeviceLockController::_notePasscodeUnlocked()
{
    const bool first = !unlockedOnce_;
    changeLock([this] {
        passcodeLocked_ = false;
        unlockedOnce_ = true;
    });
    if (first)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTFDeviceUnlockedForFirstTimeNotification,
                                                                    shared_from_this());
}

void HTFDeviceLockController::_clearBlockedState()
{
    changeLock([this] { blocked_ = false; });
}

bool HTFDeviceLockController::attemptDeviceUnlockWithPasswordAppRequested(const std::optional<std::string>& password,
                                                                         bool)
{
    if (!passcodeSet_)
        return true;
    // A passcode that cannot be known (a damaged state) is never matched.
    if (password && passcode_ && *password == *passcode_ && !blocked_) {
        failedAttempts_ = 0;
        _notePasscodeUnlocked();
        return true;
    }
    ++failedAttempts_;
    if (eraseAfterFailures_ && failedAttempts_ == kFailedAttemptsBeforeErasing)
        _wipeDevice();
    return false;
}

void HTFDeviceLockController::changeLock(const std::function<void()>& change)
{
    const bool wasLocked = isPasscodeLocked();
    const bool wasBlocked = isBlocked();
    const int wasState = deviceLockState();
    change();
    auto center = FNNotificationCenter::defaultCenter();
    if (wasState != deviceLockState())
        _lockStateChangedFromTo(wasState, deviceLockState());
    if (wasLocked != isPasscodeLocked())
        center->postNotificationName(HTFDevicePasscodeLockStateDidChangeNotification, shared_from_this());
    if (wasBlocked != isBlocked())
        center->postNotificationName(HTFDeviceBlockStateDidChangeNotification, shared_from_this());
}

void HTFDeviceLockController::_addPasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion)
{
    _removePasscodeLockDisableAssertion(assertion);
    disableAssertions_.push_back(assertion);
}

void HTFDeviceLockController::_removePasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion)
{
    std::erase(disableAssertions_, assertion);
}
