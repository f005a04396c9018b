#pragma once

#include "foundation/FNDate.h"

#include <optional>
#include <string>

// What keeps the device's passcode (the device lock registers itself): the policy service verifies
// and changes the passcode through it and never sees how it is stored. Main thread.
class MNPasscodeKeeper {
public:
    virtual ~MNPasscodeKeeper() = default;
    virtual bool passcodeKeeperHasPasscode() const = 0;
    // 0 four digits, 1 six digits, 2 a longer number, 3 letters and digits.
    virtual int passcodeKeeperPasscodeStyle() const = 0;
    // An unlock with the passcode, under the keeper's own accounting of failed attempts.
    virtual bool passcodeKeeperUnlockWithPasscode(const std::string& passcode) = 0;
    // A check that counts no attempt.
    virtual bool passcodeKeeperPasscodeMatches(const std::string& passcode) const = 0;
    // Replaces the passcode (kept only as a digest); false when it could not be saved.
    virtual bool passcodeKeeperSetPasscode(const std::string& passcode) = 0;
    // What a policy asks of the passcode set, kept beside its digest when it was set: its length in
    // characters, whether it holds a letter and when it was set; none when not known.
    virtual std::optional<int> passcodeKeeperPasscodeLength() const = 0;
    virtual std::optional<bool> passcodeKeeperPasscodeHasLetter() const = 0;
    virtual std::optional<FNDate> passcodeKeeperPasscodeSetDate() const = 0;
};
