#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The system's low power mode as a power mode: 0 normal, 1 low power. Setting it is what the
// user does in settings; the change is posted system-wide (kPMSBatterySaverModeNotification).
class TDBatterySaver : public FNObject {
public:
    static std::shared_ptr<TDBatterySaver> batterySaver();

    long getPowerMode() const;
    // False for a mode that is neither.
    bool setPowerMode(long mode);
};
