#pragma once

#include "foundation/FNObject.h"

// The registry of installed applications.
class HTApplicationController : public FNObject {
public:
    // Flags set before the registry first loads its applications, consumed by that load.
    static void _setClearSystemAppSnapshotsWhenLoaded(bool flag);
    static void _setClearAllLegacySnapshotsWhenLoaded(bool flag);
    static bool clearSystemAppSnapshotsWhenLoaded();
    static bool clearAllLegacySnapshotsWhenLoaded();
};
