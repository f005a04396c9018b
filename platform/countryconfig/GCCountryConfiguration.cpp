#include "countryconfig/GCCountryConfiguration.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <utility>

std::shared_ptr<GCCountryConfiguration> GCCountryConfiguration::sharedConfiguration()
{
    static FNProcessWide<GCCountryConfiguration> shared;
    return shared.get();
}

bool GCCountryConfiguration::currentCountrySupportsCarIntegration() const
{
    if (!read_) {
        read_ = true;
        const FNValue configuration = DQCopyDeviceDescription()["CountryConfiguration"];
        const FNValue supports = configuration["SupportsCarIntegration"];
        if (!configuration.isNull() && !configuration.isDictionary())
            FNLogError("GCCountryConfiguration: the CountryConfiguration of device.plist is not a dictionary");
        else if (!supports.isNull() && !supports.isBoolean())
            FNLogError("GCCountryConfiguration: SupportsCarIntegration is not a boolean");
        else if (supports.isBoolean())
            supportsCarIntegration_ = supports.boolValue();
    }
    return supportsCarIntegration_;
}

void GCCountryConfiguration::updateCountryConfiguration(std::function<void()> block)
{
    if (block)
        updateBlocks_.push_back(std::move(block));
}

void GCCountryConfiguration::setCurrentCountrySupportsCarIntegrationForSimulation(bool supports)
{
    read_ = true;
    supportsCarIntegration_ = supports;
    for (auto& block : std::exchange(updateBlocks_, {}))
        FNQueue::main()->async(std::move(block));
}
