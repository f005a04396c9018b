#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

// What the country the device is in allows, as the country-configuration service reports it. The
// simulated service starts from device.plist's "CountryConfiguration" dictionary
// ("SupportsCarIntegration", yes when absent) and refreshes when a test or the scenario runner
// tells it the country changed. Main thread.
class GCCountryConfiguration : public FNObject {
public:
    static std::shared_ptr<GCCountryConfiguration> sharedConfiguration();

    bool currentCountrySupportsCarIntegration() const;
    // The block runs once, on the main queue, when the configuration has next been refreshed.
    void updateCountryConfiguration(std::function<void()> block);

    // The service's side: the country changed; the waiting blocks run on the main queue.
    void setCurrentCountrySupportsCarIntegrationForSimulation(bool supports);

private:
    mutable bool read_ = false;
    mutable bool supportsCarIntegration_ = true;
    std::vector<std::function<void()>> updateBlocks_;
};
