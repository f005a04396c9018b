/*
 * Shows a title centred vertically between fixed side margins, in translucent white that dims
 * further when the vibrant option is on.
 */
#include "toolkit/_PWContentUnavailableView.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

constexpr double kContentUnavailableSideInset = 20;

} // namespace

_PWContentUnavailableView::_PWContentUnavailableView(const FNRect& frame, const std::string& title, int style, bool includeBackdrop)
    : PWView(frame), title_(title), style_(style), includeBackdrop_(includeBackdrop), titleLabel_(std::make_shared<PWLabel>())
{
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
    titleLabel_->setText(title_);
    titleLabel_->setFont(PWFont::systemFontOfSize(22));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    // Zero lifts the line limit, so a long title wraps.
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.5));
    titleLabel_->setBackgroundColor(PWColor::clearColor());
}

void _PWContentUnavailableView::didMoveToSuperview()
{
    // The label joins once the view is owned.
    if (!titleLabel_->superview())
        addSubview(titleLabel_);
}

// Only the lowest bit counts: options 1 and 3 give alpha 0.7, while 0 and 2 give 1.
void _PWContentUnavailableView::setVibrantOptions(unsigned options)
{
    vibrantOptions_ = options;
    // Drawn over the blur, the vibrant title lets the background through more.
    titleLabel_->setAlpha(options & 1 ? 0.7 : 1);
}

void _PWContentUnavailableView::layoutSubviews()
{
    // Covers a layout that runs before the label has joined; the check keeps it from being added
    // twice.
    if (!titleLabel_->superview())
        addSubview(titleLabel_);
    const FNRect bounds = this->bounds();
    // A view 320 wide leaves 280 for the title; one narrower than 40 leaves 0, not a negative
    // width.
    const double width = std::max(0.0, bounds.size.width - 2 * kContentUnavailableSideInset);
    const FNSize fitted = titleLabel_->sizeThatFits({width, bounds.size.height});
    titleLabel_->setFrame(FNRect::make(bounds.minX() + kContentUnavailableSideInset, bounds.minY() + (bounds.size.height - fitted.height) / 2,
                                       width, fitted.height));
}
