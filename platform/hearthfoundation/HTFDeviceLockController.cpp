#include "hearthfoundation/HTFDeviceLockController.h"

#include "foundation/FNDigest.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthfoundation/HTFPasscodeLockDisableAssertion.h"
#include "managedconfig/MNProfileConnection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kDeviceLockPath = "/home/Library/Security/DeviceLock.plist";
constexpr std::uint32_t kPasscodeRounds = 10000;
// A stored count beyond this would make one attempt take minutes.
constexpr std::int64_t kPasscodeMostRounds = 1000000;
constexpr std::size_t kPasscodeSaltSize = 16;
// The style the passcode's own characters give: four or six digits, a longer number, or letters.
int deviceLockStyleOfPasscode(const std::string& passcode)
{
    if (passcode.empty() || passcode.find_first_not_of("0123456789") != std::string::npos)
        return passcode.empty() ? 0 : 3;
    return passcode.size() == 4 ? 0 : passcode.size() == 6 ? 1 : 2;
}

// Characters, not bytes: a passcode of letters may hold any script.
int passcodeCharacterCount(const std::string& passcode)
{
    return static_cast<int>(std::count_if(passcode.begin(), passcode.end(),
                                          [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

bool passcodeHasLetter(const std::string& passcode)
{
    return std::any_of(passcode.begin(), passcode.end(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 || (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z');
    });
}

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
    if (!state["Passcode"].isNull())
        return "it keeps a passcode in the clear";
    const FNValue& digest = state["PasscodeDigest"];
    const FNValue& salt = state["PasscodeSalt"];
    const FNValue& rounds = state["PasscodeRounds"];
    if (!digest.isNull() || !salt.isNull() || !rounds.isNull()) {
        if (!digest.asData() || digest.asData()->size() != sizeof(FNSHA256Digest))
            return "PasscodeDigest is not a digest";
        if (!salt.asData() || salt.asData()->size() < 8 || salt.asData()->size() > 64)
            return "PasscodeSalt is not a salt";
        if (!rounds.isInteger() || rounds.integerValue() < 1 || rounds.integerValue() > kPasscodeMostRounds)
            return "PasscodeRounds is out of range";
    }
    if (!state["PasscodeStyle"].isNull() && !state["PasscodeStyle"].isInteger())
        return "PasscodeStyle is not a number";
    const FNValue& failures = state["FailedAttempts"];
    if (!failures.isNull() && (!failures.isInteger() || failures.integerValue() < 0))
        return "FailedAttempts is not a count";
    // A BlockedUntil that is no date damages only the block, which the loader bounds.
    return {};
}

FNSavedFile deviceLockStateFile()
{
    return FNSavedFile(kDeviceLockPath, "Device lock state", 64 * 1024, lockStateFailure);
}

HTFDeviceLockController* deviceLockCurrentController = nullptr;

} // namespace

HTFDeviceLockController* HTFDeviceLockController::_deviceController()
{
    return deviceLockCurrentController;
}

HTFDeviceLockController::~HTFDeviceLockController()
{
    if (unblockTimer_)
        unblockTimer_->invalidate();
    if (deviceLockCurrentController == this)
        deviceLockCurrentController = nullptr;
    MNProfileConnection::sharedConnection()->removePasscodeKeeper(this);
}

std::shared_ptr<HTFDeviceLockModel> HTFDeviceLockController::_selectDeviceLockModel()
{
    return std::make_shared<HTFDeviceLockModel>();
}

HTFDeviceLockController::HTFDeviceLockController() : HTFDeviceLockController(_selectDeviceLockModel()) {}

HTFDeviceLockController::HTFDeviceLockController(std::shared_ptr<HTFDeviceLockModel> model)
    : model_(model ? std::move(model) : _selectDeviceLockModel())
    , holdSource_(FNHoldRegistry::addSource("HTFDeviceLockController", [this](FNHoldReport& report) {
          for (const HTFPasscodeLockDisableAssertion* assertion : disableAssertions_)
              report.add("passcode lock disable", assertion->identifier());
      }))
{
    deviceLockCurrentController = this;
    MNProfileConnection::sharedConnection()->setPasscodeKeeper(this);
    // The guard is a member, so a queued change never reaches a controller that is gone. The
    // keybag is asked for its state when the change is heard: changes queued meanwhile are stale.
    keybagObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFKeybagLockStateDidChangeNotification, nullptr, FNQueue::main(), [this](const auto&) {
            const int state = HTFKeybagSimulation::sharedInstance()->lockState();
            if (state < HTFKeybagSimulation::HTFKeybagStateUnlocked || state > HTFKeybagSimulation::HTFKeybagStateDisabled) {
                FNLogError("Ignoring an unknown keybag state: %d", state);
                return;
            }
            _keybagLockStateChangedTo(state);
        });
    loadLockState();
    // The keys are as the state read says: locked with a passcode until it is entered.
    HTFKeybagSimulation::sharedInstance()->followDeviceLock(passcodeSet_, isPasscodeLocked());
}

void HTFDeviceLockController::loadLockState()
{
    FNSavedFile file = deviceLockStateFile();
    const FNSavedFile::Reading reading = file.read();
    // No file is no passcode; a copy of an earlier state does not outlive the file itself. Without a
    // passcode nothing ever locked the device's data, so it counts as unlocked since boot.
    if (reading.state == FNSavedFileState::Missing) {
        unlockedOnce_ = true;
        return;
    }
    if (!reading.hasValue()) {
        FNLogError("Device lock state %@ is damaged and no good copy is left; the device is treated as "
                   "passcode-set and locked", std::string(kDeviceLockPath));
        passcodeSet_ = true;
        return;
    }
    const FNValue& state = reading.value;
    passcodeSet_ = state["PasscodeSet"].boolValue();
    if (const FNData* digest = state["PasscodeDigest"].asData()) {
        // A state that keeps a passcode has one, whatever its flag says.
        if (!passcodeSet_)
            FNLogError("Device lock state %@ keeps a passcode but does not say it is set; the passcode stays set",
                       std::string(kDeviceLockPath));
        passcodeSet_ = true;
        passcodeDigest_ = *digest;
        passcodeSalt_ = *state["PasscodeSalt"].asData();
        passcodeRounds_ = static_cast<std::uint32_t>(state["PasscodeRounds"].integerValue());
    }
    unlockedOnce_ = !passcodeSet_;
    if (state["PasscodeStyle"].isInteger())
        passcodeStyle_ = static_cast<int>(state["PasscodeStyle"].integerValue());
    // What a policy asks of the passcode: a value of the wrong kind only leaves it unknown.
    loadPasscodeTraits(state);
    // A count beyond the last step blocks no longer than the last step does.
    failedAttempts_ = static_cast<int>(std::min<std::int64_t>(state["FailedAttempts"].integerValue(), 1000));
    const bool blockBounded = loadBlock(state);
    if (blocked_)
        scheduleUnblock();
    // Kept bounded across restarts too.
    if (blockBounded && reading.state == FNSavedFileState::Read)
        saveAttempts();
    fingerprintUnlock_ = state["FingerprintUnlock"].boolValue();
    eraseAfterFailures_ = state["EraseAfterFailures"].boolValue();
    if (reading.state == FNSavedFileState::Read)
        file.keepAsPrevious(state);
}

bool HTFDeviceLockController::loadBlock(const FNValue& state)
{
    const FNValue& until = state["BlockedUntil"];
    const bool isDate = until.isInteger() || until.isReal();
    const double end = isDate ? until.doubleValue() : std::numeric_limits<double>::quiet_NaN();
    const FNDate now = FNDate::now();
    // A block the state says is over, or never began, is none; an end it cannot read (no date, not
    // a number) blocks as a damaged state does, but for no longer than the longest step from now.
    const bool notOver = !isDate || !(end <= now.timeIntervalSinceReferenceDate);
    blocked_ = state["Blocked"].boolValue() || (!until.isNull() && notOver);
    if (!blocked_)
        return false;
    const double longest = model_->longestBlockSeconds();
    const FNDate latest = now.dateByAddingTimeInterval(longest);
    if (std::isfinite(end) && FNDate{end}.timeIntervalSinceDate(latest) <= 0) {
        blockedUntil_ = FNDate{end};
        return false;
    }
    FNLogError("Device lock state %@ has a block %@; it lasts %d minutes from now", std::string(kDeviceLockPath),
               std::string(std::isfinite(end) ? "longer than the longest step" : "without an end it can tell"),
               static_cast<int>(longest / 60));
    blockedUntil_ = latest;
    return true;
}

FNValue HTFDeviceLockController::lockStateForPasscode(const std::string& passcode)
{
    const FNData salt = FNRandomBytes(kPasscodeSaltSize);
    return FNValue::dictionary({{"PasscodeSet", true},
                                {"PasscodeDigest", FNPBKDF2SHA256(passcode, salt, kPasscodeRounds, sizeof(FNSHA256Digest))},
                                {"PasscodeSalt", salt},
                                {"PasscodeRounds", static_cast<std::int64_t>(kPasscodeRounds)},
                                {"PasscodeStyle", deviceLockStyleOfPasscode(passcode)},
                                {"PasscodeLength", static_cast<std::int64_t>(passcodeCharacterCount(passcode))},
                                {"PasscodeHasLetter", passcodeHasLetter(passcode)},
                                {"PasscodeSetDate", FNDate::now()}});
}

void HTFDeviceLockController::loadPasscodeTraits(const FNValue& state)
{
    const FNValue& length = state["PasscodeLength"];
    passcodeLength_ = length.isInteger() && length.integerValue() > 0 && length.integerValue() < 1024
                          ? std::optional<int>(static_cast<int>(length.integerValue()))
                          : std::nullopt;
    passcodeHasLetter_ = state["PasscodeHasLetter"].isBoolean() ? std::optional<bool>(state["PasscodeHasLetter"].boolValue()) : std::nullopt;
    passcodeSetDate_ = state["PasscodeSetDate"].asDate();
}

std::optional<int> HTFDeviceLockController::passcodeKeeperPasscodeLength() const
{
    if (!passcodeSet_)
        return std::nullopt;
    if (passcodeLength_)
        return passcodeLength_;
    // A passcode set before its length was kept: the simple styles tell it.
    const int style = currentPasscodeStyle();
    return style == 0 ? std::optional<int>(4) : style == 1 ? std::optional<int>(6) : std::nullopt;
}

std::optional<bool> HTFDeviceLockController::passcodeKeeperPasscodeHasLetter() const
{
    if (!passcodeSet_)
        return std::nullopt;
    if (passcodeHasLetter_)
        return passcodeHasLetter_;
    // Only a style of letters and digits may hold one.
    return currentPasscodeStyle() == 3 ? std::nullopt : std::optional<bool>(false);
}

int HTFDeviceLockController::currentPasscodeStyle() const
{
    return passcodeStyle_.value_or(0);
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
        if (passcodeSet_) {
            passcodeLocked_ = true;
            bioUnlocked_ = false;
        }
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
    if (_shouldTreatExtendedKeybagStateAsLocked(state) && !isPasscodeLocked())
        passcodeLockUnlessVetoed();
}

void HTFDeviceLockController::_notePasscodeUnlocked()
{
    openPasscodeLock(false);
}

void HTFDeviceLockController::_noteBiometricUnlocked()
{
    openPasscodeLock(true);
}

bool HTFDeviceLockController::isInBioUnlockState()
{
    const auto* controller = _deviceController();
    return controller && controller->bioUnlocked_ && !controller->isPasscodeLocked();
}

void HTFDeviceLockController::openPasscodeLock(bool byFinger)
{
    const bool first = !unlockedOnce_;
    changeLock([this, byFinger] {
        passcodeLocked_ = false;
        unlockedOnce_ = true;
        bioUnlocked_ = byFinger;
    });
    if (first)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTFDeviceUnlockedForFirstTimeNotification,
                                                                    shared_from_this());
}

void HTFDeviceLockController::_clearBlockedState()
{
    endBlock();
}

void HTFDeviceLockController::endBlock()
{
    if (unblockTimer_)
        unblockTimer_->invalidate();
    unblockTimer_.reset();
    const bool wasBlocked = blocked_;
    changeLock([this] {
        blocked_ = false;
        blockedUntil_.reset();
    });
    if (wasBlocked)
        saveAttempts();
}

void HTFDeviceLockController::scheduleUnblock()
{
    if (unblockTimer_)
        unblockTimer_->invalidate();
    const double remaining = std::max(blockedUntil_->timeIntervalSinceDate(FNDate::now()), 0.0);
    unblockTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(remaining, false, [this](FNTimer&) {
        unblockTimer_.reset();
        endBlock();
    });
}

void HTFDeviceLockController::noteFailedAttempt()
{
    ++failedAttempts_;
    if (failedAttempts_ > model_->freeFailedAttempts()) {
        blockedUntil_ = FNDate::now().dateByAddingTimeInterval(model_->blockSecondsAfterFailures(failedAttempts_));
        changeLock([this] { blocked_ = true; });
        scheduleUnblock();
    }
    saveAttempts();
    if (eraseAfterFailures_ && failedAttempts_ == model_->failedAttemptsBeforeErasing())
        _wipeDevice();
}

void HTFDeviceLockController::saveAttempts() const
{
    FNSavedFile file = deviceLockStateFile();
    const FNSavedFile::Reading reading = file.read();
    if (!reading.hasValue() || reading.state != FNSavedFileState::Read)
        return;
    FNValue state = reading.value;
    state.set("FailedAttempts", static_cast<std::int64_t>(failedAttempts_));
    state.set("Blocked", blocked_);
    if (blocked_ && blockedUntil_)
        state.set("BlockedUntil", blockedUntil_->timeIntervalSinceReferenceDate);
    else
        state.remove("BlockedUntil");
    if (!file.write(state))
        FNLogError("Could not keep the failed passcode attempts in %@", std::string(kDeviceLockPath));
}

bool HTFDeviceLockController::attemptDeviceUnlockWithPasswordAppRequested(const std::optional<std::string>& password,
                                                                         bool)
{
    if (!passcodeSet_)
        return true;
    // A finger gives no passcode: nothing was tried, so nothing counts against the user.
    if (!password)
        return false;
    // A blocked device takes no passcode, right or wrong, and counts none.
    if (blocked_)
        return false;
    // A passcode that cannot be known (a damaged state) is never matched.
    if (passcodeKeeperPasscodeMatches(*password)) {
        const bool hadFailures = failedAttempts_ > 0;
        failedAttempts_ = 0;
        if (hadFailures)
            saveAttempts();
        _notePasscodeUnlocked();
        return true;
    }
    noteFailedAttempt();
    return false;
}

bool HTFDeviceLockController::passcodeKeeperPasscodeMatches(const std::string& passcode) const
{
    // A passcode that cannot be known (a damaged state) is never matched.
    return !passcodeDigest_.empty() &&
           FNConstantTimeEqual(FNPBKDF2SHA256(passcode, passcodeSalt_, passcodeRounds_, passcodeDigest_.size()),
                               passcodeDigest_);
}

bool HTFDeviceLockController::passcodeKeeperSetPasscode(const std::string& passcode)
{
    FNSavedFile file = deviceLockStateFile();
    const FNSavedFile::Reading reading = file.read();
    FNValue state = reading.hasValue() ? reading.value : FNValue::dictionary();
    const FNValue entries = lockStateForPasscode(passcode);
    for (const auto& [key, value] : *entries.asDictionary())
        state.set(key, value);
    // A damaged file is never written over, and what is not saved does not take effect.
    if (!file.write(state))
        return false;
    changeLock([&] {
        passcodeSet_ = true;
        passcodeDigest_ = *entries["PasscodeDigest"].asData();
        passcodeSalt_ = *entries["PasscodeSalt"].asData();
        passcodeRounds_ = static_cast<std::uint32_t>(entries["PasscodeRounds"].integerValue());
        passcodeStyle_ = static_cast<int>(entries["PasscodeStyle"].integerValue());
        loadPasscodeTraits(entries);
        passcodeLocked_ = false;
        failedAttempts_ = 0;
        bioUnlocked_ = false;
    });
    return true;
}

void HTFDeviceLockController::changeLock(const std::function<void()>& change)
{
    const bool wasLocked = isPasscodeLocked();
    const bool wasBlocked = isBlocked();
    const int wasState = deviceLockState();
    change();
    if (!wasLocked && isPasscodeLocked())
        lastLockDate_ = FNDate::now();
    auto center = FNNotificationCenter::defaultCenter();
    if (wasState != deviceLockState())
        _lockStateChangedFromTo(wasState, deviceLockState());
    if (wasLocked != isPasscodeLocked())
        center->postNotificationName(HTFDevicePasscodeLockStateDidChangeNotification, shared_from_this(),
                                     FNValue::dictionary({{HTFDevicePasscodeLockStateWasPasscodeLockedKey, FNValue(wasLocked)}}));
    if (wasBlocked != isBlocked())
        center->postNotificationName(HTFDeviceBlockStateDidChangeNotification, shared_from_this());
    HTFKeybagSimulation::sharedInstance()->followDeviceLock(passcodeSet_, isPasscodeLocked());
}

void HTFDeviceLockController::_addPasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion)
{
    _removePasscodeLockDisableAssertion(assertion);
    disableAssertions_.push_back(assertion);
}

void HTFDeviceLockController::_removePasscodeLockDisableAssertion(const HTFPasscodeLockDisableAssertion* assertion)
{
    // The passcode lock engages as soon as nothing holds it off (no grace period): the interface's
    // own assertion ends when it locks, so every lock of the interface brings the passcode back.
    if (std::erase(disableAssertions_, assertion) && disableAssertions_.empty() && passcodeSet_ && !isPasscodeLocked())
        passcodeLockUnlessVetoed();
}
