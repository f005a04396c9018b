#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>

class POSectionInfo;

// The bulletin section of the settings application, published by the shell: kept out of the
// notification settings, with list and lock-screen push settings; it publishes no bulletins.
class HTSettingsDataProvider : public FNObject {
public:
    static constexpr const char* kSectionIdentifier = "com.varnel.Preferences";
    static constexpr std::uint32_t kPushSettings = 9;

    static std::shared_ptr<HTSettingsDataProvider> sharedInstance();

    std::string sectionIdentifier() const { return kSectionIdentifier; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() const;
};
