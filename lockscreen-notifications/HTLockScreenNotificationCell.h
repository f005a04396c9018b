#pragma once

#include "foundation/FNDate.h"
// Rows scrolled toward an action that kept the lock screen scroll back when the plug-in is about
// to go away (HTAwayViewPluginWantsToDisableNotification).
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScrollView.h"

#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class HTLockScreenActionContext;
class HTLockScreenNotificationCell;
class HTSnoozedAlarmDateLabel;


// Told when a lock-screen row's action button is tapped (the row's list item).
class HTAwayListCellButtonHandler {
public:
    virtual ~HTAwayListCellButtonHandler() = default;
    virtual void buttonPressed() = 0;
};

// The two-page horizontal scroll view a lock-screen row's content sits in, so that the row can be
// dragged sideways to unlock into its action; it knows the row it belongs to.
class HTLockScreenNotificationScrollView : public PWScrollView, public PWGestureRecognizerDelegate {
public:
    // How far past the list's width a row's page reaches: a drag that far unlocks.
    static double scrollThresholdForPasscodeScroll() { return 150; }
    std::shared_ptr<HTLockScreenNotificationCell> associatedCell() const { return associatedCell_.lock(); }
    void setAssociatedCell(const std::shared_ptr<HTLockScreenNotificationCell>& cell) { associatedCell_ = cell; }

    // PWGestureRecognizerDelegate
    // A drag toward no page (past the edge it rests on, where the row's swipe actions lie) is left
    // to the row.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

private:
    std::weak_ptr<HTLockScreenNotificationCell> associatedCell_;
};

// The separator between lock-screen rows: a little stronger than the centre's.
class HTLockScreenNotificationSeparatorView : public HTNotificationSeparatorView {
public:
    using HTNotificationSeparatorView::HTNotificationSeparatorView;
    std::shared_ptr<PWColor> colorForMode(int mode) const override;
};

// A row of the lock-screen notification list: white text over the wallpaper, vibrant dates and
// unlock line at full quality, its content on the right page of a two-page scroll view so that it
// can be dragged to unlock into its action, an unlock line on the first row only, one alpha for
// all its content, a plain text button for its item, and row heights computed before any cell
// exists.
class HTLockScreenNotificationCell : public HTNotificationCell {
public:
    HTLockScreenNotificationCell(int style, std::optional<std::string> reuseIdentifier);
    ~HTLockScreenNotificationCell() override;

    std::shared_ptr<PWColor> defaultColorForPrimaryText() const override;
    std::shared_ptr<PWColor> defaultColorForSubtitleText() const override;
    std::shared_ptr<PWColor> defaultColorForSecondaryText() const override;
    std::shared_ptr<PWColor> defaultColorForEventDate() const override;
    std::shared_ptr<PWColor> defaultColorForRelevanceDate() const override;
    static double unlockLineBaselineOffsetFromPreviousLine();
    static double lastLineBottomPadding();
    // Whether rows of the kind show an unlock line when first.
    virtual bool wantsUnlockActionText() const { return true; }

    bool isTopCell() const { return isTopCell_; }
    void setIsTopCell(bool top);
    float currentContentAlpha() const { return currentContentAlpha_; }
    virtual void setContentAlpha(float alpha);
    const std::shared_ptr<HTLockScreenNotificationScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<HTLockScreenActionContext>& lockScreenActionContext() const { return lockScreenActionContext_; }
    // Without a context the row cannot be dragged.
    void setLockScreenActionContext(const std::shared_ptr<HTLockScreenActionContext>& context);
    const std::shared_ptr<PWLabel>& unlockTextLabel() const { return unlockTextLabel_; }
    // Given to the content scroll view while a context is set (the list view).
    std::shared_ptr<PWScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWScrollViewDelegate>& delegate);
    float contentScrollViewWidth() const { return contentScrollViewWidth_; }
    void setContentScrollViewWidth(float width);
    bool resetsScrollOnPluginWillDisable() const { return pluginObservation_ != nullptr; }
    void setResetsScrollOnPluginWillDisable(bool resets);
    // The drag offset back to the resting page, at once.
    void resetScrollView();
    void scrollToOriginAnimated(bool animated);
    // A label makes a plain text button whose taps go to the handler (held weakly); none removes it.
    void setButtonLabelHandler(const std::optional<std::string>& label, const std::shared_ptr<HTAwayListCellButtonHandler>& handler);
    // Whether a touch at x starts in the half of the row a drag starts from.
    bool shouldAnimateHintForTouchInCell(float x) const;
    int _separatorBackdropOverlayBlendMode() const { return separatorBlendMode_; }
    void _setSeparatorBackdropOverlayBlendMode(int mode);

    void setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label) override;
    bool shouldVerticallyCenterContent() const override;
    // PWTableViewCell
    void prepareForReuse() override;
    // PWView
    void layoutSubviews() override;

protected:
    std::shared_ptr<PWColor> _vibrantTextColor() const;

private:
    void _updateUnlockText(const std::optional<std::string>& text);
    void updateUnlockTextForState();
    double _unlockTextOriginY() const;
    std::shared_ptr<PWButton> _buttonWithLabel(const std::string& label);
    void _handleActionButtonPress();
    void _notePluginWillDisable();
    double pageWidth() const { return contentScrollViewWidth_ + HTLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll(); }
    FNPoint restingOffset(double width) const;

    bool isTopCell_ = false;
    float currentContentAlpha_ = 1;
    std::weak_ptr<HTAwayListCellButtonHandler> actionButtonHandler_;
    std::shared_ptr<HTLockScreenNotificationScrollView> contentScrollView_;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext_;
    std::shared_ptr<PWLabel> unlockTextLabel_;
    std::shared_ptr<FNNotificationObservation> pluginObservation_;
    float contentScrollViewWidth_ = 0;
    int separatorBlendMode_ = 0;
    std::weak_ptr<PWScrollViewDelegate> delegate_;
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

// A card's row: laid out as a bulletin's.
class HTLockScreenTicketfoldCell : public HTLockScreenBulletinCell {
public:
    using HTLockScreenBulletinCell::HTLockScreenBulletinCell;
};

// A snoozed alarm's row: always one line high, the time left counting down after its title.
class HTLockScreenSnoozedAlarmCell : public HTLockScreenBulletinCell {
public:
    using HTLockScreenBulletinCell::HTLockScreenBulletinCell;
    ~HTLockScreenSnoozedAlarmCell() override;
    static double rowHeight();
    bool wantsUnlockActionText() const override { return false; }

    // A date starts a new countdown to it; none stops and drops the countdown.
    void setFireDate(const std::optional<FNDate>& date);
    const std::shared_ptr<HTSnoozedAlarmDateLabel>& countdownLabel() const { return countdownLabel_; }

    void setContentAlpha(float alpha) override;
    // HTDateLabelDelegate
    void dateLabelDidChange(const std::shared_ptr<PWLabel>& label) override;
    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<HTSnoozedAlarmDateLabel> countdownLabel_;
};

// A system alert's row: up to 4 title lines and 8 body lines; one line of each keeps the fixed height.
class HTLockScreenSystemAlertCell : public HTLockScreenBulletinCell {
public:
    using HTLockScreenBulletinCell::HTLockScreenBulletinCell;
    bool wantsUnlockActionText() const override { return false; }
    // PWView
    void layoutSubviews() override;
    static double rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title, const std::optional<std::string>& body,
                                                double rowWidth);
};
