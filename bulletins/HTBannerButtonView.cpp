/*
 * Lays out a row of equal-width buttons and reports the height that row needs. setButtons swaps
 * the button views and asks for a new layout. sizeThatFits and layoutSubviews both take the height
 * from the first button's title, so the measured row and the placed row agree.
 */
#include "bulletins/HTBannerButtonView.h"

#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

void HTBannerButtonView::setButtons(std::vector<std::shared_ptr<HTNotificationVibrantButton>> buttons)
{
    for (const auto& button : buttons_)
        button->removeFromSuperview();
    if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft())
        std::reverse(buttons.begin(), buttons.end());
    buttons_ = std::move(buttons);
    for (const auto& button : buttons_)
        addSubview(button);
    setNeedsLayout();
}

double HTBannerButtonView::_buttonHeight() const
{
    if (buttons_.empty())
        return 0;
    const auto& first = buttons_.front();
    // The title label's frame is current only once the button has been laid out.
    first->layoutIfNeeded();
    return first->titleLabel()->frame().size.height + kTitlePadding;
}

FNSize HTBannerButtonView::sizeThatFits(FNSize size) const
{
    return {size.width, buttons_.empty() ? 0 : _buttonHeight() + 2 * kVerticalInset};
}

void HTBannerButtonView::layoutSubviews()
{
    PWView::layoutSubviews();
    const auto count = static_cast<double>(buttons_.size());
    if (buttons_.empty())
        return;
    // Two buttons across 375 points get (375 - 16 - 8) / 2 = 175.5 points each.
    const double width = (bounds().size.width - 2 * kMargin - kMargin * (count - 1)) / count;
    const double height = _buttonHeight();
    auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    const auto round = [scale](double value) { return std::round(value * scale) / scale; };
    double x = kMargin;
    // Frames are handed out from the left edge, so walking backwards puts the first button
    // rightmost.
    for (auto button = buttons_.rbegin(); button != buttons_.rend(); ++button) {
        (*button)->setFrame({{round(x), round(kVerticalInset)}, {round(width), round(height)}});
        x += width + kMargin;
    }
}
