/*
 * Checks SIM PIN and PUK codes for the simulated radio against salted, stretched digests and moves
 * the SIM between ready, PIN-locked, PUK-locked and permanently locked. A lock description is
 * built by one method and read by another into the radio's lock state, against which the unlock
 * methods compare codes and count attempts down. The radio's mutex guards that state; the unlock
 * methods release it before posting, since an observer may call straight back into the radio. The
 * free functions forward to the shared radio.
 */
#include "telephony/TYSIMSupport.h"

#include "foundation/FNClock.h"
#include "foundation/FNDigest.h"
#include "foundation/FNLog.h"
#include "telephony/TYTelephonyCenter.h"

namespace {

// Enough stretching that a digest in a device file is no shortcut to the code.
constexpr std::uint32_t kSIMCodeRounds = 2000;
constexpr std::size_t kSIMCodeSaltSize = 16;

FNData digestOf(const std::string& code, const FNData& salt, std::uint32_t rounds)
{
    return FNPBKDF2SHA256(code, salt, rounds, sizeof(FNSHA256Digest));
}

bool matches(const std::string& code, const FNData& digest, const FNData& salt, std::uint32_t rounds)
{
    // An empty digest means the description carried no such code, so nothing matches it; an empty
    // code never matches either.
    if (digest.empty() || code.empty())
        return false;
    return FNConstantTimeEqual(digestOf(code, salt, rounds), digest);
}

FNData dataOf(const FNValue& value)
{
    const FNData* data = value.asData();
    return data ? *data : FNData();
}

FNValue statusInfo(const std::string& status)
{
    return FNValue::dictionary({{kTYSIMSupportSIMStatus, status}});
}

} // namespace

FNValue TYSimulatedRadio::SIMLockDescription(const std::string& PIN, const std::string& PUK, int PINAttempts, int PUKAttempts)
{
    // Separate salts give different digests even when PIN and PUK are equal.
    const FNData PINSalt = FNRandomBytes(kSIMCodeSaltSize);
    const FNData PUKSalt = FNRandomBytes(kSIMCodeSaltSize);
    return FNValue::dictionary({{"PINDigest", digestOf(PIN, PINSalt, kSIMCodeRounds)},
                                {"PINSalt", PINSalt},
                                {"PUKDigest", digestOf(PUK, PUKSalt, kSIMCodeRounds)},
                                {"PUKSalt", PUKSalt},
                                {"Rounds", static_cast<std::int64_t>(kSIMCodeRounds)},
                                {"PINAttempts", static_cast<std::int64_t>(PINAttempts)},
                                {"PUKAttempts", static_cast<std::int64_t>(PUKAttempts)}});
}

// Checks everything before writing the first field, so a rejected description leaves no
// half-filled lock. The PUK parts are optional; without a PUK digest no PUK is accepted.
void TYSimulatedRadio::loadSIMLock(const FNValue& described)
{
    if (described.isNull())
        return;
    if (!described.isDictionary() || !described["PINDigest"].asData() || !described["PINSalt"].asData()) {
        FNLog("Ignoring \"SIMLock\" of the radio: not a dictionary with a PIN digest and salt");
        return;
    }
    const std::int64_t rounds = described["Rounds"].integerValue();
    // Each check of a code costs this many rounds while the mutex is held, so the upper bound
    // limits how long one unlock can take.
    if (rounds < 1 || rounds > 1'000'000) {
        FNLog("Ignoring \"SIMLock\" of the radio: %d rounds", static_cast<int>(rounds));
        return;
    }
    auto attempts = [&](const char* key, int fallback) {
        const std::int64_t value = described[key].integerValue();
        // Counts outside 1 to 99 fall back: a PINAttempts of 0 or 120 becomes 3.
        return value >= 1 && value <= 99 ? static_cast<int>(value) : fallback;
    };
    SIMLock_.described = true;
    SIMLock_.PINDigest = dataOf(described["PINDigest"]);
    SIMLock_.PINSalt = dataOf(described["PINSalt"]);
    SIMLock_.PUKDigest = dataOf(described["PUKDigest"]);
    SIMLock_.PUKSalt = dataOf(described["PUKSalt"]);
    SIMLock_.rounds = static_cast<std::uint32_t>(rounds);
    SIMLock_.PINAttempts = SIMLock_.PINAttemptsLeft = attempts("PINAttempts", 3);
    SIMLock_.PUKAttempts = SIMLock_.PUKAttemptsLeft = attempts("PUKAttempts", 10);
}

// With three attempts, wrong PINs leave 2, then 1 with the SIM still PIN-locked, then 0 and
// PUK-locked. Without a lock description every PIN counts as wrong.
void TYSimulatedRadio::unlockWithPIN(const std::string& PIN)
{
    std::string status;
    bool right = false;
    {
        std::lock_guard lock(mutex_);
        // Noted before the status check, so requests ignored because the SIM is not PIN-locked
        // show up too.
        SIMLock_.requests.emplace_back("TYSIMSupportPINUnlock", FNClock::current().uptime());
        if (SIMStatus_ != std::optional<std::string>(kTYSIMSupportSIMStatusPINLocked))
            return;
        right = SIMLock_.described && matches(PIN, SIMLock_.PINDigest, SIMLock_.PINSalt, SIMLock_.rounds);
        if (right) {
            SIMLock_.PINAttemptsLeft = SIMLock_.PINAttempts;
            status = kTYSIMSupportSIMStatusReady;
        } else {
            --SIMLock_.PINAttemptsLeft;
            status = SIMLock_.PINAttemptsLeft > 0 ? kTYSIMSupportSIMStatusPINLocked : kTYSIMSupportSIMStatusPUKLocked;
        }
    }
    if (!right)
        TYTelephonyCenterPost(kTYSIMSupportSIMPINEntryErrorNotification, statusInfo(status));
    // After a wrong PIN with attempts left the status has not changed, so only the entry error
    // goes out.
    if (status != kTYSIMSupportSIMStatusPINLocked)
        reportSIMStatus(status);
}

void TYSimulatedRadio::unlockWithPUK(const std::string& PUK, const std::string& newPIN)
{
    std::string status;
    bool right = false;
    {
        std::lock_guard lock(mutex_);
        SIMLock_.requests.emplace_back("TYSIMSupportPUKUnlock", FNClock::current().uptime());
        if (SIMStatus_ != std::optional<std::string>(kTYSIMSupportSIMStatusPUKLocked))
            return;
        // An empty new PIN fails even with the right PUK and costs an attempt; once stored, it
        // could never be matched again.
        right = SIMLock_.described && !newPIN.empty() &&
                matches(PUK, SIMLock_.PUKDigest, SIMLock_.PUKSalt, SIMLock_.rounds);
        if (right) {
            SIMLock_.PINSalt = FNRandomBytes(kSIMCodeSaltSize);
            // Uses the lock's own round count, as later checks do; with another count the new PIN
            // would never match.
            SIMLock_.PINDigest = digestOf(newPIN, SIMLock_.PINSalt, SIMLock_.rounds);
            SIMLock_.PINAttemptsLeft = SIMLock_.PINAttempts;
            SIMLock_.PUKAttemptsLeft = SIMLock_.PUKAttempts;
            status = kTYSIMSupportSIMStatusReady;
        } else {
            --SIMLock_.PUKAttemptsLeft;
            // The last wrong PUK is final: once permanently locked, both unlock methods return
            // early.
            status = SIMLock_.PUKAttemptsLeft > 0 ? kTYSIMSupportSIMStatusPUKLocked : kTYSIMSupportSIMStatusPermanentlyLocked;
        }
    }
    if (!right)
        TYTelephonyCenterPost(kTYSIMSupportSIMPUKEntryErrorNotification, statusInfo(status));
    if (status != kTYSIMSupportSIMStatusPUKLocked)
        reportSIMStatus(status);
}

int TYSimulatedRadio::remainingPINAttempts() const
{
    std::lock_guard lock(mutex_);
    // -1 tells an undescribed lock apart from one with 0 attempts left.
    return SIMLock_.described ? SIMLock_.PINAttemptsLeft : -1;
}

int TYSimulatedRadio::remainingPUKAttempts() const
{
    std::lock_guard lock(mutex_);
    return SIMLock_.described ? SIMLock_.PUKAttemptsLeft : -1;
}

bool TYSimulatedRadio::SIMHasPIN(const std::string& PIN) const
{
    std::lock_guard lock(mutex_);
    return SIMLock_.described && matches(PIN, SIMLock_.PINDigest, SIMLock_.PINSalt, SIMLock_.rounds);
}

std::vector<std::pair<std::string, double>> TYSimulatedRadio::unlockRequests() const
{
    std::lock_guard lock(mutex_);
    return SIMLock_.requests;
}

void TYSimulatedRadio::reportNewSIMInserted(const std::string& status)
{
    // Status first, so an observer of the insertion that asks for the SIM status gets the new one.
    reportSIMStatus(status);
    TYTelephonyCenterPost(kTYSIMSupportSIMNewInsertionNotification);
}

void TYSimulatedRadio::reportNetworkPersonalizationError(const std::string& status)
{
    TYTelephonyCenterPost(kTYSIMSupportSIMNetworkPersonalizationErrorNotification, statusInfo(status));
}

void TYSIMSupportPINUnlock(const std::string& PIN)
{
    TYSimulatedRadio::sharedInstance()->unlockWithPIN(PIN);
}

void TYSIMSupportPUKUnlock(const std::string& PUK, const std::string& newPIN)
{
    TYSimulatedRadio::sharedInstance()->unlockWithPUK(PUK, newPIN);
}

int TYSIMSupportGetRemainingPINAttempts()
{
    return TYSimulatedRadio::sharedInstance()->remainingPINAttempts();
}

int TYSIMSupportGetRemainingPUKAttempts()
{
    return TYSimulatedRadio::sharedInstance()->remainingPUKAttempts();
}
