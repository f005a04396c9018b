/*
 * Keeps one airplane-mode value for the whole process and tells clients when it changes. Both
 * setters go through changeAirplaneMode, which updates the cached value and the kept one, then
 * queues a notification; each client with a delegate observes that notification and passes it on.
 * The refusal switch lives beside the cached value.
 */
#include "telephony/RadioSwitchPreferences.h"

#include "foundation/FNKeptState.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <optional>

namespace {

constexpr const char* kRadioSwitchChangedNotification = "RadioSwitchPreferencesAirplaneModeChangedNotification";
constexpr const char* kRadioKeptAirplaneModeKey = "AirplaneMode";

// The radios' preferences outlive the shell, as the real ones do.
FNKeptState& radioKeptState()
{
    static FNProcessWide<FNKeptState> kept([] { return std::make_shared<FNKeptState>("com.varnel.radiopreferences"); });
    return *kept.get();
}

struct RadioSwitchState {
    // Read from what the device kept at the first ask.
    std::optional<bool> airplaneMode;
    bool refusesChanges = false;
};

RadioSwitchState& radioSwitchState()
{
    static auto* state = new RadioSwitchState;
    return *state;
}

// Emptying the cached value makes the next ask read the kept preferences again.
const FNProcessStateReset kResetRadioSwitchState([] { radioSwitchState() = RadioSwitchState{}; });

bool currentAirplaneMode()
{
    auto& state = radioSwitchState();
    if (!state.airplaneMode)
        state.airplaneMode = radioKeptState().boolForKey(kRadioKeptAirplaneModeKey).value_or(false);
    return *state.airplaneMode;
}

void changeAirplaneMode(bool on)
{
    auto& state = radioSwitchState();
    // Setting the value it already has writes nothing and tells no one.
    if (state.refusesChanges || currentAirplaneMode() == on)
        return;
    // Stored before the notification is queued, so a delegate that asks for airplaneMode() when
    // told gets the new value.
    state.airplaneMode = on;
    radioKeptState().setObjectForKey(on, kRadioKeptAirplaneModeKey);
    FNQueue::main()->async(
        [] { FNNotificationCenter::defaultCenter()->postNotificationName(kRadioSwitchChangedNotification); });
}

} // namespace

RadioSwitchPreferences::RadioSwitchPreferences() = default;

RadioSwitchPreferences::~RadioSwitchPreferences() = default;

bool RadioSwitchPreferences::airplaneMode() const
{
    return currentAirplaneMode();
}

void RadioSwitchPreferences::setAirplaneMode(bool on)
{
    changeAirplaneMode(on);
}

void RadioSwitchPreferences::setDelegate(const std::shared_ptr<RadioSwitchPreferencesDelegate>& delegate)
{
    delegate_ = delegate;
    // One observation serves the client for life: the callback looks up delegate_ each time, so a
    // replaced delegate needs no new observer and a cleared one is skipped.
    if (observation_ || !delegate)
        return;
    // The client must be owned by a shared_ptr here, as shared_from_this() needs one. The callback
    // holds it weakly, so observing does not keep it alive.
    std::weak_ptr<RadioSwitchPreferences> weakSelf = std::static_pointer_cast<RadioSwitchPreferences>(shared_from_this());
    observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        kRadioSwitchChangedNotification, nullptr, nullptr, [weakSelf](const auto&) {
            auto self = weakSelf.lock();
            if (auto told = self ? self->delegate_.lock() : nullptr)
                told->airplaneModeChanged();
        });
}

void RadioSwitchPreferences::setDeviceAirplaneMode(bool on)
{
    changeAirplaneMode(on);
}

void RadioSwitchPreferences::setRefusesChanges(bool refuses)
{
    radioSwitchState().refusesChanges = refuses;
}
