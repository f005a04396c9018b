#pragma once

#include "notificationui/NZNotificationDateLabel.h"
#include "toolkit/PWTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class PWButton;
class PWColor;
class PWFont;
class PWImage;
class PWImageView;
class PWLabel;
class PWViewController;

// Views that lay out per modal layout mode (0 phone tall, 1 phone wide, 2 pad tall, 3 pad wide).
class HTModalLayoutCaching {
public:
    virtual ~HTModalLayoutCaching() = default;
    virtual int layoutMode() const = 0;
    virtual void setLayoutMode(int mode) = 0;
};

// The leading margin of notification rows in the layout mode, and the x where their text starts.
double HTNotificationListLeadingMargin(int layoutMode);
double HTNotificationListTextLeadingInset(int layoutMode);

// The table cell of one notification: icon, bold title with the relevance date after it, subtitle,
// body of a number of lines (exactly or at most), event date line, attachment at the trailing
// edge, action button on the title line, or a secondary view in the body's place. Subviews exist
// only while their content does. Subclasses change fonts, colours, metrics and spacings by
// overriding the appearance operations, which the layout always asks of the cell itself.
class HTNotificationCell : public PWTableViewCell, public HTDateLabelDelegate, public HTModalLayoutCaching {
public:
    HTNotificationCell(int style, std::optional<std::string> reuseIdentifier);
    ~HTNotificationCell() override;

    // Appearance.
    virtual std::shared_ptr<PWFont> defaultFontForPrimaryText() const;
    virtual std::shared_ptr<PWFont> defaultFontForSubtitleText() const;
    virtual std::shared_ptr<PWFont> defaultFontForSecondaryText() const;
    virtual std::shared_ptr<PWFont> defaultFontForEventDate() const;
    virtual std::shared_ptr<PWFont> defaultFontForRelevanceDate() const;
    virtual std::shared_ptr<PWColor> defaultColorForPrimaryText() const;
    virtual std::shared_ptr<PWColor> defaultColorForSubtitleText() const;
    virtual std::shared_ptr<PWColor> defaultColorForSecondaryText() const;
    virtual std::shared_ptr<PWColor> defaultColorForEventDate() const;
    virtual std::shared_ptr<PWColor> defaultColorForRelevanceDate() const;
    virtual double firstLineBaselineOffsetFromTop() const;
    virtual double firstLineBaselineOffsetFromTopNoIcon() const;
    virtual double secondLineBaselineOffsetFromFirstLine() const;
    virtual double actionButtonPaddingLeft() const { return 5; }
    virtual double paddingBetweenTitleAndRelevanceDate() const { return 15; }
    // The width left to the text of a row: from the text inset to the trailing margin, or to 15
    // points before an attachment.
    static double contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(double rowWidth, FNSize attachmentSize, int layoutMode);

    // Content.
    void setIcon(const std::shared_ptr<PWImage>& image);
    std::optional<std::string> primaryText() const;
    void setPrimaryText(const std::optional<std::string>& text);
    std::optional<std::string> subtitleText() const;
    void setSubtitleText(const std::optional<std::string>& text);
    std::optional<std::string> secondaryText() const;
    void setSecondaryText(const std::optional<std::string>& text);
    void setSecondaryContentViewController(const std::shared_ptr<PWViewController>& controller);
    const std::shared_ptr<PWViewController>& secondaryContentViewController() const { return secondaryContentViewController_; }
    void setActionButton(const std::shared_ptr<PWButton>& button);
    const std::shared_ptr<PWButton>& actionButton() const { return actionButton_; }
    virtual void setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label);
    const std::shared_ptr<PWLabel>& relevanceDateLabel() const { return relevanceDateLabel_; }
    virtual void setEventDateLabel(const std::shared_ptr<PWLabel>& label);
    const std::shared_ptr<PWLabel>& eventDateLabel() const { return eventDateLabel_; }
    void setAttachmentImage(const std::shared_ptr<PWImage>& image);
    void setSecondaryTextNumberOfLinesTreatAsUpperBound(unsigned lines, bool upperBound);
    unsigned secondaryTextNumberOfLines() const { return secondaryTextNumberOfLines_; }
    bool secondaryTextNumberOfLinesIsUpperBound() const { return secondaryTextNumberOfLinesIsUpperBound_; }
    double secondaryTextHeight() const { return secondaryTextHeight_; }
    void setSecondaryTextHeight(double height) { secondaryTextHeight_ = height; }

    const std::shared_ptr<PWView>& realContentView() const { return realContentView_; }
    const std::shared_ptr<PWImageView>& iconView() const { return iconImageView_; }
    const std::shared_ptr<PWLabel>& primaryLabel() const { return primaryLabel_; }
    const std::shared_ptr<PWLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<PWLabel>& secondaryLabel() const { return secondaryLabel_; }
    const std::shared_ptr<PWImageView>& attachmentView() const { return attachmentView_; }
    FNSize attachmentSize() const { return attachmentSize_; }
    FNRect contentBounds() const;
    virtual bool shouldVerticallyCenterContent() const;

    // HTModalLayoutCaching
    int layoutMode() const override { return layoutMode_; }
    void setLayoutMode(int mode) override;
    // HTDateLabelDelegate
    void dateLabelDidChange(const std::shared_ptr<PWLabel>& label) override;
    // PWTableViewCell
    void _setShouldHaveFullLengthTopSeparator(bool flag) override;
    void _setShouldHaveFullLengthBottomSeparator(bool flag) override;
    // PWView
    void layoutSubviews() override;

protected:
    // Makes, keeps or drops a label of the text's kind.
    void updateLabel(std::shared_ptr<PWLabel>& label, const std::optional<std::string>& text, const std::shared_ptr<PWFont>& font,
                     const std::shared_ptr<PWColor>& color, int lines);
    void contentChanged() { setNeedsLayout(); }

private:
    // A date label of the platform's tells the cell of its text changes while the cell holds it,
    // and goes back to the factory when the cell lets it go.
    void adoptDateLabel(PWLabel& label);
    static void dropDateLabel(const std::shared_ptr<PWLabel>& label);

    std::shared_ptr<PWView> realContentView_;
    std::shared_ptr<PWImageView> iconImageView_;
    std::shared_ptr<PWLabel> primaryLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    std::shared_ptr<PWLabel> secondaryLabel_;
    std::shared_ptr<PWLabel> relevanceDateLabel_;
    std::shared_ptr<PWLabel> eventDateLabel_;
    std::shared_ptr<PWButton> actionButton_;
    std::shared_ptr<PWImageView> attachmentView_;
    FNSize attachmentSize_{};
    int layoutMode_ = 0;
    std::shared_ptr<PWViewController> secondaryContentViewController_;
    bool secondaryTextNumberOfLinesIsUpperBound_ = false;
    unsigned secondaryTextNumberOfLines_ = 1;
    double secondaryTextHeight_ = 0;
};
