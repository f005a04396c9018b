#include "toolkit/PWNavigationBar.h"

#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNavigationBarSideMargin = 8;
constexpr double kNavigationBarTitleFontSize = 17;

} // namespace

FNSize PWNavigationBar::defaultSizeForOrientation(int orientation)
{
    auto screen = PWScreen::mainScreen();
    const FNSize reference = screen ? screen->_referenceBounds().size : FNSize{320, 568};
    const bool landscape = PWInterfaceOrientationIsLandscape(orientation);
    const double width = landscape ? std::max(reference.width, reference.height) : std::min(reference.width, reference.height);
    const bool phone = !screen || screen->_userInterfaceIdiom() != 1;
    return {width, landscape && phone ? kLandscapePhoneHeight : kDefaultHeight};
}

void PWNavigationBar::setBarStyle(long style)
{
    barStyle_ = style;
    applyStyle();
}

void PWNavigationBar::setTranslucent(bool translucent)
{
    translucent_ = translucent;
    applyStyle();
}

void PWNavigationBar::applyStyle()
{
    const bool black = barStyle_ == 1;
    setBackgroundColor(PWColor::colorWithWhiteAlpha(black ? 0.0 : 0.97, translucent_ ? (black ? 0.5 : 0.9) : 1.0));
    auto tint = black ? PWColor::colorWithWhiteAlpha(1, 1) : PWColor::systemBlueColor();
    if (titleLabel_)
        titleLabel_->setTextColor(black ? PWColor::colorWithWhiteAlpha(1, 1) : PWColor::colorWithWhiteAlpha(0, 1));
    for (const auto& button : {leftButton_, rightButton_})
        if (button)
            button->setTitleColorForState(tint, PWControlStateNormal);
}

std::shared_ptr<PWButton> PWNavigationBar::makeButton(const std::shared_ptr<PWBarButtonItem>& item)
{
    if (!item)
        return nullptr;
    auto button = std::make_shared<PWButton>(FNRect{});
    button->setTitleForState(item->title(), PWControlStateNormal);
    button->titleLabel()->setFont(item->style() == PWBarButtonItemStyle::Done
                                      ? PWFont::boldSystemFontOfSize(kNavigationBarTitleFontSize)
                                      : PWFont::systemFontOfSize(kNavigationBarTitleFontSize));
    std::weak_ptr<PWBarButtonItem> weakItem = item;
    button->addTargetActionForControlEvents(
        button,
        [weakItem](const std::shared_ptr<PWControl>&) {
            if (auto pressed = weakItem.lock())
                pressed->press();
        },
        PWControlEventTouchUpInside);
    addSubview(button);
    return button;
}

void PWNavigationBar::pushNavigationItem(const std::shared_ptr<PWNavigationItem>& item)
{
    for (const auto& button : {leftButton_, rightButton_})
        if (button)
            button->removeFromSuperview();
    topItem_ = item;
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<PWLabel>(FNRect{});
        titleLabel_->setFont(PWFont::boldSystemFontOfSize(kNavigationBarTitleFontSize));
        titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
        addSubview(titleLabel_);
    }
    titleLabel_->setText(item ? std::optional<std::string>(item->title()) : std::nullopt);
    leftButton_ = item ? makeButton(item->leftBarButtonItem()) : nullptr;
    rightButton_ = item ? makeButton(item->rightBarButtonItem()) : nullptr;
    applyStyle();
    setNeedsLayout();
}

void PWNavigationBar::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double rowHeight = std::min(kDefaultHeight, bounds.size.height);
    const double rowTop = bounds.size.height - rowHeight;
    double sideWidth = 0;
    auto place = [&](const std::shared_ptr<PWButton>& button, bool left) {
        if (!button)
            return;
        const double width = std::ceil(button->sizeThatFits({bounds.size.width, rowHeight}).width);
        sideWidth = std::max(sideWidth, width + kNavigationBarSideMargin);
        const double x = left ? kNavigationBarSideMargin : bounds.size.width - kNavigationBarSideMargin - width;
        button->setFrame(FNRect::make(x, rowTop, width, rowHeight));
    };
    place(leftButton_, true);
    place(rightButton_, false);
    if (titleLabel_) {
        // The label draws from its top: it takes the text's height, centred in the row.
        const double width = std::max(0.0, bounds.size.width - 2 * sideWidth);
        const double height = std::min(rowHeight, std::ceil(titleLabel_->sizeThatFits({width, rowHeight}).height));
        titleLabel_->setFrame(FNRect::make(sideWidth, rowTop + std::floor((rowHeight - height) / 2), width, height));
    }
}
