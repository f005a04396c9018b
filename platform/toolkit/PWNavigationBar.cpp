/*
 * Keeps a stack of navigation items and shows the top one as a title with a button on either side.
 * Pushing, popping, replacing the items or changing a shown one leads to showTopItemAnimated,
 * which throws the old buttons away, makes new ones, colours them and asks for layout;
 * layoutSubviews then places them. A press on the back button first asks the delegate, if there is
 * one, before the bar pops.
 */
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
    // Picks the side by length, so it does not matter which way round the reference size is given:
    // the fallback of 320 by 568 gives 320 upright and 568 in landscape.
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

// Has to run after each rebuild as well as after a change of style, since new buttons come without
// the tint. The label and buttons may still be null when a style is set before any item is shown.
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

// The callback is called without a test, so it must not be empty.
std::shared_ptr<PWButton> PWNavigationBar::addBarButton(const std::string& title, bool bold, std::function<void()> pressed)
{
    auto button = std::make_shared<PWButton>(FNRect{});
    button->setTitleForState(title, PWControlStateNormal);
    button->titleLabel()->setFont(bold ? PWFont::boldSystemFontOfSize(kNavigationBarTitleFontSize)
                                       : PWFont::systemFontOfSize(kNavigationBarTitleFontSize));
    button->addTargetActionForControlEvents(
        button, [pressed = std::move(pressed)](const std::shared_ptr<PWControl>&) { pressed(); }, PWControlEventTouchUpInside);
    addSubview(button);
    return button;
}

std::shared_ptr<PWButton> PWNavigationBar::makeButton(const std::shared_ptr<PWBarButtonItem>& item)
{
    if (!item)
        return nullptr;
    return addBarButton(item->title(), item->style() == PWBarButtonItemStyle::Done, [weakItem = std::weak_ptr<PWBarButtonItem>(item)] {
        if (auto pressed = weakItem.lock())
            pressed->press();
    });
}

std::shared_ptr<PWButton> PWNavigationBar::makeBackButton(const PWNavigationItem& back)
{
    // Held weakly because the bar keeps the button and the button keeps this callback; a strong
    // pointer would close a cycle and the bar would never be freed.
    std::weak_ptr<PWNavigationBar> weakSelf = std::static_pointer_cast<PWNavigationBar>(shared_from_this());
    return addBarButton("\u2039 " + (back.title().empty() ? std::string("Back") : back.title()), false, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_backButtonPressed();
    });
}

void PWNavigationBar::_backButtonPressed()
{
    auto top = topItem();
    if (!top || !backItem())
        return;
    // Keeps the bar alive to the end of the call, even if the delegate lets go of the last other
    // reference to it.
    auto keep = shared_from_this();
    if (auto delegate = this->delegate()) {
        // The delegate pops through its own stack (which pops the bar), or refuses.
        if (delegate->navigationBarShouldPopItem(*this, *top) && topItem() == top)
            popNavigationItemAnimated(true);
        return;
    }
    popNavigationItemAnimated(true);
}

void PWNavigationBar::pushNavigationItemAnimated(const std::shared_ptr<PWNavigationItem>& item, bool animated)
{
    if (!item)
        return;
    items_.push_back(item);
    item->_setNavigationBar(std::static_pointer_cast<PWNavigationBar>(shared_from_this()));
    showTopItemAnimated(animated);
}

std::shared_ptr<PWNavigationItem> PWNavigationBar::popNavigationItemAnimated(bool animated)
{
    // The bottom item always stays; a null result tells the caller that nothing was popped.
    if (items_.size() < 2)
        return nullptr;
    auto popped = items_.back();
    items_.pop_back();
    showTopItemAnimated(animated);
    return popped;
}

void PWNavigationBar::setItemsAnimated(std::vector<std::shared_ptr<PWNavigationItem>> items, bool animated)
{
    // Nulls go first because the loop below uses each item without a test.
    std::erase(items, nullptr);
    items_ = std::move(items);
    for (const auto& item : items_)
        item->_setNavigationBar(std::static_pointer_cast<PWNavigationBar>(shared_from_this()));
    showTopItemAnimated(animated);
}

void PWNavigationBar::_navigationItemDidChange(const PWNavigationItem& item)
{
    // The item beneath counts too, since its title is the back button's text.
    if (&item == topItem().get() || &item == backItem().get())
        showTopItemAnimated(false);
}

void PWNavigationBar::showTopItemAnimated(bool animated)
{
    // Must happen before the pointers are replaced below, or the old buttons would stay in the bar
    // with nothing left to remove them by.
    for (const auto& button : {leftButton_, rightButton_})
        if (button)
            button->removeFromSuperview();
    const auto item = topItem();
    const auto back = backItem();
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<PWLabel>(FNRect{});
        titleLabel_->setFont(PWFont::boldSystemFontOfSize(kNavigationBarTitleFontSize));
        titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
        addSubview(titleLabel_);
    }
    // With no top item the text is cleared and no buttons are made, which empties the bar.
    titleLabel_->setText(item ? std::optional<std::string>(item->title()) : std::nullopt);
    leftButton_ = item ? makeButton(item->leftBarButtonItem()) : nullptr;
    // An item's own left button takes the place of the back button.
    backButton_ = item && back && !leftButton_ ? makeBackButton(*back) : nullptr;
    // Stored as the left button too, so that removal, tinting and layout, which handle just the
    // left and right ones, cover it.
    if (backButton_)
        leftButton_ = backButton_;
    rightButton_ = item ? makeButton(item->rightBarButtonItem()) : nullptr;
    applyStyle();
    setNeedsLayout();
    if (!animated)
        return;
    std::vector<std::shared_ptr<PWView>> shown{titleLabel_};
    for (const auto& button : {leftButton_, rightButton_})
        if (button)
            shown.push_back(button);
    for (const auto& view : shown)
        view->setAlpha(0);
    // The block holds its own copy of the list, so these views outlive a rebuild that replaces
    // them during the fade.
    PWView::animateWithDurationAnimations(kItemFadeDuration, [shown] {
        for (const auto& view : shown)
            view->setAlpha(1);
    });
}

void PWNavigationBar::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double rowHeight = std::min(kDefaultHeight, bounds.size.height);
    // In a bar taller than the row, the row sits at the bottom and the extra height stays free
    // above it.
    const double rowTop = bounds.size.height - rowHeight;
    double sideWidth = 0;
    auto place = [&](const std::shared_ptr<PWButton>& button, bool left) {
        if (!button)
            return;
        const double width = std::ceil(button->sizeThatFits({bounds.size.width, rowHeight}).width);
        // The wider side is reserved on both sides to keep the title centred in the bar. In a
        // width of 320, buttons 50 and 30 wide give 58, so the title starts at 58 and is 204 wide.
        // Both buttons must be placed before the title is measured.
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
