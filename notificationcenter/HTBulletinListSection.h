#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTBulletinListSection;
class POBulletin;
class POSectionInfo;
class POSortDescriptor;
class PWImage;

// The lock-screen and preview switches of one subsection of a list section.
class HTBulletinListSubsection : public FNObject {
public:
    // Starts with the section's current switches.
    HTBulletinListSubsection(const HTBulletinListSection& section, std::string subsectionID);

    const std::string& subsectionID() const { return subsectionID_; }
    bool showsInLockScreen() const { return showsInLockScreen_; }
    void setShowsInLockScreen(bool shows) { showsInLockScreen_ = shows; }
    bool showsMessagePreview() const { return showsMessagePreview_; }
    void setShowsMessagePreview(bool shows) { showsMessagePreview_ = shows; }

private:
    const std::string subsectionID_;
    bool showsInLockScreen_;
    bool showsMessagePreview_;
};

// The notification centre's model of one bulletin-server section: its bulletins kept in the
// server's sort order, the latest sort date among them (which orders sections against each other),
// and per bulletin whether it may show on the lock screen and preview its message, subsections
// included. Main thread only.
class HTBulletinListSection : public FNObject {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit HTBulletinListSection(const std::shared_ptr<POSectionInfo>& sectionInfo);

    void updateWithSectionInfo(const std::shared_ptr<POSectionInfo>& sectionInfo);

    const std::string& sectionID() const { return sectionID_; }
    void setSectionID(std::string identifier) { sectionID_ = std::move(identifier); }
    int sectionType() const { return sectionType_; }
    bool isBulletinSection() const { return sectionType_ == 0; }
    bool isWidgetSection() const { return sectionType_ == 1; }
    // The stored name, else the installed application's, else the identifier.
    std::string displayName() const;
    void setDisplayName(std::optional<std::string> name) { displayName_ = std::move(name); }
    const std::shared_ptr<PWImage>& iconImage() const { return iconImage_; }
    void setIconImage(std::shared_ptr<PWImage> image) { iconImage_ = std::move(image); }
    bool showsInLockScreen() const { return showsInLockScreen_; }
    void setShowsInLockScreen(bool shows) { showsInLockScreen_ = shows; }
    bool showsMessagePreview() const { return showsMessagePreview_; }
    void setShowsMessagePreview(bool shows) { showsMessagePreview_ = shows; }
    unsigned messageNumberOfLines() const { return messageNumberOfLines_; }
    void setMessageNumberOfLines(unsigned lines) { messageNumberOfLines_ = lines; }
    bool displaysCriticalBulletins() const { return displaysCriticalBulletins_; }
    const std::shared_ptr<POSectionInfo>& sectionInfo() const { return sectionInfo_; }
    void setSectionInfo(std::shared_ptr<POSectionInfo> info) { sectionInfo_ = std::move(info); }
    // Seconds since the reference date; the distant past without bulletins.
    double lastSortDate() const { return lastSortDate_; }

    // Sorting and comparing.
    const std::vector<std::shared_ptr<POSortDescriptor>>& sortDescriptors() const { return sortDescriptors_; }
    void setSortDescriptors(const std::vector<std::shared_ptr<POSortDescriptor>>& descriptors);
    // -1 when this section goes first, 1 when the other does, 0 when they are the same.
    int compare(const HTBulletinListSection& other) const;
    int compareSectionForOrder(const HTBulletinListSection& other, int orderRule) const;

    // Bulletins, in display order.
    const std::vector<std::shared_ptr<POBulletin>>& bulletins() const { return bulletins_; }
    std::size_t bulletinCount() const { return bulletins_.size(); }
    bool hasClearableBulletins() const;
    std::size_t addBulletin(const std::shared_ptr<POBulletin>& bulletin);
    std::size_t removeBulletin(const std::shared_ptr<POBulletin>& bulletin);
    std::size_t replaceBulletinWithBulletin(const std::shared_ptr<POBulletin>& old, const std::shared_ptr<POBulletin>& bulletin);
    std::shared_ptr<POBulletin> bulletinAtIndex(std::size_t index) const;
    std::size_t indexOfBulletinID(const std::string& bulletinID) const;
    std::shared_ptr<POBulletin> bulletinWithBulletinID(const std::string& bulletinID) const;
    bool hasBulletinWithID(const std::string& bulletinID) const { return bulletinIDs_.count(bulletinID) != 0; }

    // Lock screen and previews.
    bool showsBulletinIDInLockScreen(const std::string& bulletinID) const;
    bool showsMessagePreviewForBulletinID(const std::string& bulletinID) const;
    bool showsBulletinsInSubsectionIDInLockScreen(const std::string& subsectionID);
    bool showsMessagePreviewForBulletinsInSubsectionID(const std::string& subsectionID);
    void setShowsInLockScreenForSubsectionID(bool shows, const std::string& subsectionID);
    void setShowsMessagePreviewForSubsectionID(bool shows, const std::string& subsectionID);
    std::set<std::string> subsectionIDs() const;

    std::string description() const override;

private:
    void _updateWithSectionInfo(const POSectionInfo& info);
    std::size_t _indexForNewBulletin(const POBulletin& bulletin) const;
    std::size_t _removeBulletin(const POBulletin& bulletin);
    static std::optional<double> _sortDateForBulletin(const POBulletin& bulletin);
    std::shared_ptr<HTBulletinListSubsection> _subsectionWithIDCreatingIfNecessary(const std::string& subsectionID);

    std::string sectionID_;
    int sectionType_ = 0;
    std::vector<std::shared_ptr<POBulletin>> bulletins_;
    std::set<std::string> bulletinIDs_;
    std::vector<std::shared_ptr<POSortDescriptor>> sortDescriptors_;
    std::optional<std::string> displayName_;
    std::shared_ptr<PWImage> iconImage_;
    bool showsInLockScreen_ = false;
    bool showsMessagePreview_ = false;
    unsigned messageNumberOfLines_ = 0;
    bool displaysCriticalBulletins_ = false;
    double lastSortDate_;
    std::vector<std::shared_ptr<HTBulletinListSubsection>> subsections_;
    std::shared_ptr<POSectionInfo> sectionInfo_;
};
