/*
 * Builds and lays out a non-opaque overlay with a title, a subtitle and a button. withFrameStyle
 * makes the view first and its subviews second, because the setup needs shared_from_this, which
 * cannot work inside a constructor. Layout stacks the parts from a third of the height downward
 * and skips those without text, so no gap is left for them. A tap on the button ends at the
 * delegate.
 */
#include "hearthui/HTUILockOverlayView.h"

#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kOverlayTitleFontSize = 30;
constexpr double kOverlaySubtitleFontSize = 19;
constexpr double kOverlaySideMargin = 20;
constexpr double kOverlayLineGap = 12;

bool overlayHasText(const std::shared_ptr<PWLabel>& label) { return label->text().has_value() && !label->text()->empty(); }

} // namespace

HTUILockOverlayView::HTUILockOverlayView(const FNRect& frame, int style) : PWView(frame), style_(style)
{
    setOpaque(false);
}

std::shared_ptr<HTUILockOverlayView> HTUILockOverlayView::withFrameStyle(const FNRect& frame, int style)
{
    auto view = std::make_shared<HTUILockOverlayView>(frame, style);
    view->_setUpSubviews();
    return view;
}

void HTUILockOverlayView::_setUpSubviews()
{
    titleLabel_ = std::make_shared<PWLabel>();
    titleLabel_->setFont(PWFont::systemFontOfSize(kOverlayTitleFontSize));
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_ = std::make_shared<PWLabel>();
    subtitleLabel_->setFont(PWFont::systemFontOfSize(kOverlaySubtitleFontSize));
    subtitleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    subtitleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    // A subtitle is a sentence or two of explanation: it wraps within the margins.
    subtitleLabel_->setNumberOfLines(0);
    actionButton_ = std::make_shared<PWButton>();
    actionButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    // The view owns the button and the button holds this action, so a strong capture would keep
    // the view alive for good.
    std::weak_ptr<HTUILockOverlayView> weakSelf = std::static_pointer_cast<HTUILockOverlayView>(shared_from_this());
    actionButton_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            auto self = weakSelf.lock();
            // Holds the delegate for the length of the call; the tap does nothing once the view or
            // delegate is gone.
            if (auto delegate = self ? self->delegate() : nullptr)
                delegate->handleTapGestureFromView(*self);
        },
        PWControlEventTouchUpInside);
    addSubview(titleLabel_);
    addSubview(subtitleLabel_);
    addSubview(actionButton_);
    setNeedsLayout();
}

void HTUILockOverlayView::layoutSubviews()
{
    // A view made through the constructor alone has no subviews yet.
    if (!titleLabel_)
        return;
    const FNRect bounds = this->bounds();
    // Bounds narrower than the two margins, 40 points, give a width of 0 rather than a negative
    // one.
    const double width = std::max(0.0, bounds.size.width - 2 * kOverlaySideMargin);
    double y = std::floor(bounds.size.height / 3);
    for (const auto& label : {titleLabel_, subtitleLabel_}) {
        label->setHidden(!overlayHasText(label));
        if (label->isHidden())
            continue;
        const double height = std::ceil(label->sizeThatFits({width, bounds.size.height}).height);
        label->setFrame(FNRect::make(kOverlaySideMargin, y, width, height));
        // With a height of 600 and a title 36 high, the title sits at 200 and the subtitle at 200
        // + 36 + 12 = 248.
        y += height + kOverlayLineGap;
    }
    const auto title = actionButton_->titleLabel() ? actionButton_->titleLabel()->text() : std::nullopt;
    actionButton_->setHidden(!title || title->empty());
    if (!actionButton_->isHidden()) {
        const double height = std::ceil(actionButton_->sizeThatFits({width, bounds.size.height}).height);
        // The extra gap puts the button 24 points below the last label shown; its height is at
        // least 44.
        actionButton_->setFrame(FNRect::make(kOverlaySideMargin, y + kOverlayLineGap, width, std::max(height, 44.0)));
    }
}
