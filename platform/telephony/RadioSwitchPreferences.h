#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNNotificationObservation;

// Told when airplane mode changed, by whoever changed it; held weakly.
class RadioSwitchPreferencesDelegate {
public:
    virtual ~RadioSwitchPreferencesDelegate() = default;
    virtual void airplaneModeChanged() = 0;
};

// A client of the radios' preferences: airplane mode as the simulated device keeps it, one value
// for every client, kept across restarts among the device's preferences. A change reaches every client's delegate on the main queue; while the
// simulated radios refuse, a change is dropped (and no one hears of it). Main thread.
class RadioSwitchPreferences : public FNObject {
public:
    RadioSwitchPreferences();
    ~RadioSwitchPreferences() override;

    // Reads the preferences again (the simulated ones are always current).
    void refresh() {}
    bool airplaneMode() const;
    void setAirplaneMode(bool on);
    std::shared_ptr<RadioSwitchPreferencesDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RadioSwitchPreferencesDelegate>& delegate);

    // The simulated device.
    static void setDeviceAirplaneMode(bool on);
    static void setRefusesChanges(bool refuses);

private:
    std::shared_ptr<FNNotificationObservation> observation_;
    std::weak_ptr<RadioSwitchPreferencesDelegate> delegate_;
};
