#pragma once

#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTNotificationSeparatorView.h"

#include <memory>
#include <optional>
#include <string>

// The separator between lock-screen rows: a little stronger than the centre's.
class HTLockScreenNotificationSeparatorView : public HTNotificationSeparatorView {
public:
    using HTNotificationSeparatorView::HTNotificationSeparatorView;
    std::shared_ptr<PWColor> colorForMode(int mode) const override;
};

// A row of the lock-screen notification list: white text over the wallpaper, vibrant dates at full
// quality, and row heights computed before any cell exists.
class HTLockScreenNotificationCell : public HTNotificationCell {
public:
    using HTNotificationCell::HTNotificationCell;

    std::shared_ptr<PWColor> defaultColorForSubtitleText() const override;
    std::shared_ptr<PWColor> defaultColorForRelevanceDate() const override;
    static double unlockLineBaselineOffsetFromPreviousLine();
    static double lastLineBottomPadding();
};

// Bulletins and cards on the lock screen: a date closer to the title, and a row height from the
// texts that show.
class HTLockScreenBulletinCell : public HTLockScreenNotificationCell {
public:
    using HTLockScreenNotificationCell::HTLockScreenNotificationCell;

    double paddingBetweenTitleAndRelevanceDate() const override { return 6; }
    // At least 66 points, two pixels more than the text, or the attachment's height with insets.
    static double rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle, const std::optional<std::string>& body,
        unsigned maxLines, FNSize attachmentSize, FNSize secondaryContentSize, bool datesVisible, double rowWidth,
        bool includeUnlockActionText);
};

// A snoozed alarm's row: always one line high.
class HTLockScreenSnoozedAlarmCell : public HTLockScreenBulletinCell {
public:
    using HTLockScreenBulletinCell::HTLockScreenBulletinCell;
    static double rowHeight();
};

// A system alert's row: up to 4 title lines and 8 body lines; one line of each keeps the fixed height.
class HTLockScreenSystemAlertCell : public HTLockScreenBulletinCell {
public:
    using HTLockScreenBulletinCell::HTLockScreenBulletinCell;
    static double rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title, const std::optional<std::string>& body,
                                                double rowWidth);
};
