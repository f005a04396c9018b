#include "notificationcenter/HTSnippetSectionInfo.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "postwall/POSectionInfo.h"

#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationui/NZSnippetDatum.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>

// The callout size snippets are set in.

static double htSnippetRound(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

static std::string htSnippetLocalized(const char* key) { return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth"); }

// Cell

HTTodayTableViewCell::HTTodayTableViewCell(const std::string& reuseIdentifier) : PWTableViewCell(0, reuseIdentifier)
{
    setBackgroundColor(PWColor::clearColor());
}

std::shared_ptr<PWFont> HTTodayTableViewCell::defaultFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Callout, 0);
}

PWTextAttributes HTTodayTableViewCell::defaultTextAttributes()
{
    PWParagraphStyle paragraph;
    paragraph.lineSpacing += 2;
    return {defaultFont(), PWColor::colorWithWhiteAlpha(1, 1), std::nullopt, paragraph};
}

// Measures meant for the large text size follow the user's, as the callout style does.
double HTTodayTableViewCell::snippetLineHeight() { return htSnippetRound(PWFontScaledValueForTextStyle(PWFontTextStyle::Callout, 21)); }

double HTTodaySnippetInfo::lastSnippetPadding() const { return PWFontScaledValueForTextStyle(PWFontTextStyle::Callout, 32); }

double HTTomorrowSnippetInfo::lastSnippetPadding() const { return PWFontScaledValueForTextStyle(PWFontTextStyle::Callout, 17); }

double HTTodayTableViewCell::interCellSpacingInLayoutMode(int layoutMode)
{
    return htSnippetRound(layoutMode == HTModalLayoutModePhoneWide ? snippetLineHeight() / 2 : snippetLineHeight());
}

FNRect HTTodayTableViewCell::textRect() const { return label_ ? label_->bounds() : FNRect{}; }

void HTTodayTableViewCell::setTextRect(const FNRect& rect)
{
    if (!label_) {
        label_ = std::make_shared<PWLabel>();
        label_->setFont(defaultFont());
        label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        label_->setBackgroundColor(PWColor::clearColor());
        label_->setOpaque(false);
        label_->setNumberOfLines(0);
        contentView()->addSubview(label_);
    }
    label_->setBounds(FNRect::make(0, 0, rect.size.width, rect.size.height));
    setNeedsLayout();
}

std::optional<std::string> HTTodayTableViewCell::labelText() const { return label_ ? label_->text() : std::nullopt; }

void HTTodayTableViewCell::setLabelText(const std::optional<std::string>& text)
{
    if (!text) {
        if (label_)
            label_->removeFromSuperview();
        label_ = nullptr;
        return;
    }
    if (!label_)
        setTextRect({});
    label_->setAttributedText(PWAttributedString(*text, defaultTextAttributes()));
}

void HTTodayTableViewCell::setIcon(const std::shared_ptr<PWImage>& icon)
{
    if (!icon) {
        if (iconImageView_)
            iconImageView_->removeFromSuperview();
        iconImageView_ = nullptr;
    } else {
        if (!iconImageView_) {
            iconImageView_ = std::make_shared<PWImageView>();
            contentView()->addSubview(iconImageView_);
        }
        iconImageView_->setImage(icon);
    }
    setNeedsLayout();
}

void HTTodayTableViewCell::setLayoutMode(int mode)
{
    if (mode == layoutMode_)
        return;
    layoutMode_ = mode;
    setNeedsLayout();
}

void HTTodayTableViewCell::layoutSubviews()
{
    PWTableViewCell::layoutSubviews();
    const bool rightToLeft = _shouldReverseLayoutDirection();
    const double maxX = bounds().size.width;
    const auto font = defaultFont();
    double labelTop = 0;
    if (label_) {
        const FNSize size = label_->bounds().size;
        const double inset = HTNotificationListTextLeadingInset(layoutMode_);
        labelTop = htSnippetRound(HTSnippetRowInfo::topBaselineToCellTopInLayoutMode(layoutMode_) - font->gxFont().ascender());
        label_->setFrame(FNRect::make(rightToLeft ? maxX - inset - size.width : inset, labelTop, size.width, size.height));
    }
    if (iconImageView_) {
        const FNSize size = iconImageView_->image() ? iconImageView_->image()->size() : FNSize{20, 20};
        const double margin = HTNotificationListLeadingMargin(layoutMode_);
        const double x = rightToLeft ? maxX - margin - size.width : std::max(0.0, margin + (20 - size.width) / 2);
        // Beside the first line of text.
        const double line = std::ceil(font->lineHeight());
        iconImageView_->setFrame(FNRect::make(htSnippetRound(x), htSnippetRound(labelTop + (line - size.height) / 2), size.width, size.height));
    }
}

// Sections

std::shared_ptr<HTSnippetSectionInfo> HTSnippetSectionInfo::sectionInfoWithDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource)
{
    if (!dataSource)
        return nullptr;
    if (dataSource->parentDataSourceIdentifier())
        return HTChildSectionInfo::sectionInfoWithDataSource(dataSource);
    switch (dataSource->snippetDataSourceCategory()) {
    case 1:
        return std::make_shared<HTTodaySectionInfo>(dataSource);
    case 2:
        return std::make_shared<HTTomorrowSectionInfo>(dataSource);
    default:
        return nullptr;
    }
}

std::shared_ptr<NZSnippetDataSource> HTSnippetSectionInfo::representedDataSource() const
{
    return std::dynamic_pointer_cast<NZSnippetDataSource>(representedObject());
}

std::string HTSnippetSectionInfo::identifier() const
{
    auto dataSource = representedDataSource();
    return dataSource ? dataSource->dataSourceIdentifier() : std::string();
}

std::optional<std::string> HTTodaySectionInfo::settingsDisplayName() const { return htSnippetLocalized("TODAY_SUMMARY_SNIPPET"); }

HTTomorrowSectionInfo::HTTomorrowSectionInfo(std::shared_ptr<FNObject> dataSource) : HTSnippetSectionInfo(std::move(dataSource))
{
    setDisplayName(htSnippetLocalized("NOTIFICATION_CENTER_SECTION_HEADER_TOMORROW"));
}

std::optional<std::string> HTTomorrowSectionInfo::settingsDisplayName() const { return htSnippetLocalized("TOMORROW_SUMMARY_SNIPPET"); }

void HTTomorrowSectionInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    auto header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(view);
    if (!header)
        return;
    header->setHidden(false);
    header->setHasClearButton(false);
    header->titleLabel()->setText(displayName().value_or(""));
}

std::shared_ptr<HTSnippetSectionInfo> HTChildSectionInfo::sectionInfoWithDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource)
{
    if (dataSource && dataSource->dataSourceIdentifier() == "com.varnel.Waymark")
        return std::make_shared<HTWaymarkSectionInfo>(dataSource);
    return std::make_shared<HTChildSectionInfo>(dataSource);
}

std::shared_ptr<PWImage> HTChildSectionInfo::settingsIcon() const
{
    if (!fetchedSettingsIcon_) {
        const auto source = representedDataSource();
        const auto& section = source ? source->representedSectionInfo() : nullptr;
        fetchedSettingsIcon_ = section ? POSectionInfo_ht_iconImageWithFormat(*section, 0) : nullptr;
    }
    return *fetchedSettingsIcon_ ? *fetchedSettingsIcon_ : HTSnippetSectionInfo::settingsIcon();
}

std::optional<std::string> HTWaymarkSectionInfo::settingsDisplayName() const { return htSnippetLocalized("TRAFFIC_CONDITIONS_SNIPPET"); }

// Rows

std::shared_ptr<NZSnippetDatum> HTSnippetRowInfo::representedSnippetDatum() const
{
    return std::dynamic_pointer_cast<NZSnippetDatum>(representedObject());
}

std::shared_ptr<POBulletin> HTSnippetRowInfo::_representedBulletin() const
{
    auto datum = representedSnippetDatum();
    return datum ? datum->representedBulletin() : nullptr;
}

double HTSnippetRowInfo::topBaselineToCellTopInLayoutMode(int layoutMode)
{
    return htSnippetRound(HTTodayTableViewCell::interCellSpacingInLayoutMode(layoutMode) / 2 +
                          HTTodayTableViewCell::defaultFont()->gxFont().ascender());
}

std::string HTSnippetRowInfo::identifier() const
{
    auto datum = representedSnippetDatum();
    return datum ? datum->datumIdentifier() : std::string();
}

HTInterfaceItemInfo::ViewFactory HTSnippetRowInfo::reusableViewClass() const
{
    return [](const std::string& identifier) { return std::make_shared<HTTodayTableViewCell>(identifier); };
}

void HTSnippetRowInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    auto cell = std::dynamic_pointer_cast<HTTodayTableViewCell>(view);
    if (!cell)
        return;
    cell->setIcon(icon());
    cell->setTextRect(textRect_);
    auto bulletin = _representedBulletin();
    cell->setLabelText(bulletin ? std::optional<std::string>(bulletin->message()) : std::nullopt);
}

void HTSnippetRowInfo::invalidateCachedLayoutData()
{
    textRect_ = {};
    if (layoutCache_)
        layoutCache_->invalidateCache();
    HTRowInfo::invalidateCachedLayoutData();
}

double HTSnippetRowInfo::heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
    const HTNCTableViewController* tableViewController, int layoutMode, int sectionLocation)
{
    const FNSize reference = tableViewController ? tableViewController->tableViewFrame().size : FNSize{};
    // Becoming or no longer being the last row changes the height.
    if (sectionLocation != location_) {
        location_ = sectionLocation;
        invalidateCachedLayoutData();
    }
    if (!layoutCache_)
        layoutCache_ = std::make_shared<HTItemInfoLayoutCache>();
    return layoutCache_->viewHeightWithReferenceSizeLayoutModeGenerateBlock(reference, layoutMode, [this, reference, layoutMode, sectionLocation] {
        auto bulletin = _representedBulletin();
        const std::string message = bulletin ? bulletin->message() : std::string();
        const double leading = HTNotificationListTextLeadingInset(layoutMode);
        const double width = std::max(0.0, reference.width - leading - HTNotificationListTrailingMargin(layoutMode));
        FNRect bounding{};
        int lines = 0;
        if (!message.empty()) {
            const PWTextAttributes text = HTTodayTableViewCell::defaultTextAttributes();
            const GXTextAttributes drawn =
                PWAttributedString(message, text).textAttributes(*text.font, {1, 1, 1, 1}, 0, GXLineBreak::Clip);
            lines = HTNumberOfLineFragmentsForString(message, &drawn, {width, reference.height}, &bounding);
        }
        textRect_ = FNRect::make(std::floor(bounding.origin.x), std::floor(bounding.origin.y), std::ceil(width), std::ceil(bounding.size.height));
        if (lines == 0)
            return 0.0;
        double height = HTTodayTableViewCell::interCellSpacingInLayoutMode(layoutMode) + HTTodayTableViewCell::snippetLineHeight() * lines;
        if (sectionLocation & HTSectionLocationBottom)
            height += lastSnippetPadding();
        return htSnippetRound(height);
    });
}
