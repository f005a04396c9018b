#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // Kept out of the notification settings the user sees.
    bool suppressFromSettings() const { return suppressFromSettings_; }
    void setSuppressFromSettings(bool suppress) { suppressFromSettings_ = suppress; }
    bool showsInLockScreen() const { return showsInLockScreen_; }
    void setShowsInLockScreen(bool shows) { showsInLockScreen_ = shows; }
    // The section's subsections, each by identifier with whether it shows on the lock screen.
    const std::vector<std::pair<std::string, bool>>& subsections() const { return subsections_; }
    void setSubsections(std::vector<std::pair<std::string, bool>> subsections) { subsections_ = std::move(subsections); }

private:
    const std::string sectionID_;
    const std::uint32_t pushSettings_;
    bool suppressFromSettings_ = false;
    bool showsInLockScreen_ = true;
    std::vector<std::pair<std::string, bool>> subsections_;
};
