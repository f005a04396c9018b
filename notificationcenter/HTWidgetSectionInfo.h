#pragma once

#include "notificationcenter/HTNotificationCenterSectionInfo.h"
#include "toolkit/PWTableViewCell.h"

#include <memory>
#include <string>

class HTWidgetViewController;
class NZWidgetDatum;

class HTWidgetRowInfo;

// The cell of a widget row: it holds the widget's view across its content.
class HTWidgetCell : public PWTableViewCell {
public:
    explicit HTWidgetCell(const std::string& reuseIdentifier) : PWTableViewCell(0, reuseIdentifier) {}

    std::shared_ptr<HTWidgetRowInfo> representedWidgetRowInfo() const { return representedWidgetRowInfo_.lock(); }
    void setRepresentedWidgetRowInfo(const std::shared_ptr<HTWidgetRowInfo>& row);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::weak_ptr<HTWidgetRowInfo> representedWidgetRowInfo_;
    std::weak_ptr<PWView> widgetView_;
};

// The row of one widget: its datum, its view controller (made on first use, out of process) and
// the height the widget last asked for.
class HTWidgetRowInfo : public HTRowInfo {
public:
    explicit HTWidgetRowInfo(std::shared_ptr<FNObject> datum) : HTRowInfo(std::move(datum)) {}

    std::shared_ptr<NZWidgetDatum> representedWidgetDatum() const;
    const std::shared_ptr<HTWidgetViewController>& widget();
    void setWidget(const std::shared_ptr<HTWidgetViewController>& widget) { widget_ = widget; }
    // The height the widget last reported; until then its preferred content size (a snapshot's).
    double preferredViewHeight();
    void setPreferredViewHeight(double height)
    {
        preferredViewHeight_ = height;
        preferredViewHeightValid_ = true;
    }
    bool isPreferredViewHeightValid() const { return preferredViewHeightValid_; }
    // The widget's name, made once: its extension's, else its application's, else its identifier.
    std::string widgetDisplayName();

    std::string identifier() const override;
    std::optional<std::string> settingsDisplayName() const override;
    // Every widget its own kind of cell: a widget's cell never shows another widget.
    std::string reusableViewIdentifier() const override { return identifier(); }
    ViewFactory reusableViewClass() const override;
    void populateReusableView(const std::shared_ptr<PWView>& view) override;
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*, int,
                                                                                                int) override;

private:
    std::shared_ptr<HTWidgetViewController> widget_;
    double preferredViewHeight_ = 0;
    bool preferredViewHeightValid_ = false;
};

// The section of one widget, named by the widget identifier, holding its one row.
class HTWidgetSectionInfo : public HTNotificationCenterSectionInfo {
public:
    explicit HTWidgetSectionInfo(std::string identifier) : HTNotificationCenterSectionInfo(nullptr), identifier_(std::move(identifier)) {}
    static std::shared_ptr<HTWidgetSectionInfo> sectionInfoWithIdentifier(const std::string& identifier)
    {
        return std::make_shared<HTWidgetSectionInfo>(identifier);
    }

    const std::shared_ptr<HTWidgetRowInfo>& widgetRowInfo() const { return widgetRowInfo_; }
    void setWidgetRowInfo(const std::shared_ptr<HTWidgetRowInfo>& row) { widgetRowInfo_ = row; }

    std::string identifier() const override { return identifier_; }
    std::optional<std::string> settingsDisplayName() const override;
    // The header: the widget's name, no clear button.
    void populateReusableView(const std::shared_ptr<PWView>& view) override;

private:
    const std::string identifier_;
    std::shared_ptr<HTWidgetRowInfo> widgetRowInfo_;
};
