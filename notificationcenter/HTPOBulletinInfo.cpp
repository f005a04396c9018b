#include "notificationcenter/HTPOBulletinInfo.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "bulletins/HTBulletinListUtilities.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTimeZone.h"
#include "groundwork/GWDateFormatterCache.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double kBulletinRowTitleBlock = 66;
constexpr double kBulletinRowDateGrey = 150.0 / 255.0;

// The fonts rows are measured with are the cell's own.
const HTNotificationsBulletinCell& bulletinRowMeasuringCell()
{
    static const auto cell = std::make_shared<HTNotificationsBulletinCell>(0, std::nullopt);
    return *cell;
}

double bulletinRowScale()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->scale() > 0 ? screen->scale() : 1;
}

double bulletinRowBodyLeading(const std::shared_ptr<PWFont>& font) { return font ? font->lineHeight() : 0; }

std::shared_ptr<FNTimeZone> bulletinRowZone(const std::optional<std::string>& name)
{
    return name ? FNTimeZone::timeZoneWithName(*name) : nullptr;
}

std::optional<FNDate> bulletinRowDate(const std::optional<double>& seconds)
{
    return seconds ? std::optional<FNDate>(FNDate{*seconds}) : std::nullopt;
}

} // namespace

std::shared_ptr<POBulletin> HTPOBulletinInfo::representedBulletin() const { return FNDynamicCast<POBulletin>(representedObject()); }

std::string HTPOBulletinInfo::identifier() const
{
    auto bulletin = representedBulletin();
    return bulletin ? bulletin->bulletinID() : HTRowInfo::identifier();
}

HTInterfaceItemInfo::ViewFactory HTPOBulletinInfo::reusableViewClass() const
{
    return [](const std::string& identifier) -> std::shared_ptr<PWView> {
        return std::make_shared<HTNotificationsBulletinCell>(0, identifier);
    };
}

void HTPOBulletinInfo::prepareWithCompletion(const std::function<void()>& completion)
{
    if (!completion)
        return;
    if (secondaryContentViewController_) {
        completion();
        return;
    }
    std::weak_ptr<HTPOBulletinInfo> weakSelf = std::static_pointer_cast<HTPOBulletinInfo>(shared_from_this());
    HTBulletinListUtilities::requestSecondaryContentViewControllerForBulletinCompletion(
        representedBulletin(), [weakSelf, completion](const std::shared_ptr<PWViewController>& controller) {
            if (const auto self = weakSelf.lock()) {
                self->secondaryContentViewController_ = controller;
                self->prepared_ = true;
            }
            completion();
        });
}

void HTPOBulletinInfo::invalidateCachedLayoutData()
{
    if (layoutCache_)
        layoutCache_->invalidateCache();
    secondaryTextHeight_ = 0;
    cachedMessageSuppressionValid_ = false;
}

bool HTPOBulletinInfo::isSuppressingMessageForPrivacy()
{
    if (!cachedMessageSuppressionValid_) {
        suppressingMessageForPrivacy_ = sectionInfo_ && sectionInfo_->shouldSuppressBulletinMessageForPrivacy(*this);
        cachedMessageSuppressionValid_ = true;
    }
    return suppressingMessageForPrivacy_;
}

std::optional<FNDate> HTPOBulletinInfo::effectiveRecencyDate() const
{
    auto bulletin = representedBulletin();
    if (!bulletin)
        return std::nullopt;
    return bulletinRowDate(bulletin->recencyDate() ? bulletin->recencyDate() : bulletin->date());
}

unsigned HTPOBulletinInfo::messageNumberOfLines() const
{
    auto section = sectionInfo_ ? sectionInfo_->representedListSection() : nullptr;
    return section ? section->messageNumberOfLines() : 0;
}

std::string HTPOBulletinInfo::_primaryText() const
{
    auto bulletin = representedBulletin();
    if (!bulletin)
        return {};
    return bulletin->title().empty() ? POBulletin_ht_defaultTitle(*bulletin) : bulletin->title();
}

std::optional<std::string> HTPOBulletinInfo::_subtitleTextToDisplay()
{
    auto bulletin = representedBulletin();
    if (!bulletin || isSuppressingMessageForPrivacy())
        return std::nullopt;
    return bulletin->subtitle();
}

std::optional<std::string> HTPOBulletinInfo::_secondaryTextToDisplay()
{
    auto bulletin = representedBulletin();
    if (!bulletin)
        return std::nullopt;
    if (isSuppressingMessageForPrivacy())
        return bulletin->topic();
    if (bulletin->isLoading())
        return FNBundle::mainBundle()->localizedStringForKeyValueTable("LOADING", std::nullopt, "Postwall");
    return messageNumberOfLines() != 0 ? std::optional<std::string>(bulletin->message()) : std::nullopt;
}

std::shared_ptr<PWImage> HTPOBulletinInfo::_attachmentImageToDisplay()
{
    return isSuppressingMessageForPrivacy() ? nullptr : attachmentImage_;
}

FNSize HTPOBulletinInfo::_effectiveAttachmentImageSize()
{
    if (isSuppressingMessageForPrivacy())
        return {};
    return attachmentImage_ ? attachmentImage_->size() : attachmentImageSize_;
}

std::shared_ptr<PWColor> HTPOBulletinInfo::_relevanceDateTextColor()
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(1, 1);
    return PWColor::colorWithWhiteAlpha(kBulletinRowDateGrey, 1);
}

std::optional<FNDate> HTPOBulletinInfo::_endDate() const
{
    auto bulletin = representedBulletin();
    if (!bulletin || !bulletin->endDate() || !bulletin->date() || !(*bulletin->date() < *bulletin->endDate()))
        return std::nullopt;
    return FNDate{*bulletin->endDate()};
}

std::shared_ptr<HTNotificationDateLabelDescription> HTPOBulletinInfo::_relevanceDateLabelDescription() const
{
    auto description = std::make_shared<HTNotificationDateLabelDescription>();
    auto bulletin = representedBulletin();
    if (!bulletin)
        return description;
    const bool event = bulletin->hasEventDate();
    description->startDate = bulletinRowDate(event ? bulletin->recencyDate() : bulletin->date()).value_or(FNDate{});
    description->startDateTimeZone = event ? FNTimeZone::systemTimeZone() : bulletinRowZone(bulletin->timeZone());
    description->endDate = event ? std::nullopt : _endDate();
    description->endDateTimeZone = description->endDate ? bulletinRowZone(bulletin->timeZone()) : nullptr;
    return description;
}

std::shared_ptr<PWLabel> HTPOBulletinInfo::_relevanceDateLabel() const
{
    auto bulletin = representedBulletin();
    if (!bulletin)
        return nullptr;
    const auto description = _relevanceDateLabelDescription();
    std::shared_ptr<PWLabel> label;
    if (relevanceDateFormatStyle_ == 2) {
        label = std::make_shared<PWLabel>();
        label->setText(GWDateFormatterCache::sharedInstance()->formatDateAsTimeStyle(description->startDate));
        label->sizeToFit();
    } else {
        label = NZNotificationDateLabelFactory::sharedInstance()->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
            description->startDate, description->endDate, description->startDateTimeZone, bulletin->dateIsAllDay(),
            relevanceDateFormatStyle_ == 1 ? 1 : 0);
    }
    label->setTextColor(_relevanceDateTextColor());
    return label;
}

void HTPOBulletinInfo::_configureRelevanceDateLabel(PWLabel& label) const
{
    auto bulletin = representedBulletin();
    if (auto dateLabel = dynamic_cast<NZNotificationDateLabel*>(&label); dateLabel && bulletin) {
        const auto description = _relevanceDateLabelDescription();
        dateLabel->setStartDateWithTimeZone(description->startDate, description->startDateTimeZone);
        dateLabel->setEndDateWithTimeZone(description->endDate, description->endDateTimeZone);
        dateLabel->setAllDay(bulletin->dateIsAllDay());
    }
    label.setTextColor(_relevanceDateTextColor());
}

std::shared_ptr<PWLabel> HTPOBulletinInfo::_eventDateLabel() const
{
    auto bulletin = representedBulletin();
    const auto end = _endDate();
    if (!bulletin || !bulletin->hasEventDate() || !bulletin->date() || !end)
        return nullptr;
    return NZNotificationDateLabelFactory::sharedInstance()->combinedDateLabelWithStartDateEndDateTimeZoneAllDayForStyle(
        FNDate{*bulletin->date()}, *end, bulletinRowZone(bulletin->timeZone()), bulletin->dateIsAllDay(), bulletin->dateFormatStyle());
}

std::shared_ptr<PWLabel> HTPOBulletinInfo::_eventDateLabelForDisplay()
{
    return isSuppressingMessageForPrivacy() ? nullptr : _eventDateLabel();
}

void HTPOBulletinInfo::_configureEventDateLabel(PWLabel& label) const
{
    auto bulletin = representedBulletin();
    auto dateLabel = dynamic_cast<NZNotificationDateLabel*>(&label);
    if (!bulletin || !dateLabel)
        return;
    const auto zone = bulletinRowZone(bulletin->timeZone());
    dateLabel->setStartDateWithTimeZone(bulletinRowDate(bulletin->date()), zone);
    dateLabel->setEndDateWithTimeZone(_endDate(), zone);
    dateLabel->setAllDay(bulletin->dateIsAllDay());
}

double HTPOBulletinInfo::heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
    const HTNCTableViewController* tableViewController, int layoutMode, int)
{
    if (!layoutCache_)
        layoutCache_ = std::make_shared<HTItemInfoLayoutCache>();
    const FNSize reference = tableViewController ? tableViewController->tableViewFrame().size : FNSize{};
    return layoutCache_->viewHeightWithReferenceSizeLayoutModeGenerateBlock(reference, layoutMode,
                                                                            [&] { return generateHeight(reference, layoutMode); });
}

double HTPOBulletinInfo::generateHeight(FNSize referenceSize, int layoutMode)
{
    const auto& cell = bulletinRowMeasuringCell();
    const double scale = bulletinRowScale();
    const auto primaryFont = cell.defaultFontForPrimaryText();
    double title = std::ceil(kBulletinRowTitleBlock * scale) / scale;
    if (auto event = _eventDateLabelForDisplay())
        title += bulletinRowBodyLeading(event->font());

    const FNSize attachment = _effectiveAttachmentImageSize();
    const FNEdgeInsets insets = HTAttachmentInsetsForSize(attachment);
    const double attachmentBlock = insets.top + attachment.height + insets.bottom;

    double text = 0;
    const auto secondary = _secondaryTextToDisplay();
    // The content's view may not be loaded yet: its preferred height is what the row makes room for.
    const double secondaryContentHeight = secondaryContentViewController_ ? secondaryContentViewController_->preferredContentSize().height : 0;
    if (secondaryContentViewController_ || (secondary && !secondary->empty())) {
        double dateWidth = 0;
        if (auto date = _relevanceDateLabel())
            dateWidth = HTNotificationListTrailingMargin(layoutMode) + date->bounds().size.width;
        const double width = referenceSize.width - HTNotificationListTextLeadingInset(layoutMode) - dateWidth;
        secondaryTextHeight_ = static_cast<float>(HTHeightForStringWithFontAndLineLimit(
            secondary, cell.defaultFontForSecondaryText(), {width, std::numeric_limits<float>::max()}, messageNumberOfLines()));
        text = secondaryTextHeight_ + 2 * bulletinRowBodyLeading(primaryFont) + secondaryContentHeight;
    } else {
        secondaryTextHeight_ = 0;
    }
    if (const auto subtitle = _subtitleTextToDisplay(); subtitle && !subtitle->empty())
        text += bulletinRowBodyLeading(cell.defaultFontForSubtitleText());
    return std::round(std::max({title, attachmentBlock, text}) * scale) / scale;
}

void HTPOBulletinInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    auto cell = FNDynamicCast<HTNotificationsBulletinCell>(view);
    if (!cell)
        return;
    cell->setIcon(icon());
    cell->setPrimaryText(_primaryText());
    cell->setSubtitleText(_subtitleTextToDisplay());
    cell->setSecondaryContentViewController(secondaryContentViewController_);
    cell->setSecondaryTextHeight(secondaryTextHeight_);
    cell->setSecondaryTextNumberOfLinesTreatAsUpperBound(messageNumberOfLines(), true);
    cell->setSecondaryText(_secondaryTextToDisplay());

    const auto& current = cell->relevanceDateLabel();
    if (relevanceDateFormatStyle_ != 2 && current && dynamic_cast<NZNotificationDateLabel*>(current.get()))
        _configureRelevanceDateLabel(*current);
    else
        cell->setRelevanceDateLabel(_relevanceDateLabel());

    auto bulletin = representedBulletin();
    const auto& event = cell->eventDateLabel();
    if (event && dynamic_cast<NZNotificationDateLabel*>(event.get()) && bulletin &&
        NZNotificationDateLabelFactory::sharedInstance()->styleForLabel(event.get()) == bulletin->dateFormatStyle() && bulletin->date() &&
        _endDate() && !isSuppressingMessageForPrivacy())
        _configureEventDateLabel(*event);
    else
        cell->setEventDateLabel(_eventDateLabelForDisplay());
    cell->setAttachmentImage(_attachmentImageToDisplay());
}

std::string HTPOBulletinInfo::description() const
{
    auto bulletin = representedBulletin();
    return FNFormat("<%@: %p; representedObject: %@>", className(), static_cast<const void*>(this),
                    bulletin ? bulletin->description() : std::string("(null)"));
}
