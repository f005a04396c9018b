#pragma once

#include "foundation/FNObject.h"
#include "postwall/PORemoteDataProvider.h"

#include <cstdint>
#include <memory>
#include <string>

class PODataProviderProxy;
class POSectionInfo;

// The bulletin section of the settings application, published by the shell through its
// data-provider connection: kept out of the notification settings, with list and lock-screen
// push settings; it publishes no bulletins.
class HTSettingsDataProvider : public FNObject, public PORemoteDataProvider {
public:
    static constexpr const char* kSectionIdentifier = "com.varnel.Preferences";
    static constexpr std::uint32_t kPushSettings = 9;

    static std::shared_ptr<HTSettingsDataProvider> sharedInstance();

    const std::shared_ptr<PODataProviderProxy>& dataProviderProxy() const { return dataProviderProxy_; }

    // PORemoteDataProvider
    std::string sectionIdentifier() override { return kSectionIdentifier; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override;

private:
    void _init();

    std::shared_ptr<PODataProviderProxy> dataProviderProxy_;
};
