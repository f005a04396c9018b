#pragma once

#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterSectionInfo.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class NZSnippetDataSource;
class NZSnippetDatum;
class POBulletin;
class PWFont;
class PWImageView;
class PWLabel;

// The cell of a Today snippet: its text, with the row's icon beside the first line.
class HTTodayTableViewCell : public PWTableViewCell, public HTModalLayoutCaching {
public:
    explicit HTTodayTableViewCell(const std::string& reuseIdentifier);

    static std::shared_ptr<PWFont> defaultFont();
    // Snippet text: the default font and colour, lines 2 points further apart than the font sets them.
    static PWTextAttributes defaultTextAttributes();
    // One line of snippet text, and the space between snippets (half a line in the phone's wide mode).
    static double snippetLineHeight();
    static double interCellSpacingInLayoutMode(int layoutMode);

    FNRect textRect() const;
    void setTextRect(const FNRect& rect);
    std::optional<std::string> labelText() const;
    void setLabelText(const std::optional<std::string>& text);
    void setIcon(const std::shared_ptr<PWImage>& icon);
    const std::shared_ptr<PWLabel>& label() const { return label_; }
    const std::shared_ptr<PWImageView>& iconImageView() const { return iconImageView_; }

    // HTModalLayoutCaching
    int layoutMode() const override { return layoutMode_; }
    void setLayoutMode(int mode) override;
    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWLabel> label_;
    std::shared_ptr<PWImageView> iconImageView_;
    int layoutMode_ = 0;
};

// A section of snippets from one data source.
class HTSnippetSectionInfo : public HTNotificationCenterSectionInfo {
public:
    using HTNotificationCenterSectionInfo::HTNotificationCenterSectionInfo;
    // The section for the source: a child source's (traffic conditions' own), the Today or the
    // Tomorrow summary's by category, none for another category.
    static std::shared_ptr<HTSnippetSectionInfo> sectionInfoWithDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource);
    std::shared_ptr<NZSnippetDataSource> representedDataSource() const;
    std::string identifier() const override;
};

// The day's summary: no header.
class HTTodaySectionInfo : public HTSnippetSectionInfo {
public:
    using HTSnippetSectionInfo::HTSnippetSectionInfo;
    std::optional<std::string> settingsDisplayName() const override;
    ViewFactory reusableViewClass() const override { return nullptr; }
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*, int,
                                                                                                int) override
    {
        return 0;
    }
};

// Tomorrow's summary, under a "Tomorrow" header without a clear button.
class HTTomorrowSectionInfo : public HTSnippetSectionInfo {
public:
    explicit HTTomorrowSectionInfo(std::shared_ptr<FNObject> dataSource);
    std::optional<std::string> settingsDisplayName() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
};

// A source that belongs to another (traffic conditions among them); its settings show the icon
// of the bulletin section the source stands for, fetched once.
class HTChildSectionInfo : public HTSnippetSectionInfo {
public:
    using HTSnippetSectionInfo::HTSnippetSectionInfo;
    static std::shared_ptr<HTSnippetSectionInfo> sectionInfoWithDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource);
    std::shared_ptr<PWImage> settingsIcon() const override;

private:
    mutable std::optional<std::shared_ptr<PWImage>> fetchedSettingsIcon_;
};

class HTWaymarkSectionInfo : public HTChildSectionInfo {
public:
    using HTChildSectionInfo::HTChildSectionInfo;
    std::optional<std::string> settingsDisplayName() const override;
};

// One snippet: its bulletin's message, measured once per table size and layout mode; the last
// snippet of a section is taller by the section's own padding.
class HTSnippetRowInfo : public HTRowInfo {
public:
    using HTRowInfo::HTRowInfo;
    std::shared_ptr<NZSnippetDatum> representedSnippetDatum() const;
    std::shared_ptr<POBulletin> _representedBulletin() const;
    static double topBaselineToCellTopInLayoutMode(int layoutMode);
    virtual double lastSnippetPadding() const { return 0; }
    const FNRect& textRect() const { return textRect_; }

    std::string identifier() const override;
    ViewFactory reusableViewClass() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        const HTNCTableViewController* tableViewController, int layoutMode, int sectionLocation) override;
    void invalidateCachedLayoutData() override;

private:
    FNRect textRect_{};
    std::shared_ptr<HTItemInfoLayoutCache> layoutCache_;
    int location_ = -1;
};

class HTTodaySnippetInfo : public HTSnippetRowInfo {
public:
    using HTSnippetRowInfo::HTSnippetRowInfo;
    double lastSnippetPadding() const override;
};

class HTTomorrowSnippetInfo : public HTSnippetRowInfo {
public:
    using HTSnippetRowInfo::HTSnippetRowInfo;
    double lastSnippetPadding() const override;
};
