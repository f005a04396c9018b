#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class GXImage;
class NZDateLabel;
class PWImageView;
class PWLabel;

// The text of a default banner: a bold title line that may end in a small accessory image, the
// date it is about beside the title, an optional one-line subtitle, and a secondary text filling
// the rest of the height, which may cross-fade with an alternate text (the hidden message, or the
// attachment's description) as the banner is pulled down. A title too long is cut so that it, the
// gap and the date fit. Main thread only.
class HTDefaultBannerTextView : public PWView {
public:
    // The title's baseline from the top, and the space kept between the title and what follows it.
    static constexpr double kPrimaryTextBaseline = 20;
    static constexpr double kTitleDateGap = 10;

    // Views are made whole before they take subviews, so the text view comes from here.
    static std::shared_ptr<HTDefaultBannerTextView> withFrame(const FNRect& frame);
    HTDefaultBannerTextView();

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
    double secondaryTextAlpha() const;
    void setSecondaryTextAlpha(double alpha);
    double alternateSecondaryTextAlpha() const;
    void setAlternateSecondaryTextAlpha(double alpha);
    // The label of the date, made on the first date and handed back with none.
    void setRelevanceDate(std::optional<FNDate> date);
    const std::shared_ptr<NZDateLabel>& relevanceDateLabel() const { return relevanceDateLabel_; }
    // Whether the secondary text (else the alternate one) is wider on one line than the width.
    bool textWillWrapForWidth(double width) const;

    // The title's, the subtitle's and the secondary texts' rectangles within the rectangle.
    FNRect _primaryTextRectForBounds(const FNRect& bounds) const;
    // The title line's size: its natural size, narrowed so that it, the gap and the date fit.
    FNSize _primaryTextSizeForBounds(const FNRect& bounds) const;
    FNRect _subtitleTextRectForBounds(const FNRect& bounds) const;
    FNRect _secondaryTextRectForBoundsLabel(const FNRect& bounds, const PWLabel& label) const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

    const std::shared_ptr<PWLabel>& titleLabel() const { return title_; }
    const std::shared_ptr<PWImageView>& accessoryImageView() const { return accessoryImageView_; }
    const std::shared_ptr<PWLabel>& secondaryLabel() const { return secondary_; }
    const std::shared_ptr<PWLabel>& alternateLabel() const { return alternate_; }

private:
    void _setSecondaryText(PWLabel& label, std::optional<std::string> text, bool italicized);
    // The accessory's width with the space before it; 0 without a title or an image.
    double _accessoryWidth() const;
    double _primaryTextTop(const FNRect& bounds) const;

    std::shared_ptr<PWLabel> title_;
    std::shared_ptr<PWLabel> subtitle_;
    std::shared_ptr<PWLabel> secondary_;
    std::shared_ptr<PWLabel> alternate_;
    std::shared_ptr<GXImage> accessoryImage_;
    std::shared_ptr<PWImageView> accessoryImageView_;
    std::shared_ptr<NZDateLabel> relevanceDateLabel_;
};
