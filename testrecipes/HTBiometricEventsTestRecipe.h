#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <cstdint>
#include <string>

// "Test Biometric Events": the volume buttons step through the fingerprint monitor's twelve
// event numbers (up forward, down backward, wrapping) and post each as if the sensor had.
class HTBiometricEventsTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr std::uint32_t kLastEvent = 11;
    static std::string title() { return "Test Biometric Events"; }

    void postEvent(std::uint32_t event);
    std::uint32_t eventIndex() const { return eventIndex_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    std::uint32_t eventIndex_ = 0;
};
