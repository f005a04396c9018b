#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <vector>

class HTNotificationVibrantButton;

// The row of action buttons in a pulled-down banner: equal widths, 8 points apart and from the
// edges, the first title rightmost (leftmost right to left).
class HTBannerButtonView : public PWView {
public:
    static constexpr double kMargin = 8;
    static constexpr double kVerticalInset = 10.5;
    // A button's title label is this much shorter than the button.
    static constexpr double kTitlePadding = 13;

    HTBannerButtonView() : PWView(FNRect{}) {}

    // In layout order: reversed from title order when the layout runs right to left.
    const std::vector<std::shared_ptr<HTNotificationVibrantButton>>& buttons() const { return buttons_; }
    void setButtons(std::vector<std::shared_ptr<HTNotificationVibrantButton>> buttons);
    double _buttonHeight() const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<HTNotificationVibrantButton>> buttons_;
};
