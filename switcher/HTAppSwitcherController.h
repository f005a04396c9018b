#pragma once

#include "foundation/FNObject.h"

// The app switcher's controller.
class HTAppSwitcherController : public FNObject {
public:
    // Set once after an update from an old system; the switcher's model migrates its stored list
    // when it next loads.
    static void setPerformTamarindMigrationTasksWhenLoaded(bool flag);
    static bool performTamarindMigrationTasksWhenLoaded();
};
