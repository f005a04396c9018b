#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FNCancellable;
class FNQueue;
class POBehaviorOverride;

// Status of the user's behaviour override: 0 none (the schedule decides), 1 switched on, 2
// switched off (until the schedule's next start or end).
inline constexpr int POBehaviorOverrideStatusNone = 0;
inline constexpr int POBehaviorOverrideStatusOn = 1;
inline constexpr int POBehaviorOverrideStatusOff = 2;

// A connection to the bulletin server's behaviour settings: the scheduled overrides, the user's
// override status and the override types in force (which the server applies as its alert
// behaviour overrides). Each handler hears the current value when installed and every change
// after, on the gateway's queue; an invalidated gateway hears nothing. Main thread.
class POSettingsGateway : public FNObject {
public:
    using ActiveOverrideTypesHandler = std::function<void(std::uint32_t types, unsigned source)>;
    using OverrideStatusHandler = std::function<void(int status)>;
    using OverridesHandler = std::function<void(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides)>;

    explicit POSettingsGateway(std::shared_ptr<FNQueue> queue);
    ~POSettingsGateway() override;

    void setActiveBehaviorOverrideTypesChangeHandler(ActiveOverrideTypesHandler handler);
    void setBehaviorOverrideStatusChangeHandler(OverrideStatusHandler handler);
    void setBehaviorOverridesChangeHandler(OverridesHandler handler);
    void setBehaviorOverrideStatusSource(int status, unsigned source);
    void setBehaviorOverrides(std::vector<std::shared_ptr<POBehaviorOverride>> overrides);
    void invalidate();

    // What the server holds now.
    static int behaviorOverrideStatus();
    static std::uint32_t activeBehaviorOverrideTypes();
    static std::vector<std::shared_ptr<POBehaviorOverride>> behaviorOverrides();

    // The server's side: tells the gateways of a change.
    void _noteTypes(std::uint32_t types, unsigned source);
    void _noteStatus(int status);
    void _noteOverrides(const std::vector<std::shared_ptr<POBehaviorOverride>>& overrides);

private:
    template <typename Call> void _deliver(Call call);

    std::shared_ptr<FNQueue> queue_;
    ActiveOverrideTypesHandler typesHandler_;
    OverrideStatusHandler statusHandler_;
    OverridesHandler overridesHandler_;
    bool invalidated_ = false;
};

// The service's do-not-disturb settings as the device kept them, put in force on the server the
// first time anyone asks (the service starts with the device, before any client).
void POTakeKeptBehaviorSettings();
