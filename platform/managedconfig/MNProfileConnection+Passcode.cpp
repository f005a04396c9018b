#include "managedconfig/MNProfileConnection.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "managedconfig/MNPasscodeKeeper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kMNPasscodeLongestSimpleLength = 6;
constexpr double kMNSecondsPerDay = 24 * 60 * 60;
// How long before a passcode reaches its maximum age the user is reminded to change it.
constexpr double kMNPasscodeReminderDays = 7;

// A number of days a profile gives; none for anything but a positive number.
std::optional<double> mnDays(const FNValue& value)
{
    if (!value.isNumber() || !std::isfinite(value.doubleValue()) || value.doubleValue() <= 0)
        return std::nullopt;
    return value.doubleValue();
}

int mnWholeDaysLeft(double seconds)
{
    return std::max(1, static_cast<int>(std::ceil(seconds / kMNSecondsPerDay)));
}

std::string mnDaysText(int days)
{
    return days == 1 ? std::string("1 day") : FNFormat("%d days", days);
}

// Characters, not bytes: a passcode of letters may hold any script.
std::size_t mnPasscodeCharacterCount(const std::string& passcode)
{
    return static_cast<std::size_t>(std::count_if(passcode.begin(), passcode.end(),
                                                  [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

bool mnPasscodeHasLetter(const std::string& passcode)
{
    return std::any_of(passcode.begin(), passcode.end(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 || (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z');
    });
}

} // namespace

void MNProfileConnection::setPasscodeKeeper(MNPasscodeKeeper* keeper)
{
    std::lock_guard lock(mutex_);
    passcodeKeeper_ = keeper;
}

void MNProfileConnection::removePasscodeKeeper(const MNPasscodeKeeper* keeper)
{
    std::lock_guard lock(mutex_);
    if (passcodeKeeper_ == keeper)
        passcodeKeeper_ = nullptr;
}

bool MNProfileConnection::isPasscodeSet() const
{
    return passcodeKeeper_ && passcodeKeeper_->passcodeKeeperHasPasscode();
}

bool MNProfileConnection::unlockDeviceWithPasscodeOutError(const std::string& passcode, FNError* error)
{
    if (passcodeKeeper_ && passcodeKeeper_->passcodeKeeperUnlockWithPasscode(passcode))
        return true;
    return FNSetError(error, {MNPasscodeErrorDomain, 1, "The passcode is not correct."});
}

std::string MNProfileConnection::localizedDescriptionOfCurrentPasscodeConstraints() const
{
    const std::int64_t length = std::max<std::int64_t>(effectiveValueForSetting(MNSettingPasscodeMinimumLength).integerValue(), 4);
    std::string text = FNFormat("The passcode must be at least %d characters long.", static_cast<int>(length));
    if (effectiveValueForSetting(MNSettingPasscodeRequiresLetter).boolValue())
        text += " It must contain at least one letter.";
    return text;
}

bool MNProfileConnection::passcodeMeetsCurrentConstraintsOutError(const std::string& passcode, FNError* error) const
{
    const std::int64_t length = std::max<std::int64_t>(effectiveValueForSetting(MNSettingPasscodeMinimumLength).integerValue(), 4);
    const bool needsLetter = effectiveValueForSetting(MNSettingPasscodeRequiresLetter).boolValue();
    if (static_cast<std::int64_t>(mnPasscodeCharacterCount(passcode)) >= length && (!needsLetter || mnPasscodeHasLetter(passcode)))
        return true;
    return FNSetError(error, {MNPasscodeErrorDomain, 2, localizedDescriptionOfCurrentPasscodeConstraints()});
}

bool MNProfileConnection::changePasscodeFromToOutError(const std::string& oldPasscode, const std::string& newPasscode,
                                                       FNError* error)
{
    if (!passcodeKeeper_ || !isPasscodeModificationAllowed())
        return FNSetError(error, {MNPasscodeErrorDomain, 3, "The passcode may not be changed."});
    if (passcodeKeeper_->passcodeKeeperHasPasscode() && !passcodeKeeper_->passcodeKeeperPasscodeMatches(oldPasscode))
        return FNSetError(error, {MNPasscodeErrorDomain, 1, "The passcode is not correct."});
    if (newPasscode.empty())
        return FNSetError(error, {MNPasscodeErrorDomain, 2, localizedDescriptionOfCurrentPasscodeConstraints()});
    if (!passcodeMeetsCurrentConstraintsOutError(newPasscode, error))
        return false;
    if (!passcodeKeeper_->passcodeKeeperSetPasscode(newPasscode))
        return FNSetError(error, {MNPasscodeErrorDomain, 4, "The passcode could not be saved."});
    // The passcode now meets the policy: what was pending about the old one is moot.
    _noteSettingQuietly(FNValue(), MNSettingPasscodeNoncompliantSince);
    setEffectiveValueForSetting(FNValue(), MNSettingPasscodeComplianceWarning);
    return true;
}

int MNProfileConnection::newPasscodeEntryScreenTypeWithOutSimplePasscodeType(int* simpleType) const
{
    const std::int64_t length = effectiveValueForSetting(MNSettingPasscodeMinimumLength).integerValue();
    int style = 0;
    int simple = length > 4 ? 1 : 0;
    if (effectiveValueForSetting(MNSettingPasscodeRequiresLetter).boolValue())
        style = 2, simple = -1;
    else if (length > kMNPasscodeLongestSimpleLength)
        style = 1, simple = -1;
    if (simpleType)
        *simpleType = simple;
    return style;
}

int MNProfileConnection::unlockScreenTypeWithOutSimplePasscodeType(int* simpleType) const
{
    const int passcodeStyle = passcodeKeeper_ && passcodeKeeper_->passcodeKeeperHasPasscode()
                                  ? passcodeKeeper_->passcodeKeeperPasscodeStyle()
                                  : 0;
    const int style = passcodeStyle <= 1 ? 0 : passcodeStyle == 2 ? 1 : 2;
    if (simpleType)
        *simpleType = style == 0 ? passcodeStyle : -1;
    return style;
}

void MNProfileConnection::_noteSettingQuietly(const FNValue& value, const std::string& setting) const
{
    if (effectiveValueForSetting(setting) != value)
        _writeSetting(value, setting);
}

std::tuple<int, std::string, std::string> MNProfileConnection::_workedOutComplianceWarning() const
{
    if (!passcodeKeeper_ || !passcodeKeeper_->passcodeKeeperHasPasscode())
        return {0, {}, {}};
    const FNDate now = FNDate::now();
    // Out of the policy: too short, or without the letter the policy asks for (what is not known
    // of the passcode is not held against it).
    const std::int64_t shortest = std::max<std::int64_t>(effectiveValueForSetting(MNSettingPasscodeMinimumLength).integerValue(), 4);
    const auto length = passcodeKeeper_->passcodeKeeperPasscodeLength();
    const auto letter = passcodeKeeper_->passcodeKeeperPasscodeHasLetter();
    const bool tooShort = length && *length < shortest;
    const bool lacksLetter = effectiveValueForSetting(MNSettingPasscodeRequiresLetter).boolValue() && letter && !*letter;
    if (tooShort || lacksLetter) {
        const auto noted = effectiveValueForSetting(MNSettingPasscodeNoncompliantSince).asDate();
        const FNDate since = noted && noted->timeIntervalSinceDate(now) <= 0 ? *noted : now;
        if (!noted || since.timeIntervalSinceDate(*noted) != 0)
            _noteSettingQuietly(since, MNSettingPasscodeNoncompliantSince);
        const std::string title = "Passcode Requirement";
        if (const auto grace = mnDays(effectiveValueForSetting(MNSettingPasscodeChangeGracePeriod))) {
            const double left = *grace * kMNSecondsPerDay - now.timeIntervalSinceDate(since);
            if (left > 0)
                return {2, title,
                        FNFormat("Your passcode no longer meets the requirements of this device's profile. Change it within %@.",
                                 mnDaysText(mnWholeDaysLeft(left)))};
        }
        return {1, title, "Your passcode no longer meets the requirements of this device's profile. Change it now."};
    }
    _noteSettingQuietly(FNValue(), MNSettingPasscodeNoncompliantSince);
    // Old enough: a reminder as the maximum age nears, a change once it is reached.
    const auto maximumAge = mnDays(effectiveValueForSetting(MNSettingPasscodeMaximumAge));
    const auto setDate = passcodeKeeper_->passcodeKeeperPasscodeSetDate();
    if (!maximumAge || !setDate)
        return {0, {}, {}};
    const double left = *maximumAge * kMNSecondsPerDay - now.timeIntervalSinceDate(*setDate);
    if (left <= 0)
        return {1, "Passcode Expired", "Your passcode has expired. Change it now."};
    if (left <= kMNPasscodeReminderDays * kMNSecondsPerDay)
        return {3, "Passcode Reminder", FNFormat("Your passcode expires in %@. Change it now?", mnDaysText(mnWholeDaysLeft(left)))};
    return {0, {}, {}};
}

int MNProfileConnection::_complianceWarningKind() const
{
    const FNValue warning = effectiveValueForSetting(MNSettingPasscodeComplianceWarning);
    if (warning.isDictionary())
        return warning["Kind"].isInteger() ? static_cast<int>(warning["Kind"].integerValue()) : 0;
    return std::get<0>(_workedOutComplianceWarning());
}

void MNProfileConnection::getPasscodeComplianceWarningLastLockDateCompletionBlock(std::optional<FNDate> lastLockDate,
                                                                                  ComplianceWarningCompletion completion) const
{
    // A warning a profile states wins over what the policy works out.
    const FNValue warning = effectiveValueForSetting(MNSettingPasscodeComplianceWarning);
    int kind = 0;
    std::string title;
    std::string message;
    if (warning.isDictionary()) {
        // A warning the profile wrote badly is no warning.
        kind = warning["Kind"].isInteger() ? static_cast<int>(warning["Kind"].integerValue()) : 0;
        title = warning["Title"].isString() ? warning["Title"].stringValue() : std::string();
        message = warning["Message"].isString() ? warning["Message"].stringValue() : std::string();
    } else {
        std::tie(kind, title, message) = _workedOutComplianceWarning();
    }
    {
        // A reminder is given once between two locks.
        std::lock_guard lock(mutex_);
        if (kind == 3 && complianceMessageSeen_ && complianceMessageSeenLockDate_ == lastLockDate)
            kind = 0;
    }
    FNQueue::main()->async([completion = std::move(completion), kind, title, message] { completion(kind, title, message); });
}

void MNProfileConnection::notifyUserHasSeenComplianceMessageWithLastLockDate(std::optional<FNDate> lastLockDate)
{
    // Only a reminder waits for the next lock; a passcode out of compliance is told every time.
    const bool reminder = _complianceWarningKind() == 3;
    std::lock_guard lock(mutex_);
    complianceMessageSeen_ = reminder;
    complianceMessageSeenLockDate_ = lastLockDate;
}

std::optional<FNDate> MNProfileConnection::lastComplianceMessageSeenLockDate() const
{
    std::lock_guard lock(mutex_);
    return complianceMessageSeenLockDate_;
}
