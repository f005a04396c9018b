#include "device/HTPowerNotifications.h"

#include "core/HTDebugDefaults.h"
#include "device/HTBatteryUsage.h"
#include "device/HTPowerAssertionContext.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "groundwork/GWCommon.h"
#include "kernel/KNSystemInformation.h"
#include "power/PMSNotificationPort.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSRegistryEntry.h"

#include <memory>
#include <set>

namespace {

constexpr const char* kEnableIdleSleepAssertionName = "com.varnel.hearth.enableidlesleep";
constexpr const char* kNoIdleSleepAssertionName = "com.varnel.hearth.idle";
// The kernel's wake reason is read into a buffer of this size.
constexpr std::size_t kWakeReasonBufferSize = 256;

struct PowerState {
    bool goingToSleep = false;
    bool poweringOn = false;
    bool bootComplete = false;
    PMSConnection rootPowerPort = 0;
    std::shared_ptr<PMSNotificationPort> notificationPort;
    std::optional<std::set<std::string>> idleSleepReasons;
    PMSAssertionID noIdleSleepAssertion = 0;
    bool noIdleSleepAssertionHeld = false;
    PMSAssertionID enableIdleSleepAssertion = 0;
    bool trackingPowerEvents = false;
    std::optional<int> scheduledEventsToken;
    std::optional<FNValue> scheduledEvents;
    std::optional<FNValue::Array> sleepWakeHistory;
};

PowerState& powerState()
{
    // Never destroyed: its port's run-loop source must not outlive the run loop at exit.
    static auto* power = [] {
        auto* made = new PowerState;
        FNHoldRegistry::addProcessWideSource("HTPowerNotifications", [made](FNHoldReport& report) {
            if (made->idleSleepReasons)
                report.addEach("idle sleep prevented", *made->idleSleepReasons);
        });
        return made;
    }();
    return *power;
}

const FNProcessStateReset kResetPower([] { powerState() = PowerState(); });

std::string formattedNow()
{
    static const auto formatter = [] {
        auto made = std::make_shared<FNDateFormatter>();
        made->setLocale(FNLocale::localeWithLocaleIdentifier("en_US_POSIX"));
        made->setDateFormat("yyyy-MM-dd HH:mm:ss ZZZ");
        return made;
    }();
    return formatter->stringFromDate(FNClock::current().now());
}

void recordHistoryEntry(const char* type)
{
    PowerState& power = powerState();
    if (!power.trackingPowerEvents)
        return;
    FNValue entry = FNValue::dictionary({{"time", formattedNow()}, {"type", type}});
    if (std::string_view(type) == "Wake") {
        std::string reason = KNSysctlStringByName("kern.wakereason").value_or("");
        if (reason.size() >= kWakeReasonBufferSize)
            reason.resize(kWakeReasonBufferSize - 1);
        if (!reason.empty())
            entry.set("reason", reason);
    }
    entry.set("usage", HTGetBatteryUsageTime());
    entry.set("standby", HTGetStandbyTime());
    if (!power.sleepWakeHistory)
        power.sleepWakeHistory.emplace();
    FNValue::Array& history = *power.sleepWakeHistory;
    if (history.size() >= kHTSleepWakeHistoryLimit)
        history.erase(history.begin());
    history.push_back(std::move(entry));
}

void postPowerNotification(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

void noteScheduledPowerEventsChanged()
{
    const FNValue events = PMSCopyScheduledPowerEvents();
    const FNValue::Array* list = events.asArray();
    if (!list)
        return;
    PowerState& power = powerState();
    if (!power.scheduledEvents)
        power.scheduledEvents = FNValue::dictionary();
    for (const FNValue& event : *list) {
        const std::optional<FNDate> time = event["time"].asDate();
        if (!time) {
            FNLog("Ignoring a scheduled power event without a time: %@", event);
            continue;
        }
        const std::string key = FNFormat("%f", time->timeIntervalSinceReferenceDate);
        FNValue::Dictionary& byTime = power.scheduledEvents->mutableDictionary();
        auto found = byTime.find(key);
        if (found == byTime.end()) {
            byTime.emplace(key, FNValue::array({event}));
            continue;
        }
        FNValue::Array& sameTime = found->second.mutableArray();
        const bool known = std::any_of(sameTime.begin(), sameTime.end(), [&](const FNValue& other) {
            return other["scheduledby"] == event["scheduledby"];
        });
        if (!known)
            sameTime.push_back(event);
    }
}

} // namespace

bool HTWorkspaceIsSystemGoingToSleep()
{
    return powerState().goingToSleep;
}

bool HTWorkspaceIsSystemPoweringOn()
{
    return powerState().poweringOn;
}

bool HTWorkspaceIsSystemBootComplete()
{
    return powerState().bootComplete;
}

void HTWorkspaceNoteSystemBootComplete()
{
    PowerState& power = powerState();
    auto rootDomain = PMSRegistryEntry::fromPath(kPMSRootDomainRegistryPath);
    if (rootDomain)
        rootDomain->setProperty("System Boot Complete", true);
    power.rootPowerPort = PMSRegisterForSystemPower(&HTWorkspaceHandlePowerMessage, &power.notificationPort);
    if (power.notificationPort)
        FNRunLoop::current()->addSourceForMode(power.notificationPort->runLoopSource(), kFNRunLoopDefaultMode);
    if (!HTDebugDisableIdleSleep) {
        if (rootDomain)
            rootDomain->setProperty("System Idle Seconds", 5);
        PMSAssertionCreateWithName(kPMSAssertionTypeEnableIdleSleep, kPMSAssertionLevelOn,
                                   kEnableIdleSleepAssertionName, &power.enableIdleSleepAssertion);
    }
    HTWorkspaceSetPreventIdleSleepForReason(true, std::nullopt);
    power.bootComplete = true;
    FNLogDebug("%s()", "HTWorkspaceNoteSystemBootComplete");
}

void HTWorkspaceSetPreventIdleSleepForReason(bool prevent, const std::optional<std::string>& reason)
{
    PowerState& power = powerState();
    FN_ASSERT(!power.bootComplete || reason, "you must supply a preventIdleSleep reason");
    if (reason) {
        if (!power.idleSleepReasons)
            power.idleSleepReasons.emplace();
        if (prevent)
            power.idleSleepReasons->insert(*reason);
        else
            power.idleSleepReasons->erase(*reason);
    }
    const bool release = !prevent && (!power.idleSleepReasons || power.idleSleepReasons->empty());
    if (!release && !power.noIdleSleepAssertionHeld) {
        power.noIdleSleepAssertionHeld =
            PMSAssertionCreateWithName(kPMSAssertionTypeNoIdleSleep, kPMSAssertionLevelOn, kNoIdleSleepAssertionName,
                                       &power.noIdleSleepAssertion) == kPMSReturnSuccess;
    } else if (release && power.noIdleSleepAssertionHeld) {
        PMSAssertionRelease(power.noIdleSleepAssertion);
        power.noIdleSleepAssertionHeld = false;
    }
}

void HTWorkspaceHandlePowerMessage(std::uint32_t messageType, std::intptr_t notificationID)
{
    FNLogDebug("Got power notification %u", messageType);
    PowerState& power = powerState();
    switch (messageType) {
    case kPMSMessageCanSystemSleep:
        PMSAllowPowerChange(power.rootPowerPort, notificationID);
        break;
    case kPMSMessageSystemWillSleep:
        HTUpdateBatteryUsageTime(false);
        power.goingToSleep = true;
        power.poweringOn = false;
        recordHistoryEntry("Sleep");
        PMSAllowPowerChange(power.rootPowerPort, notificationID);
        postPowerNotification(HTWorkspaceWillSleepNotification);
        break;
    case kPMSMessageSystemWillPowerOn:
        power.poweringOn = true;
        break;
    case kPMSMessageSystemWillNotSleep:
    case kPMSMessageSystemHasPoweredOn:
        power.goingToSleep = false;
        // The time asleep is not usage.
        HTUpdateBatteryUsageTime(true);
        recordHistoryEntry("Wake");
        postPowerNotification(HTWorkspaceDidWakeFromSleepNotification);
        break;
    default:
        break;
    }
}

void HTWorkspaceSetObservesScheduledPowerEvents(bool observe)
{
    PowerState& power = powerState();
    if (observe == power.trackingPowerEvents)
        return;
    power.trackingPowerEvents = observe;
    auto center = FCNotifyCenter::sharedInstance();
    if (observe) {
        power.scheduledEventsToken = center->registerDispatch(kPMSSchedulePowerEventNotification, FNQueue::main(),
                                                              [](int) { noteScheduledPowerEventsChanged(); });
        return;
    }
    if (power.scheduledEventsToken)
        center->cancel(*power.scheduledEventsToken);
    power.scheduledEventsToken.reset();
    power.scheduledEvents.reset();
    power.sleepWakeHistory.reset();
}

FNValue HTWorkspaceCopyScheduledPowerEvents()
{
    return powerState().scheduledEvents.value_or(FNValue());
}

FNValue HTWorkspaceCopySleepWakeHistory()
{
    const auto& history = powerState().sleepWakeHistory;
    return history ? FNValue(*history) : FNValue();
}

void HTEnumeratePowerAssertionsByProcess(
    const std::function<void(const std::string&, const std::string&, const std::string&)>& block)
{
    if (!block)
        return;
    std::map<int, FNValue::Array> byProcess;
    if (PMSCopyAssertionsByProcess(&byProcess) != kPMSReturnSuccess)
        return;
    auto context = std::make_shared<HTPowerAssertionContext>(block);
    const FNDate now = FNClock::current().now();
    for (const auto& [processIdentifier, assertions] : byProcess) {
        std::optional<std::string> command;
        if (!KNLookupProcessByIdentifier(processIdentifier, &command))
            continue;
        context->setProcessName(command.value_or("<unknown process>"));
        for (const FNValue& assertion : assertions) {
            if (!assertion.isDictionary())
                continue;
            std::string heldFor;
            if (auto start = assertion["AssertStartWhen"].asDate())
                heldFor = FNFormat(", held for %@", GWFormattedTimeFromSeconds(now.timeIntervalSinceDate(*start)));
            const std::string description = FNFormat("%@ == %ld%@", assertion["AssertType"],
                                                     assertion["AssertLevel"].integerValue(), heldFor);
            context->collectionFn()(context->processName(), assertion["AssertName"].stringValue(), description);
        }
    }
}
