#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNGeometry.h"
#include "notificationcenter/HTInterfaceItemInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNTimeZone;
class HTItemInfoLayoutCache;
class HTPOSectionInfo;
class POBulletin;
class PWColor;
class PWImage;
class PWLabel;
class PWViewController;

// The dates and time zones a relevance-date label is made from.
class HTNotificationDateLabelDescription : public FNObject {
public:
    FNDate startDate;
    std::shared_ptr<FNTimeZone> startDateTimeZone;
    std::optional<FNDate> endDate;
    std::shared_ptr<FNTimeZone> endDateTimeZone;
};

// The row of one bulletin in a notification-centre table: what it shows (title, subtitle, message
// or, while locked without previews, the topic alone; attachment; relevance and event dates),
// how tall it is for a table width and mode, and how it fills its cell.
class HTPOBulletinInfo : public HTRowInfo {
public:
    using HTRowInfo::HTRowInfo;

    std::shared_ptr<POBulletin> representedBulletin() const;
    const std::shared_ptr<HTPOSectionInfo>& sectionInfo() const { return sectionInfo_; }
    void setSectionInfo(std::shared_ptr<HTPOSectionInfo> info) { sectionInfo_ = std::move(info); }
    const std::shared_ptr<PWImage>& attachmentImage() const { return attachmentImage_; }
    void setAttachmentImage(std::shared_ptr<PWImage> image) { attachmentImage_ = std::move(image); }
    void setAttachmentImageSize(FNSize size) { attachmentImageSize_ = size; }
    const std::shared_ptr<PWViewController>& secondaryContentViewController() const { return secondaryContentViewController_; }
    int relevanceDateFormatStyle() const { return relevanceDateFormatStyle_; }
    void setRelevanceDateFormatStyle(int style) { relevanceDateFormatStyle_ = style; }
    float secondaryTextHeight() const { return secondaryTextHeight_; }

    void prepareWithCompletion(const std::function<void()>& completion);
    bool isSuppressingMessageForPrivacy();
    std::optional<FNDate> effectiveRecencyDate() const;

    // What the row shows.
    std::string _primaryText() const;
    std::optional<std::string> _subtitleTextToDisplay();
    std::optional<std::string> _secondaryTextToDisplay();
    std::shared_ptr<PWImage> _attachmentImageToDisplay();
    FNSize _effectiveAttachmentImageSize();
    static std::shared_ptr<PWColor> _relevanceDateTextColor();
    std::shared_ptr<HTNotificationDateLabelDescription> _relevanceDateLabelDescription() const;
    std::shared_ptr<PWLabel> _relevanceDateLabel() const;
    std::shared_ptr<PWLabel> _eventDateLabel() const;
    std::shared_ptr<PWLabel> _eventDateLabelForDisplay();
    std::optional<FNDate> _endDate() const;

    // HTInterfaceItemInfo
    std::string identifier() const override;
    ViewFactory reusableViewClass() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        const HTNCTableViewController* tableViewController, int layoutMode, int sectionLocation) override;
    void invalidateCachedLayoutData() override;
    std::string description() const override;

private:
    unsigned messageNumberOfLines() const;
    void _configureRelevanceDateLabel(PWLabel& label) const;
    void _configureEventDateLabel(PWLabel& label) const;
    double generateHeight(FNSize referenceSize, int layoutMode);

    std::shared_ptr<HTPOSectionInfo> sectionInfo_;
    std::shared_ptr<HTItemInfoLayoutCache> layoutCache_;
    std::shared_ptr<PWImage> attachmentImage_;
    FNSize attachmentImageSize_{};
    float secondaryTextHeight_ = 0;
    bool suppressingMessageForPrivacy_ = false;
    bool cachedMessageSuppressionValid_ = false;
    bool prepared_ = false;
    std::shared_ptr<PWViewController> secondaryContentViewController_;
    int relevanceDateFormatStyle_ = 0;
};
