#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNUserDefaults;

// The settings application's domain, of which the shell keeps the software-update badge.
class HTExternalSettingsDefaults : public FNObject {
public:
    HTExternalSettingsDefaults();

    bool isBadgedForSoftwareUpdate() const;
    // Saves the badge and tells the settings application to re-read it, also when unchanged.
    void setBadgedForSoftwareUpdate(bool badged);

private:
    std::shared_ptr<FNUserDefaults> store_;
};
