#pragma once

#include "toolkit/PWView.h"

#include <optional>
#include <string>

class PWColor;
class PWFont;

// A line of text in a view: its text (none or some), font, colour and alignment, and whether a
// text too long for the line scrolls through it (the marquee) and does so now. The text is not
// drawn into pixels yet.
class PWLabel : public PWView {
public:
    enum class Alignment { Left, Center, Right };

    using PWView::PWView;

    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text) { text_ = std::move(text); }
    const std::shared_ptr<PWFont>& font() const { return font_; }
    void setFont(std::shared_ptr<PWFont> font) { font_ = std::move(font); }
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<PWColor> color) { textColor_ = std::move(color); }
    Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Alignment alignment) { alignment_ = alignment; }
    bool marqueeEnabled() const { return marqueeEnabled_; }
    void setMarqueeEnabled(bool enabled) { marqueeEnabled_ = enabled; }
    bool marqueeRunning() const { return marqueeRunning_; }
    void setMarqueeRunning(bool running) { marqueeRunning_ = running; }

private:
    std::optional<std::string> text_;
    std::shared_ptr<PWFont> font_;
    std::shared_ptr<PWColor> textColor_;
    Alignment alignment_ = Alignment::Left;
    bool marqueeEnabled_ = false;
    bool marqueeRunning_ = false;
};
