#include "lockscreen-notifications/HTLockScreenNotificationCell.h"

#include "core/HTCommon.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kUnboundedHeight = std::numeric_limits<float>::max();

// Row heights are asked before a cell exists: the metrics of a cell of the kind.
const HTLockScreenBulletinCell& metrics()
{
    static const auto* cell = new HTLockScreenBulletinCell(0, std::nullopt);
    return *cell;
}

int layoutModeForDevice()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

double oneLineRowHeight()
{
    return HTScreenScaleOrOne() < 2 ? 45 : 45.5;
}

bool hasText(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

} // namespace

std::shared_ptr<PWColor> HTLockScreenNotificationSeparatorView::colorForMode(int mode) const
{
    switch (mode) {
    case HighContrast:
        return PWColor::colorWithWhiteAlpha(1, 1);
    case Blended:
        return PWColor::colorWithWhiteAlpha(0.55, 1);
    default:
        return PWColor::colorWithWhiteAlpha(1, 0.2);
    }
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForSubtitleText() const
{
    return PWColor::colorWithWhiteAlpha(1, 1);
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForRelevanceDate() const
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(1, 1);
    if (HTGraphicsQuality() == 100)
        return PWColor::colorWithRedGreenBlueAlpha(192.0 / 255, 192.0 / 255, 192.0 / 255, 0.75);
    return PWColor::colorWithWhiteAlpha(1, 0.5);
}

double HTLockScreenNotificationCell::unlockLineBaselineOffsetFromPreviousLine()
{
    return HTFloatFloorForMainScreenScale(19);
}

double HTLockScreenNotificationCell::lastLineBottomPadding()
{
    return HTFloatFloorForMainScreenScale(15);
}

double HTLockScreenBulletinCell::
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle, const std::optional<std::string>& body,
        unsigned maxLines, FNSize attachmentSize, FNSize secondaryContentSize, bool datesVisible, double rowWidth,
        bool includeUnlockActionText)
{
    const double unlock = includeUnlockActionText ? unlockLineBaselineOffsetFromPreviousLine() : 0;
    double height = 0;
    if (attachmentSize.width != 0) {
        // The body is cut level with the attachment.
        height = unlock + HTAttachmentHeightWithInsets(attachmentSize);
    } else {
        const auto& cell = metrics();
        const double second = cell.secondLineBaselineOffsetFromFirstLine();
        const double width = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, attachmentSize, layoutModeForDevice());
        height = unlock + (hasText(title) ? cell.firstLineBaselineOffsetFromTop() : 0) + (hasText(subtitle) ? second + 5 : 0) +
                 (hasText(body) ? HTHeightForStringWithFontAndLineLimit(body, cell.defaultFontForSecondaryText(), {width, kUnboundedHeight}, maxLines)
                                : 0) +
                 secondaryContentSize.height + (datesVisible ? second : 0) + lastLineBottomPadding();
    }
    return HTFloatRoundForMainScreenScale(std::max(66.0, height + 2 / HTScreenScaleOrOne()));
}

double HTLockScreenSnoozedAlarmCell::rowHeight()
{
    return oneLineRowHeight();
}

double HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title,
                                                                  const std::optional<std::string>& body, double rowWidth)
{
    const auto& cell = metrics();
    const double width = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, {}, layoutModeForDevice());
    const FNSize area{width, kUnboundedHeight};
    const int titleLines = HTNumberOfLineFragmentsForStringWithFont(title, cell.defaultFontForPrimaryText(), area);
    const int bodyLines = HTNumberOfLineFragmentsForStringWithFont(body, cell.defaultFontForSecondaryText(), area);
    if (titleLines + bodyLines < 2)
        return oneLineRowHeight();
    return HTHeightForStringWithFontAndLineLimit(title, cell.defaultFontForPrimaryText(), area, 4) +
           HTHeightForStringWithFontAndLineLimit(body, cell.defaultFontForSecondaryText(), area, 8) +
           HTFloatRoundForMainScreenScale(24.5) + 2 / HTScreenScaleOrOne();
}
