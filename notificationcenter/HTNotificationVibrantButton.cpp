#include "notificationcenter/HTNotificationVibrantButton.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewRendering.h"

#include <limits>
#include <map>
#include <utility>

namespace {

constexpr double kVibrantButtonImageSide = 17;
constexpr double kVibrantButtonCornerRadius = 3.5;
constexpr double kVibrantButtonCap = 8;
constexpr double kVibrantButtonTitleInset = 5;
constexpr int kVibrantButtonBlendMode = 3;
// Every control event: the lower copy follows whatever the upper one went through.
constexpr unsigned kVibrantButtonAllEvents = std::numeric_limits<unsigned>::max();

std::map<std::pair<std::size_t, bool>, std::shared_ptr<PWImage>>& vibrantButtonImages()
{
    static std::map<std::pair<std::size_t, bool>, std::shared_ptr<PWImage>> images;
    return images;
}

const FNProcessStateReset kResetVibrantButtonImages([] { vibrantButtonImages().clear(); });

} // namespace

std::shared_ptr<HTNotificationVibrantButton>
HTNotificationVibrantButton::withColorSettings(const std::shared_ptr<HTNotificationControlColorSettings>& settings)
{
    auto button = std::make_shared<HTNotificationVibrantButton>();
    button->setOpaque(false);
    button->_configureVibrantViewWithSettings(settings ? settings->vibrantSettings() : nullptr);
    button->_configureOverlayViewWithSettings(settings ? settings->overlaySettings() : nullptr);
    return button;
}

std::shared_ptr<PWImage> HTNotificationVibrantButton::_buttonImageForColor(const std::shared_ptr<PWColor>& color, bool selected)
{
    auto& images = vibrantButtonImages();
    const std::pair key{color ? color->hash() : 0, selected};
    if (auto found = images.find(key); found != images.end())
        return found->second;
    GXContext context({kVibrantButtonImageSide, kVibrantButtonImageSide}, HTScreenScaleOrOne());
    context.fillRoundedRect(FNRect::make(0.5, 0.5, kVibrantButtonImageSide - 1, kVibrantButtonImageSide - 1),
                            kVibrantButtonCornerRadius, PWColorToGXColor(color).value_or(GXColor{0, 0, 0, 0}));
    auto image = PWImage::imageWithBitmap(context.image())
                     ->resizableImageWithCapInsets({kVibrantButtonCap, kVibrantButtonCap, kVibrantButtonCap, kVibrantButtonCap});
    images[key] = image;
    return image;
}

std::shared_ptr<PWFont> HTNotificationVibrantButton::_buttonFont()
{
    // The footnote style at the user's text size, set close and bold as the buttons' titles are.
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Footnote,
                                                               PWFontSymbolicTraitTightLeading | PWFontSymbolicTraitBold);
}

std::shared_ptr<PWButton> HTNotificationVibrantButton::_newButton(const std::shared_ptr<HTControlColorSettings>& settings)
{
    auto button = std::make_shared<PWButton>();
    button->setOpaque(false);
    button->setImageForState(_buttonImageForColor(settings->tintColor(), false), PWControlStateNormal);
    for (unsigned state : {PWControlStateHighlighted, PWControlStateSelected})
        button->setImageForState(_buttonImageForColor(settings->selectedTintColor(), true), state);
    button->setTitleColorForState(settings->textColor(), PWControlStateNormal);
    for (unsigned state : {PWControlStateHighlighted, PWControlStateSelected})
        button->setTitleColorForState(settings->selectedTextColor(), state);
    button->setTitleEdgeInsets({0, kVibrantButtonTitleInset, 0, kVibrantButtonTitleInset});
    // The outer button's title, so a copy made later shows it too.
    if (auto title = PWButton::titleForState(PWControlStateNormal))
        button->setTitleForState(title, PWControlStateNormal);
    if (button->titleLabel()) {
        button->titleLabel()->setFont(_buttonFont());
        button->titleLabel()->setLineBreakMode(PWLineBreakByTruncatingTail);
    }
    std::weak_ptr<HTNotificationVibrantButton> weakSelf = std::static_pointer_cast<HTNotificationVibrantButton>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_buttonStateChanged();
        },
        kVibrantButtonAllEvents);
    button->addTargetActionForControlEvents(
        shared_from_this(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->sendActionsForControlEvents(PWControlEventTouchUpInside);
        },
        PWControlEventTouchUpInside);
    button->sizeToFit();
    return button;
}

void HTNotificationVibrantButton::_replace(std::shared_ptr<PWButton>& copy, const std::shared_ptr<HTControlColorSettings>& settings)
{
    if (copy)
        copy->removeFromSuperview();
    copy = settings ? _newButton(settings) : nullptr;
    if (copy)
        addSubview(copy);
    setNeedsLayout();
}

void HTNotificationVibrantButton::_configureVibrantViewWithSettings(const std::shared_ptr<HTControlColorSettings>& settings)
{
    _replace(vibrantButton_, settings);
    if (vibrantButton_) {
        vibrantButton_->setDrawsAsBackdropOverlayWithBlendMode(kVibrantButtonBlendMode);
        // Below the upper copy whenever that exists.
        sendSubviewToBack(vibrantButton_);
    }
}

void HTNotificationVibrantButton::_configureOverlayViewWithSettings(const std::shared_ptr<HTControlColorSettings>& settings)
{
    _replace(overlayButton_, settings);
}

void HTNotificationVibrantButton::_buttonStateChanged()
{
    if (!vibrantButton_ || !overlayButton_)
        return;
    vibrantButton_->setSelected(overlayButton_->isSelected());
    vibrantButton_->setHighlighted(overlayButton_->isHighlighted());
}

void HTNotificationVibrantButton::setTitleForState(const std::optional<std::string>& title, unsigned state)
{
    // Kept on the outer button only as the record copies are made from; it draws no label.
    PWButton::setTitleForState(title, state);
    if (PWButton::titleLabel())
        PWButton::titleLabel()->setHidden(true);
    for (const auto& copy : {vibrantButton_, overlayButton_})
        if (copy) {
            copy->setTitleForState(title, state);
            copy->titleLabel()->setFont(_buttonFont());
            copy->titleLabel()->setLineBreakMode(PWLineBreakByTruncatingTail);
        }
    setNeedsLayout();
}

std::shared_ptr<PWLabel> HTNotificationVibrantButton::titleLabel() const
{
    return overlayButton_ ? overlayButton_->titleLabel() : nullptr;
}

void HTNotificationVibrantButton::updateForContentCategorySizeChange()
{
    for (const auto& copy : {vibrantButton_, overlayButton_})
        if (copy && copy->titleLabel())
            copy->titleLabel()->setFont(_buttonFont());
    setNeedsLayout();
}

void HTNotificationVibrantButton::setHighlighted(bool highlighted)
{
    PWButton::setHighlighted(highlighted);
    for (const auto& copy : {vibrantButton_, overlayButton_})
        if (copy)
            copy->setHighlighted(highlighted);
}

FNSize HTNotificationVibrantButton::sizeThatFits(FNSize size) const
{
    return overlayButton_ ? overlayButton_->sizeThatFits(size) : FNSize{};
}

void HTNotificationVibrantButton::layoutSubviews()
{
    for (const auto& copy : {vibrantButton_, overlayButton_})
        if (copy) {
            copy->setFrame(bounds());
            // Their titles are placed now, as the row measures the button by its label.
            copy->layoutIfNeeded();
        }
}
