#pragma once

#include "foundation/FNDate.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class GXImage;
class NZDateLabel;
class PWFont;

// The text of a default banner: a bold title line that may end in a small accessory image, the
// date it is about beside the title, an optional one-line subtitle, and a secondary text filling
// the rest of the height, which may cross-fade with an alternate text (the hidden message, or the
// attachment's description) as the banner is pulled down. The view draws its strings itself, in
// the text styles of the user's text size; only the date label is a subview. A title too long is
// cut so that it, the gap and the date fit. Main thread only.
class HTDefaultBannerTextView : public PWView, public HTDateLabelDelegate {
public:
    // The space kept between the title and the date beside it.
    static constexpr double kTitleDateGap = 10;

    // Views are made whole before they take subviews, so the text view comes from here.
    static std::shared_ptr<HTDefaultBannerTextView> withFrame(const FNRect& frame);
    HTDefaultBannerTextView();

    // The fonts of the user's text size: footnote, or body on a large tablet; the date's caption 2.
    static std::shared_ptr<PWFont> _primaryTextFont();
    static std::shared_ptr<PWFont> _secondaryTextFont();
    static std::shared_ptr<PWFont> _secondaryItalicTextFont();
    static std::shared_ptr<PWFont> _defaultRelevanceDateFont();

    std::optional<std::string> primaryText() const;
    void setPrimaryText(std::optional<std::string> text);
    // Shown after the title (before it right to left), only when there is a title.
    const std::shared_ptr<GXImage>& primaryTextAccessoryImage() const { return accessoryImage_; }
    void setPrimaryTextAccessoryImage(std::shared_ptr<GXImage> image);
    std::optional<std::string> subtitleText() const;
    void setSubtitleText(std::optional<std::string> text);
    std::optional<std::string> secondaryText() const;
    void setSecondaryTextItalicized(std::optional<std::string> text, bool italicized);
    std::optional<std::string> alternateSecondaryText() const;
    void setAlternateSecondaryTextItalicized(std::optional<std::string> text, bool italicized);
    const std::optional<PWAttributedString>& subtitleTextAttributedString() const { return subtitle_; }
    void setSubtitleTextAttributedString(std::optional<PWAttributedString> text);
    const std::optional<PWAttributedString>& secondaryTextAttributedString() const { return secondary_; }
    void setSecondaryTextAttributedString(std::optional<PWAttributedString> text);
    const std::optional<PWAttributedString>& alternateSecondaryTextAttributedString() const { return alternate_; }
    void setAlternateSecondaryTextAttributedString(std::optional<PWAttributedString> text);
    double secondaryTextAlpha() const { return secondaryTextAlpha_; }
    void setSecondaryTextAlpha(double alpha);
    double alternateSecondaryTextAlpha() const { return alternateSecondaryTextAlpha_; }
    void setAlternateSecondaryTextAlpha(double alpha);
    // The label of the date, made by the notification date-label factory on the first date and
    // dropped with none.
    void setRelevanceDate(std::optional<FNDate> date);
    // The date label keeps its text current; each change fits it again.
    void dateLabelDidChange(const std::shared_ptr<PWLabel>& label) override;
    const std::shared_ptr<NZDateLabel>& relevanceDateLabel() const { return relevanceDateLabel_; }
    // Whether the secondary text (else the alternate one) is wider on one line than the width.
    bool textWillWrapForWidth(double width) const;

    // The title line's text with the no-break space the accessory image follows (or precedes right
    // to left), set in the title font in white, cut at its tail; none without a title.
    const std::optional<PWAttributedString>& _primaryTextAttributedString() const;
    // Geometry within the rectangle: the title's baseline, the title line's size (its natural size
    // narrowed so that it, the gap and the date fit) and rectangle, the subtitle's one line, a
    // secondary string's lines below them (as many as fit, the last one cut), and the larger of the
    // two secondary rectangles joined with the subtitle's.
    double _primaryTextBaselineForBounds(const FNRect& bounds) const;
    FNSize _primaryTextSizeForBounds(const FNRect& bounds) const;
    FNRect _primaryTextRectForBounds(const FNRect& bounds) const;
    FNRect _subtitleTextRectForBounds(const FNRect& bounds) const;
    FNRect _secondaryTextRectForBoundsAttributedString(const FNRect& bounds, const std::optional<PWAttributedString>& text) const;
    FNRect _maximumSecondaryTextRectForBounds(const FNRect& bounds) const;
    bool _hasSecondaryText() const;
    // What the view draws of itself at its bounds' size: the title line and its image, then the
    // secondary, the subtitle and the alternate strings at their alphas.
    std::shared_ptr<GXImage> _drawnContentsForScale(double scale) const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void _fitRelevanceDateLabel();
    std::optional<PWAttributedString> _attributedStringForSecondaryTextItalicized(std::optional<std::string> text, bool italicized) const;
    // The accessory's width with the space before it; 0 without a title or an image.
    double _accessoryWidth() const;
    void _dropPrimaryTextAttributedString();
    void setNeedsDisplay();

    std::optional<PWAttributedString> primaryComponent_;
    std::shared_ptr<GXImage> accessoryImage_;
    mutable std::optional<PWAttributedString> primaryLine_;
    mutable bool primaryLineMade_ = false;
    std::optional<PWAttributedString> subtitle_;
    std::optional<PWAttributedString> secondary_;
    std::optional<PWAttributedString> alternate_;
    double secondaryTextAlpha_ = 1;
    double alternateSecondaryTextAlpha_ = 0;
    std::shared_ptr<NZDateLabel> relevanceDateLabel_;
};
