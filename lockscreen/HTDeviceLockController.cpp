#include "lockscreen/HTDeviceLockController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNSavedFile.h"

namespace {

constexpr const char* kDeviceLockPath = "/home/Library/Security/DeviceLock.plist";

// A lock state is a dictionary whose flags, when present, are booleans (or numbers).
std::string lockStateFailure(const FNValue& state)
{
    if (!state.isDictionary())
        return "it holds no dictionary";
    for (const char* key : {"PasscodeSet", "Blocked", "FingerprintUnlock"}) {
        const FNValue& flag = state[key];
        if (!flag.isNull() && !flag.isBoolean() && !flag.isInteger())
            return FNFormat("%s is not a boolean", key);
    }
    return {};
}

} // namespace

HTDeviceLockController::HTDeviceLockController()
{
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
    blocked_ = state["Blocked"].boolValue();
    fingerprintUnlock_ = state["FingerprintUnlock"].boolValue();
    if (reading.state == FNSavedFileState::Read)
        file.keepAsPrevious(state);
}

std::shared_ptr<HTDeviceLockController> HTDeviceLockController::sharedController()
{
    static const std::shared_ptr<HTDeviceLockController> controller = std::make_shared<HTDeviceLockController>();
    return controller;
}

void HTDeviceLockController::enablePasscodeLockImmediatelyIfNecessary()
{
    if (passcodeSet_)
        passcodeLocked_ = true;
}

void HTDeviceLockController::_notePasscodeUnlocked()
{
    passcodeLocked_ = false;
    unlockedOnce_ = true;
}
