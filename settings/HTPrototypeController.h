#pragma once

#include "foundation/FNObject.h"

// The owner of the tunable-parameter tree.
class HTPrototypeController : public FNObject {
public:
    // After an operating-system update: the next controller keeps the old values aside and starts
    // again from the defaults.
    static void migrateSettings();
};
