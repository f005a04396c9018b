#include "lockscreen/HTBiometricEventLogger.h"

#include "aggregation/AGClient.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTPlinthDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTPaycardPrearmTrigger.h"

#include <array>
#include <optional>

namespace {

constexpr std::uint32_t kBiometricLoggerFirstTraceCode = 0x2B841770;
constexpr const char* kBiometricLoggerUnlockScalar = "com.varnel.fingerprint.ht.fingerprintUnlocks";
constexpr std::array<const char*, 6> kBiometricLoggerEventNames{"ScreenWillTurnOn", "FingerOn",         "TryAgain",
                                                                "KeybagUnlock",     "UnlockAnimationStart", "PrearmMatch"};

} // namespace

std::shared_ptr<HTBiometricEventLogger> HTBiometricEventLogger::sharedInstance()
{
    static FNProcessWide<HTBiometricEventLogger> shared;
    return shared.get();
}

HTBiometricEventLogger::HTBiometricEventLogger()
    // The switches are read once, by the logger that uses them.
    : signposts_(HTPlinthDefaults().isSignpostsEnabled()), timestamps_(HTPlinthDefaults().isLogTimestampsEnabled())
{
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [this, &center](const char* name, std::function<void(const FNNotification&)> handler) {
        observations_.push_back(
            center->addObserverForName(name, nullptr, nullptr, [handler](const auto& note) { handler(*note); }));
    };
    observe(HTBacklightAboutToUndimNotification, [this](const FNNotification&) { _screenTurnedOn(); });
    observe(HTBiometricEventTimestampNotificationFingerOn,
            [this](const FNNotification& note) { _fingerOn(note.userInfo()[HTBiometricEventScreenIsOnKey].boolValue()); });
    observe(HTBiometricEventTimestampNotificationTryAgain, [this](const FNNotification&) { _tryAgain(); });
    observe(HTBiometricEventTimestampNotificationKeybagUnlock, [this](const FNNotification&) { _keybagBioUnlock(); });
    observe(HTLockScreenWillAnimateDeactivation, [this](const FNNotification&) { _unlockAnimationWillStart(); });
    observe(HTBiometricEventTimestampNotificationPrearmMatch, [this](const FNNotification&) { _prearmMatch(); });
}

HTBiometricEventLogger::~HTBiometricEventLogger() = default;

void HTBiometricEventLogger::timestampEvent(unsigned index)
{
    if (index <= 3 && signposts_)
        KNEmitTracePoint(kBiometricLoggerFirstTraceCode + 4 * index);
    if (!timestamps_)
        return;
    // An index past the table has no name: it is written as such, never read past the table.
    const char* name = index < kBiometricLoggerEventNames.size() ? kBiometricLoggerEventNames[index] : "(unknown)";
    FNLogDebug("%f PlinthPerf %s (mach: %f)", FNDate::now().timeIntervalSinceReferenceDate, std::string(name),
               FNClock::current().uptime());
}

void HTBiometricEventLogger::_screenTurnedOn() { timestampEvent(0); }

void HTBiometricEventLogger::_fingerOn(bool screenOn)
{
    fingerOnTime_ = AGMonotonicTimeGetCurrent();
    fingerOnWithScreenOn_ = screenOn;
    timestampEvent(1);
}

void HTBiometricEventLogger::_tryAgain() { timestampEvent(2); }

void HTBiometricEventLogger::_keybagBioUnlock()
{
    keybagUnlockTime_ = AGMonotonicTimeGetCurrent();
    if (fingerOnTime_ != 0)
        AGClientAddValueForScalarKey(kBiometricLoggerUnlockScalar, 1);
    timestampEvent(3);
}

void HTBiometricEventLogger::_unlockAnimationWillStart()
{
    if (fingerOnTime_ != 0 && keybagUnlockTime_ != 0)
        timestampEvent(4);
    _clearEverything();
}

void HTBiometricEventLogger::_prearmMatch() { timestampEvent(5); }

void HTBiometricEventLogger::_clearEverything()
{
    fingerOnTime_ = 0;
    keybagUnlockTime_ = 0;
    fingerOnWithScreenOn_ = false;
}
