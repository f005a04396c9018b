#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <memory>

// The location service's manager as a reset uses it: forgetting every application's
// authorisation. The simulated service keeps no authorisations; it records the requests.
class LQLocationManager : public FNObject {
public:
    static std::shared_ptr<LQLocationManager> sharedManager();
    void resetApps();

    static FNCallRecorder& recorder();
};
