#include "telephony/RadioSwitchPreferences.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

namespace {

constexpr const char* kRadioSwitchChangedNotification = "RadioSwitchPreferencesAirplaneModeChangedNotification";

struct RadioSwitchState {
    bool airplaneMode = false;
    bool refusesChanges = false;
};

RadioSwitchState& radioSwitchState()
{
    static auto* state = new RadioSwitchState;
    return *state;
}

const FNProcessStateReset kResetRadioSwitchState([] { radioSwitchState() = RadioSwitchState{}; });

void changeAirplaneMode(bool on)
{
    auto& state = radioSwitchState();
    if (state.refusesChanges || state.airplaneMode == on)
        return;
    state.airplaneMode = on;
    FNQueue::main()->async(
        [] { FNNotificationCenter::defaultCenter()->postNotificationName(kRadioSwitchChangedNotification); });
}

} // namespace

RadioSwitchPreferences::RadioSwitchPreferences() = default;

RadioSwitchPreferences::~RadioSwitchPreferences() = default;

bool RadioSwitchPreferences::airplaneMode() const
{
    return radioSwitchState().airplaneMode;
}

void RadioSwitchPreferences::setAirplaneMode(bool on)
{
    changeAirplaneMode(on);
}

void RadioSwitchPreferences::setDelegate(const std::shared_ptr<RadioSwitchPreferencesDelegate>& delegate)
{
    delegate_ = delegate;
    if (observation_ || !delegate)
        return;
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
