/*
 * Holds the process's one set of quiet mode settings, a user status and a list of scheduled
 * overrides, and works out from them which types are in force. A change made through one gateway
 * is kept for the next launch, applied to the server and sent to the handlers of the registered
 * gateways, each on its own queue. A timer on the main queue repeats the calculation at the
 * schedule's next start or end. Nothing here locks and the server is main thread only, so change
 * settings there.
 */
#include "postwall/POSettingsGateway.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNDate.h"
#include "foundation/FNKeptState.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNWeakCollection.h"
#include "postwall/POBehaviorOverride.h"
#include "postwall/POServer.h"

#include <algorithm>

namespace {

// The server's behaviour settings, one per process.
struct POBehaviorSettings {
    // The user's own choice, which outranks the schedule: On and Off decide alone, None leaves it
    // to the overrides.
    int status = POBehaviorOverrideStatusNone;
    std::uint32_t types = 0;
    std::vector<std::shared_ptr<POBehaviorOverride>> overrides;
    FNWeakCollection<POSettingsGateway> gateways;
    std::shared_ptr<FNCancellable> transition;
    bool keptTaken = false;
    // A reset process takes its pending transition with it.
    ~POBehaviorSettings()
    {
        if (transition)
            transition->cancel();
    }
};

constexpr const char* kPOKeptStatusKey = "BehaviorOverrideStatus";
constexpr const char* kPOKeptOverridesKey = "BehaviorOverrides";

FNKeptState& poKeptState()
{
    static FNProcessWide<FNKeptState> kept([] { return std::make_shared<FNKeptState>("com.varnel.postwall"); });
    return *kept.get();
}

// Times are kept as minutes since midnight: 22:30 becomes 22 * 60 + 30 = 1350, and
// poOverrideFromKept turns it back with 1350 / 60 = 22 and 1350 % 60 = 30.
FNValue poKeptOverride(const POBehaviorOverride& override)
{
    return FNValue::dictionary({{"Type", static_cast<std::int64_t>(override.overrideType())},
                                {"Mode", static_cast<std::int64_t>(override.mode())},
                                {"FromMinute", override.fromTime().hour * 60 + override.fromTime().minute},
                                {"ToMinute", override.toTime().hour * 60 + override.toTime().minute}});
}

// A kept override as it was written, or nothing for anything else.
std::shared_ptr<POBehaviorOverride> poOverrideFromKept(const FNValue& kept)
{
    // Yields nothing for a value that is not an integer, is negative or exceeds the maximum, so
    // the narrowing casts below lose no bits.
    const auto number = [&](const char* key, std::int64_t maximum) -> std::optional<std::int64_t> {
        const FNValue& value = kept[key];
        if (!value.isInteger() || value.integerValue() < 0 || value.integerValue() > maximum)
            return std::nullopt;
        return value.integerValue();
    };
    const auto type = number("Type", 0xffffffff), mode = number("Mode", 0xffffffff);
    const auto from = number("FromMinute", 24 * 60 - 1), to = number("ToMinute", 24 * 60 - 1);
    if (!kept.isDictionary() || !type || !mode || !from || !to)
        return nullptr;
    return std::make_shared<POBehaviorOverride>(static_cast<unsigned>(*type), static_cast<unsigned>(*mode),
                                                POBehaviorOverride::Time{int(*from / 60), int(*from % 60)},
                                                POBehaviorOverride::Time{int(*to / 60), int(*to % 60)});
}

// The user's status and schedule as they were left before the device restarted.
void poTakeKept(POBehaviorSettings& settings)
{
    auto& kept = poKeptState();
    const FNValue status = kept.objectForKey(kPOKeptStatusKey);
    if (status.isInteger() && status.integerValue() >= POBehaviorOverrideStatusNone &&
        status.integerValue() <= POBehaviorOverrideStatusOff)
        settings.status = static_cast<int>(status.integerValue());
    else if (!status.isNull())
        kept.noteIgnoredValueForKey(kPOKeptStatusKey, status);
    const FNValue overrides = kept.objectForKey(kPOKeptOverridesKey);
    if (overrides.isNull())
        return;
    std::vector<std::shared_ptr<POBehaviorOverride>> taken;
    for (std::size_t index = 0; overrides.isArray() && index < overrides.count(); ++index)
        if (auto override = poOverrideFromKept(overrides[index]))
            taken.push_back(override);
    // All or nothing: if one of three entries cannot be read, taken holds 2 against a count of 3
    // and the whole list is ignored, so no partial schedule runs.
    if (!overrides.isArray() || taken.size() != overrides.count()) {
        kept.noteIgnoredValueForKey(kPOKeptOverridesKey, overrides);
        return;
    }
    settings.overrides = std::move(taken);
}

void poKeepOverrides(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides)
{
    FNValue kept = FNValue::array();
    for (const auto& override : overrides)
        kept.append(poKeptOverride(*override));
    poKeptState().setObjectForKey(kept, kPOKeptOverridesKey);
}

void poUpdateTypes(unsigned source);

POBehaviorSettings& poBehaviorSettings()
{
    static FNProcessWide<POBehaviorSettings> settings;
    auto& made = *settings.get();
    if (!made.keptTaken) {
        // Must be set before the work below: poUpdateTypes calls back into this function, and with
        // the flag still false it would load and update again without end.
        made.keptTaken = true;
        poTakeKept(made);
        if (made.status != POBehaviorOverrideStatusNone || !made.overrides.empty())
            poUpdateTypes(0);
    }
    return made;
}

} // namespace

// Called for its side effect: the first access loads and applies what was kept, without waiting
// for a gateway to be used.
void POTakeKeptBehaviorSettings()
{
    poBehaviorSettings();
}

namespace {

bool poScheduleIsActive(const POBehaviorSettings& settings, FNDate now)
{
    return std::any_of(settings.overrides.begin(), settings.overrides.end(), [&](const auto& override) {
        return (override->overrideType() & POBehaviorOverrideTypeQuietMode) && override->isActiveForDate(now);
    });
}

void poScheduleNextTransition();

// The types in force follow the user's status, else the schedule; the server applies them.
void poUpdateTypes(unsigned source)
{
    auto& settings = poBehaviorSettings();
    const std::uint32_t types = settings.status == POBehaviorOverrideStatusOn    ? POBehaviorOverrideTypeQuietMode
                                : settings.status == POBehaviorOverrideStatusOff ? 0
                                : poScheduleIsActive(settings, FNDate::now())    ? POBehaviorOverrideTypeQuietMode
                                                                                 : 0;
    // The server gets the new types before the gateways are told. When the calculation ends in the
    // same types, no types handler is called, whatever the source.
    if (types != settings.types) {
        settings.types = types;
        POServer::sharedInstance()->setAlertBehaviorOverrides(types);
        for (const auto& gateway : settings.gateways.allObjects())
            gateway->_noteTypes(types, source);
    }
    // In force, else on by a schedule whose hours have not come, else off.
    const bool scheduled = std::any_of(settings.overrides.begin(), settings.overrides.end(), [](const auto& override) {
        return (override->overrideType() & POBehaviorOverrideTypeQuietMode) &&
               (override->mode() & (POBehaviorOverrideModeScheduled | POBehaviorOverrideModeScheduledWhileLocked));
    });
    // State 1 also covers a schedule the user has switched off during its hours: types is then 0
    // while scheduled is still true.
    POServer::sharedInstance()->setAlertBehaviorOverrideState((types & POBehaviorOverrideTypeQuietMode) ? 2 : scheduled ? 1 : 0);
    poScheduleNextTransition();
}

// Keeps and announces the status but leaves the types as they were, so callers follow it with
// poUpdateTypes. An unchanged status is neither written nor announced.
void poSetStatus(int status)
{
    auto& settings = poBehaviorSettings();
    if (status == settings.status)
        return;
    settings.status = status;
    poKeptState().setObjectForKey(static_cast<std::int64_t>(status), kPOKeptStatusKey);
    for (const auto& gateway : settings.gateways.allObjects())
        gateway->_noteStatus(status);
}

// At the schedule's next start or end a switched-off override gives way to the schedule again.
void poScheduleNextTransition()
{
    auto& settings = poBehaviorSettings();
    if (settings.transition)
        settings.transition->cancel();
    settings.transition = nullptr;
    const FNDate now = FNDate::now();
    std::optional<FNDate> next;
    // The earliest date wins, whatever the override's type; a negative interval means date lies
    // before next.
    for (const auto& override : settings.overrides)
        if (const auto date = override->nextOverrideTransitionDateAfterDate(now); date && (!next || date->timeIntervalSinceDate(*next) < 0))
            next = date;
    if (!next)
        return;
    // With hours of 22:00 to 07:00, switching off at 23:00 holds until 07:00, when Off becomes
    // None; the transition at 22:00 then brings quiet mode back. A status of On is left alone.
    settings.transition = FNQueue::main()->asyncAfter(next->timeIntervalSinceDate(now), [] {
        // The handle is dropped first because this block is already running, and poUpdateTypes
        // would otherwise cancel it while scheduling the next one.
        poBehaviorSettings().transition = nullptr;
        if (poBehaviorSettings().status == POBehaviorOverrideStatusOff)
            poSetStatus(POBehaviorOverrideStatusNone);
        poUpdateTypes(0);
    });
}

} // namespace

POSettingsGateway::POSettingsGateway(std::shared_ptr<FNQueue> queue) : queue_(queue ? std::move(queue) : FNQueue::main())
{
}

POSettingsGateway::~POSettingsGateway() = default;

template <typename Call> void POSettingsGateway::_deliver(Call call)
{
    // shared_from_this needs a gateway owned by a shared_ptr. The weak pointer keeps a queued call
    // from prolonging its life, and invalidated_ is tested when the block runs, so calls queued
    // before invalidate() are dropped.
    std::weak_ptr<POSettingsGateway> weakSelf = std::static_pointer_cast<POSettingsGateway>(shared_from_this());
    queue_->async([weakSelf, call] {
        if (auto self = weakSelf.lock(); self && !self->invalidated_)
            call(*self);
    });
}

// Registers the gateway, then queues the current types, so a new handler starts from the present
// state instead of waiting for a change. An empty handler gets nothing. The two setters below work
// alike.
void POSettingsGateway::setActiveBehaviorOverrideTypesChangeHandler(ActiveOverrideTypesHandler handler)
{
    typesHandler_ = std::move(handler);
    poBehaviorSettings().gateways.add(std::static_pointer_cast<POSettingsGateway>(shared_from_this()));
    if (typesHandler_)
        _noteTypes(poBehaviorSettings().types, 0);
}

void POSettingsGateway::setBehaviorOverrideStatusChangeHandler(OverrideStatusHandler handler)
{
    statusHandler_ = std::move(handler);
    poBehaviorSettings().gateways.add(std::static_pointer_cast<POSettingsGateway>(shared_from_this()));
    if (statusHandler_)
        _noteStatus(poBehaviorSettings().status);
}

void POSettingsGateway::setBehaviorOverridesChangeHandler(OverridesHandler handler)
{
    overridesHandler_ = std::move(handler);
    poBehaviorSettings().gateways.add(std::static_pointer_cast<POSettingsGateway>(shared_from_this()));
    if (overridesHandler_)
        _noteOverrides(poBehaviorSettings().overrides);
}

void POSettingsGateway::setBehaviorOverrideStatusSource(int status, unsigned source)
{
    if (invalidated_)
        return;
    if (status < POBehaviorOverrideStatusNone || status > POBehaviorOverrideStatusOff) {
        FNLog("Refusing behavior override status %d", status);
        return;
    }
    // The status goes first because poUpdateTypes derives the types from it. The source reaches
    // only the types handlers, and only if the types change.
    poSetStatus(status);
    poUpdateTypes(source);
}

void POSettingsGateway::setBehaviorOverrides(std::vector<std::shared_ptr<POBehaviorOverride>> overrides)
{
    if (invalidated_)
        return;
    // Null entries must go before the list is stored, since keeping and evaluating it dereference
    // each one.
    std::erase(overrides, nullptr);
    auto& settings = poBehaviorSettings();
    settings.overrides = std::move(overrides);
    poKeepOverrides(settings.overrides);
    for (const auto& gateway : settings.gateways.allObjects())
        gateway->_noteOverrides(settings.overrides);
    // The status is untouched, so an Off still outranks a new schedule until that schedule's next
    // transition.
    poUpdateTypes(0);
}

void POSettingsGateway::invalidate()
{
    invalidated_ = true;
    typesHandler_ = nullptr;
    statusHandler_ = nullptr;
    overridesHandler_ = nullptr;
    poBehaviorSettings().gateways.remove(this);
}

int POSettingsGateway::behaviorOverrideStatus() { return poBehaviorSettings().status; }

std::uint32_t POSettingsGateway::activeBehaviorOverrideTypes() { return poBehaviorSettings().types; }

std::vector<std::shared_ptr<POBehaviorOverride>> POSettingsGateway::behaviorOverrides()
{
    return poBehaviorSettings().overrides;
}

void POSettingsGateway::_noteTypes(std::uint32_t types, unsigned source)
{
    _deliver([types, source](POSettingsGateway& self) {
        if (self.typesHandler_)
            self.typesHandler_(types, source);
    });
}

void POSettingsGateway::_noteStatus(int status)
{
    _deliver([status](POSettingsGateway& self) {
        if (self.statusHandler_)
            self.statusHandler_(status);
    });
}

void POSettingsGateway::_noteOverrides(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides)
{
    // The list is captured by copy, as the settings' own may be replaced before the block runs;
    // the override objects themselves stay shared.
    _deliver([overrides](POSettingsGateway& self) {
        if (self.overridesHandler_)
            self.overridesHandler_(overrides);
    });
}
