#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <string>

// Push settings bits of a bulletin section.
inline constexpr std::uint32_t POSectionPushSettingsBadges = 8;

// One section of the bulletin server (an application, by its identifier) and the user's push
// settings for it.
class POSectionInfo : public FNObject {
public:
    POSectionInfo(std::string sectionID, std::uint32_t pushSettings)
        : sectionID_(std::move(sectionID)), pushSettings_(pushSettings)
    {
    }

    const std::string& sectionID() const { return sectionID_; }
    std::uint32_t pushSettings() const { return pushSettings_; }

private:
    const std::string sectionID_;
    const std::uint32_t pushSettings_;
};
