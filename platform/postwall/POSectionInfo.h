#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class POSectionIcon;

// Push settings bits of a bulletin section.
inline constexpr std::uint32_t POSectionPushSettingsBadges = 8;

// Lines of message a list shows for a section whose parameters say nothing else.
inline constexpr unsigned kPOSectionParametersDefaultMessageNumLines = 4;

// Section types: one application's bulletins, or a widget.
inline constexpr int POSectionTypeBulletin = 0;
inline constexpr int POSectionTypeWidget = 1;

// How a section's interrupting bulletins alert: not at all, as banners, or as modal alerts.
inline constexpr int POSectionAlertTypeNone = 0;
inline constexpr int POSectionAlertTypeBanner = 1;
inline constexpr int POSectionAlertTypeModal = 2;

// One subsection of a section and its own switches.
struct POSubsectionInfo {
    std::string subsectionID;
    bool showsInLockScreen = true;
    bool showsMessagePreview = true;
};

// One section of the bulletin server (an application, by its identifier) and the user's push
// settings for it.
class POSectionInfo : public FNObject {
public:
    POSectionInfo(std::string sectionID, std::uint32_t pushSettings)
        : sectionID_(std::move(sectionID)), pushSettings_(pushSettings)
    {
    }

    // A blank section info of a type (a section or a subsection, see infoType) for a provider to fill.
    static std::shared_ptr<POSectionInfo> defaultSectionInfoForType(int type)
    {
        auto info = std::make_shared<POSectionInfo>(std::string(), 0);
        info->setInfoType(type);
        return info;
    }
    // An independent copy, so a handler changing it leaves the server's own untouched.
    std::shared_ptr<POSectionInfo> copy() const
    {
        auto made = std::make_shared<POSectionInfo>(sectionID_, pushSettings_);
        made->suppressFromSettings_ = suppressFromSettings_;
        made->showsInLockScreen_ = showsInLockScreen_;
        made->showsMessagePreview_ = showsMessagePreview_;
        made->enabled_ = enabled_;
        made->sectionType_ = sectionType_;
        made->displayName_ = displayName_;
        made->displaysCriticalBulletins_ = displaysCriticalBulletins_;
        made->icon_ = icon_;
        made->subsections_ = subsections_;
        made->infoType_ = infoType_;
        made->subsectionID_ = subsectionID_;
        made->suppressedSettings_ = suppressedSettings_;
        made->alertType_ = alertType_;
        made->version_ = version_;
        return made;
    }

    const std::string& sectionID() const { return sectionID_; }
    void setSectionID(std::string sectionID) { sectionID_ = std::move(sectionID); }
    std::uint32_t pushSettings() const { return pushSettings_; }
    void setPushSettings(std::uint32_t settings) { pushSettings_ = settings; }
    // Which layout of the info its provider last wrote; a provider migrates older ones.
    int version() const { return version_; }
    void setVersion(int version) { version_ = version; }
    // Kept out of the notification settings the user sees.
    bool suppressFromSettings() const { return suppressFromSettings_; }
    void setSuppressFromSettings(bool suppress) { suppressFromSettings_ = suppress; }
    bool showsInLockScreen() const { return showsInLockScreen_; }
    void setShowsInLockScreen(bool shows) { showsInLockScreen_ = shows; }
    bool showsMessagePreview() const { return showsMessagePreview_; }
    void setShowsMessagePreview(bool shows) { showsMessagePreview_ = shows; }
    // Whether the section is on at all (lists keep no bulletins of a disabled one).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int sectionType() const { return sectionType_; }
    void setSectionType(int type) { sectionType_ = type; }
    const std::optional<std::string>& displayName() const { return displayName_; }
    void setDisplayName(std::optional<std::string> name) { displayName_ = std::move(name); }
    bool displaysCriticalBulletins() const { return displaysCriticalBulletins_; }
    void setDisplaysCriticalBulletins(bool displays) { displaysCriticalBulletins_ = displays; }
    // The section's own icon, when it has one rather than its application's.
    const std::shared_ptr<POSectionIcon>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<POSectionIcon> icon) { icon_ = std::move(icon); }
    const std::vector<POSubsectionInfo>& subsections() const { return subsections_; }
    void setSubsections(std::vector<POSubsectionInfo> subsections) { subsections_ = std::move(subsections); }
    // What a data provider declares: a whole section (0) or one subsection (2) of it, which
    // settings it keeps from the user (bits) and how it alerts.
    int infoType() const { return infoType_; }
    void setInfoType(int type) { infoType_ = type; }
    const std::optional<std::string>& subsectionID() const { return subsectionID_; }
    void setSubsectionID(std::optional<std::string> subsection) { subsectionID_ = std::move(subsection); }
    std::uint32_t suppressedSettings() const { return suppressedSettings_; }
    void setSuppressedSettings(std::uint32_t settings) { suppressedSettings_ = settings; }
    int alertType() const { return alertType_; }
    void setAlertType(int type) { alertType_ = type; }

private:
    std::string sectionID_;
    std::uint32_t pushSettings_;
    bool suppressFromSettings_ = false;
    bool showsInLockScreen_ = true;
    bool showsMessagePreview_ = true;
    bool enabled_ = true;
    int sectionType_ = POSectionTypeBulletin;
    std::optional<std::string> displayName_;
    bool displaysCriticalBulletins_ = false;
    std::shared_ptr<POSectionIcon> icon_;
    std::vector<POSubsectionInfo> subsections_;
    int infoType_ = 0;
    std::optional<std::string> subsectionID_;
    std::uint32_t suppressedSettings_ = 0;
    int alertType_ = POSectionAlertTypeBanner;
    int version_ = 0;
};
