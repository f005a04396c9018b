#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// The software update's prototyping choices: the install alert's repop duration and a re-alert
// strategy to try out.
class HTSoftwareUpdateSettings : public _PWSettings {
public:
    HTSoftwareUpdateSettings();

    void setDefaultValues() override;

    std::uint64_t defaultRepopDuration() const { return unsignedIntegerForKey("defaultRepopDuration"); }
    void setDefaultRepopDuration(std::uint64_t value) { setUnsignedIntegerForKey(value, "defaultRepopDuration"); }
    std::uint64_t repopStrategyTest() const { return unsignedIntegerForKey("repopStrategyTest"); }
    void setRepopStrategyTest(std::uint64_t value) { setUnsignedIntegerForKey(value, "repopStrategyTest"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
