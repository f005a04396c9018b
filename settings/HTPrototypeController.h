#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTRootSettings;

// The owner of the tunable-parameter tree.
class HTPrototypeController : public FNObject {
public:
    HTPrototypeController();

    // The one controller, made on first use.
    static std::shared_ptr<HTPrototypeController> sharedInstance();

    std::shared_ptr<HTRootSettings> rootSettings() const { return rootSettings_; }

    // After an operating-system update: the next controller keeps the old values aside and starts
    // again from the defaults.
    static void migrateSettings();

private:
    const std::shared_ptr<HTRootSettings> rootSettings_;
};
