#include "shortcuts/HTApplicationShortcutMenu.h"
#include "shortcuts/HTApplicationShortcutStore.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTIconView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kShortcutMenuPanelGap = 10;

} // namespace

HTApplicationShortcutMenu::HTApplicationShortcutMenu(const FNRect& frame, std::shared_ptr<HTApplication> application,
                                                     std::shared_ptr<HTIconView> iconView, long orientation)
    : PWView(frame), application_(std::move(application)), iconView_(std::move(iconView)), orientation_(orientation)
{
    if (application_)
        items_ = application_->dynamicShortcutItems().value_or(HTApplicationShortcutItems());
    setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
}

std::shared_ptr<HTApplicationShortcutMenu> HTApplicationShortcutMenu::self()
{
    return std::static_pointer_cast<HTApplicationShortcutMenu>(shared_from_this());
}

FNRect HTApplicationShortcutMenu::frameOfItemAtIndex(std::size_t index) const
{
    if (!panel_ || index >= items_.size())
        return {};
    const FNRect panel = panel_->frame();
    return FNRect::make(panel.minX(), panel.minY() + kItemHeight * double(index), panel.width(), kItemHeight);
}

void HTApplicationShortcutMenu::_layOutPanel()
{
    if (panel_)
        return;
    panel_ = std::make_shared<PWView>(FNRect{});
    panel_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 0.96));
    panel_->layer()->setCornerRadius(13);
    panel_->setClipsToBounds(true);
    // Under the icon, kept on screen; above it when there is no room below.
    FNRect icon = FNRect::make(bounds().midX(), bounds().midY(), 0, 0);
    if (iconView_ && iconView_->superview())
        icon = iconView_->superview()->convertRectToView(iconView_->frame(), this);
    const double height = kItemHeight * double(std::max<std::size_t>(items_.size(), 1));
    const double x = std::clamp(icon.midX() - kPanelWidth / 2, kShortcutMenuPanelGap,
                                std::max(kShortcutMenuPanelGap, bounds().width() - kPanelWidth - kShortcutMenuPanelGap));
    double y = icon.maxY() + kShortcutMenuPanelGap;
    if (y + height > bounds().maxY() - kShortcutMenuPanelGap)
        y = std::max(kShortcutMenuPanelGap, icon.minY() - kShortcutMenuPanelGap - height);
    panel_->setFrame(FNRect::make(x, y, kPanelWidth, height));
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto label = std::make_shared<PWLabel>(FNRect::make(16, kItemHeight * double(index) + 14, kPanelWidth - 32, 24));
        label->setFont(PWFont::systemFontOfSize(17));
        label->setTextColor(PWColor::blackColor());
        label->setText(items_[index]->localizedTitle());
        panel_->addSubview(label);
        if (index > 0) {
            auto line = std::make_shared<PWView>(FNRect::make(0, kItemHeight * double(index), kPanelWidth, 0.5));
            line->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.75, 1));
            panel_->addSubview(line);
        }
    }
    addSubview(panel_);
    const std::weak_ptr<HTApplicationShortcutMenu> weak = self();
    auto tap = std::make_shared<PWTapGestureRecognizer>();
    tap->addTargetAction(self(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto menu = weak.lock(); menu && recognizer->state() == PWGestureRecognizerState::Ended)
            menu->_tappedAt(recognizer->locationInView(menu.get()));
    });
    addGestureRecognizer(tap);
}

void HTApplicationShortcutMenu::updateFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer || state_ != Peeking)
        return;
    switch (recognizer->state()) {
    case PWGestureRecognizerState::Began:
    case PWGestureRecognizerState::Changed: {
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.2));
        auto press = std::dynamic_pointer_cast<PWLongPressGestureRecognizer>(recognizer);
        if (press && press->currentForce() >= kPresentForce)
            presentAnimated(true);
        break;
    }
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
        dismissAnimatedCompletionHandler(true, nullptr);
        break;
    default:
        break;
    }
}

void HTApplicationShortcutMenu::presentAnimated(bool)
{
    if (state_ != Peeking && state_ != Dismissing)
        return;
    state_ = Presented;
    setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.35));
    _layOutPanel();
    if (auto delegate = delegate_.lock())
        delegate->applicationShortcutMenuDidPresent(self());
}

void HTApplicationShortcutMenu::dismissAnimatedCompletionHandler(bool animated, std::function<void()> completion)
{
    if (state_ == Dismissed || state_ == Dismissing) {
        if (completion)
            completion();
        return;
    }
    state_ = Dismissing;
    const auto me = self();
    auto finish = [me, completion = std::move(completion)](bool) {
        me->state_ = Dismissed;
        if (completion)
            completion();
        if (auto delegate = me->delegate_.lock())
            delegate->applicationShortcutMenuDidDismiss(me);
    };
    if (!animated) {
        setAlpha(0);
        finish(true);
        return;
    }
    const std::weak_ptr<HTApplicationShortcutMenu> weak = me;
    PWView::animateWithDurationAnimationsCompletion(
        kDismissDuration,
        [weak] {
            if (auto menu = weak.lock())
                menu->setAlpha(0);
        },
        std::move(finish));
}

void HTApplicationShortcutMenu::_tappedAt(FNPoint location)
{
    if (state_ != Presented)
        return;
    auto delegate = delegate_.lock();
    for (std::size_t index = 0; index < items_.size(); ++index)
        if (frameOfItemAtIndex(index).containsPoint(location)) {
            if (delegate)
                delegate->applicationShortcutMenuActivateShortcutItemIndex(self(), items_[index], long(index));
            return;
        }
    if (delegate)
        delegate->applicationShortcutMenuActivateShortcutItemIndex(self(), nullptr, -1);
    else
        dismissAnimatedCompletionHandler(true, nullptr);
}
