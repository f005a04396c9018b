#pragma once

#include "toolkit/PWAttributedString.h"
#include "toolkit/PWView.h"

#include <optional>
#include <string>

class PWColor;
class PWFont;

// Text in a view: its text (none or some), font, colour and alignment, how many lines it may take
// (0 as many as it needs), what a text too long does, whether a one-line text shrinks to fit its
// width (down to a smallest scale), and whether a text too long for the line scrolls through it
// (the marquee) and does so now. It draws its text, top aligned, into its layer at the main
// screen's scale whenever it is shown after a change. Styled text sets its runs over the label's
// font and colour.
class PWLabel : public PWView {
public:
    enum class Alignment { Left, Center, Right };

    using PWView::PWView;

    const std::optional<std::string>& text() const { return text_; }
    // Plain text drops any styled text.
    void setText(std::optional<std::string> text);
    const std::optional<PWAttributedString>& attributedText() const { return attributedText_; }
    // Styled text; its string becomes the text.
    void setAttributedText(std::optional<PWAttributedString> text);
    // The system font of 17 points until set.
    std::shared_ptr<PWFont> font() const;
    void setFont(std::shared_ptr<PWFont> font);
    // Black until set.
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<PWColor> color);
    // A soft halo in this colour under the glyphs, setting them off from a busy background;
    // none until set.
    const std::shared_ptr<PWColor>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::shared_ptr<PWColor> color);
    Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Alignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    int lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(int mode);
    // How the lines of plain text sit (styled text carries its own); none until set.
    const std::optional<PWParagraphStyle>& paragraphStyle() const { return paragraphStyle_; }
    void setParagraphStyle(std::optional<PWParagraphStyle> style);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    // A disabled label draws its text at half its colour's alpha.
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool marqueeEnabled() const { return marqueeEnabled_; }
    void setMarqueeEnabled(bool enabled) { marqueeEnabled_ = enabled; }
    bool marqueeRunning() const { return marqueeRunning_; }
    void setMarqueeRunning(bool running) { marqueeRunning_ = running; }

    // The rectangle the text fills inside the bounds (at their origin) with at most the lines
    // (0: as many as it needs); zero for no text.
    FNRect textRectForBoundsLimitedToNumberOfLines(const FNRect& bounds, int lines) const;
    FNSize sizeThatFits(FNSize size) const override;
    // The font the text is drawn in: the label's, shrunk when it must fit a one-line width.
    std::shared_ptr<PWFont> fontForDrawing() const;
    // The same for another width than the bounds'.
    std::shared_ptr<PWFont> fontForDrawingInWidth(double width) const;
    // From the last line's baseline to the bottom of the text, in points.
    double _baselineOffsetFromBottom() const;
    // How many lines the text takes now in the label's width.
    int numberOfDrawnLines() const;

    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

protected:
    // Draws the shadow's halo alone, without the glyphs over it (a legibility label whose image
    // another label shows).
    void setDrawsShadowOnly(bool flag);

private:
    void setNeedsDisplay();

    std::optional<std::string> text_;
    std::optional<PWAttributedString> attributedText_;
    std::optional<PWParagraphStyle> paragraphStyle_;
    std::shared_ptr<PWFont> font_;
    std::shared_ptr<PWColor> textColor_;
    std::shared_ptr<PWColor> shadowColor_;
    Alignment alignment_ = Alignment::Left;
    int numberOfLines_ = 1;
    int lineBreakMode_ = PWLineBreakByTruncatingTail;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    bool marqueeEnabled_ = false;
    bool enabled_ = true;
    bool marqueeRunning_ = false;
    bool drawsShadowOnly_ = false;
};
