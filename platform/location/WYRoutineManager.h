#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNQueue;

// The significant-locations service, as far as the shell asks it: whether its points-of-interest
// plug-in (traffic conditions on the Today page) is supported. The simulated service answers on
// its own queue from the device file "/home/Library/Waymark/Routine.plist": "POPluginSupported"
// (no when missing or not a yes/no) after "AnswerDelay" seconds (0 when missing or not a number
// of at most a minute). Any thread.
class WYRoutineManager : public FNObject {
public:
    static constexpr const char* kSettingsPath = "/home/Library/Waymark/Routine.plist";

    static std::shared_ptr<WYRoutineManager> defaultManager();
    // The handler runs once, on the service's queue.
    void fetchPOPluginSupportedWithHandler(std::function<void(bool supported)> handler) const;

private:
    WYRoutineManager();
    std::shared_ptr<FNQueue> queue_;
};
