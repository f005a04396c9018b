#include "notificationcenter/HTTodayTableFooterView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPluralRules.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <cmath>

static double htTodayFooterRound(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

static double htTodayFooterCeil(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::ceil(value * scale) / scale;
}

// New-widgets button

std::shared_ptr<HTNewWidgetsButton> HTNewWidgetsButton::withColorSettings(const std::shared_ptr<HTNotificationControlColorSettings>& settings)
{
    auto button = std::make_shared<HTNewWidgetsButton>();
    button->colorSettings_ = settings;
    for (auto* label : {&button->leadingLabel_, &button->trailingLabel_}) {
        *label = std::make_shared<PWLabel>();
        (*label)->setFont(_textFont());
        (*label)->setUserInteractionEnabled(false);
        button->addSubview(*label);
    }
    button->pill_ = std::make_shared<PWView>();
    button->pill_->setUserInteractionEnabled(false);
    button->numberLabel_ = std::make_shared<PWLabel>();
    button->numberLabel_->setFont(_numberFont());
    button->numberLabel_->setTextColor(PWColor::blackColor());
    button->numberLabel_->setTextAlignment(PWLabel::Alignment::Center);
    button->pill_->addSubview(button->numberLabel_);
    button->addSubview(button->pill_);
    button->setBadgeNumber(0);
    return button;
}

std::shared_ptr<PWFont> HTNewWidgetsButton::_textFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Footnote, 0);
}

std::shared_ptr<PWFont> HTNewWidgetsButton::_numberFont() { return _textFont()->fontWithNumberSpacing(GXNumberSpacing::Proportional); }

FNSize HTNewWidgetsButton::_numberLabelSizeForText(const std::string& numberText)
{
    const auto font = _numberFont();
    const FNSize text = font->sizeOfString(numberText);
    const double height = htTodayFooterCeil(text.height);
    // One digit is a circle; more are wider by the cap height.
    const double capHeight = font->gxFont().ascender() * 0.7;
    const double width = numberText.size() == 1 ? height : htTodayFooterCeil(text.width + capHeight);
    return {width, height};
}

void HTNewWidgetsButton::setBadgeNumber(std::uint32_t number)
{
    badgeNumber_ = number;
    numberText_ = FNFormat("%u", number);
    text_ = FNLocalizedPluralStringForCount(*FNBundle::mainBundle(), "NOTIFICATION_CENTER_NEW_WIDGETS_AVAILABLE_FORMAT", "HearthPlurals", number);
    _updateButtons();
}

void HTNewWidgetsButton::updateForContentCategorySizeChange()
{
    for (const auto& label : {leadingLabel_, trailingLabel_})
        label->setFont(_textFont());
    numberLabel_->setFont(_numberFont());
    _updateButtons();
}

void HTNewWidgetsButton::_updateButtons()
{
    const auto& settings = colorSettings_ ? colorSettings_->overlaySettings() : nullptr;
    const bool lit = isHighlighted() || isSelected();
    auto color = settings ? (lit ? settings->selectedTintColor() : settings->tintColor()) : PWColor::colorWithWhiteAlpha(1, 1);
    const auto at = text_.find(numberText_);
    const bool hasNumber = !numberText_.empty() && at != std::string::npos;
    leadingLabel_->setText(hasNumber ? text_.substr(0, at) : text_);
    trailingLabel_->setText(hasNumber ? text_.substr(at + numberText_.size()) : std::string());
    for (const auto& label : {leadingLabel_, trailingLabel_})
        label->setTextColor(color);
    pill_->setHidden(!hasNumber);
    pill_->setBackgroundColor(color);
    numberLabel_->setText(numberText_);
    setNeedsLayout();
}

void HTNewWidgetsButton::setHighlighted(bool highlighted)
{
    PWButton::setHighlighted(highlighted);
    _updateButtons();
}

FNSize HTNewWidgetsButton::sizeThatFits(FNSize) const
{
    const FNSize leading = _textFont()->sizeOfString(leadingLabel_->text().value_or(""));
    const FNSize trailing = _textFont()->sizeOfString(trailingLabel_->text().value_or(""));
    const FNSize pill = pill_->isHidden() ? FNSize{} : _numberLabelSizeForText(numberText_);
    return {leading.width + pill.width + trailing.width, std::max({leading.height, trailing.height, pill.height})};
}

void HTNewWidgetsButton::layoutSubviews()
{
    PWButton::layoutSubviews();
    const auto font = _textFont();
    const FNSize size = sizeThatFits(bounds().size);
    double x = htTodayFooterRound((bounds().size.width - size.width) / 2);
    const double baseline = htTodayFooterRound((bounds().size.height - font->lineHeight()) / 2) + font->gxFont().ascender();
    const FNSize leading = font->sizeOfString(leadingLabel_->text().value_or(""));
    leadingLabel_->setFrame(FNRect::make(x, baseline - font->gxFont().ascender(), leading.width, font->lineHeight()));
    x += leading.width;
    if (!pill_->isHidden()) {
        // The pill stands on the text's descender.
        const FNSize pill = _numberLabelSizeForText(numberText_);
        const double bottom = baseline - std::floor(font->gxFont().descender() * HTScreenScaleOrOne()) / HTScreenScaleOrOne();
        pill_->setFrame(FNRect::make(x, bottom - pill.height, pill.width, pill.height));
        pill_->layer()->setCornerRadius(pill.height / 2);
        // One digit sits a half point left, two or more a point right, to look centred.
        const double nudge = badgeNumber_ == 1 ? -0.5 : badgeNumber_ >= 10 ? 1 : 0;
        numberLabel_->setFrame(FNRect::make(htTodayFooterRound(nudge), 0, pill.width, pill.height));
        x += pill.width;
    }
    trailingLabel_->setFrame(FNRect::make(x, baseline - font->gxFont().ascender(), font->sizeOfString(trailingLabel_->text().value_or("")).width,
                              font->lineHeight()));
}

// Footer

std::shared_ptr<HTTodayTableFooterView> HTTodayTableFooterView::make(const FNRect& frame)
{
    std::shared_ptr<HTTodayTableFooterView> footer(new HTTodayTableFooterView(frame));
    footer->build();
    return footer;
}

HTTodayTableFooterView::~HTTodayTableFooterView() { FNNotificationCenter::defaultCenter()->removeObserver(this); }

void HTTodayTableFooterView::build()
{
    const int quality = HTGraphicsQuality();
    button_ = HTNotificationVibrantButton::withColorSettings(HTNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality(quality));
    button_->setTitleForState(FNBundle::mainBundle()->localizedStringForKeyValueTable("WIDGETS_EDIT_BUTTON", std::nullopt, "Hearth"), 0);
    newWidgetsButton_ = HTNewWidgetsButton::withColorSettings(HTNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality(quality));
    newWidgetsButton_->setAlpha(0);
    separatorView_ = HTNotificationSeparatorView::separatorForCurrentState();
    addSubview(separatorView_);
    addSubview(button_);
    addSubview(newWidgetsButton_);

    std::weak_ptr<HTTodayTableFooterView> weak = std::static_pointer_cast<HTTodayTableFooterView>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    center->addObserverForName(weak, HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>& notification) {
                                   if (auto footer = weak.lock())
                                       footer->_availableWidgetsUpdated(static_cast<std::uint32_t>(
                                           notification->userInfo()[HTNotificationCenterNewWidgetsCountKey].unsignedIntegerValue(0)));
                               });
    center->addObserverForName(weak, HTAggregateLockStateDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
        if (auto footer = weak.lock())
            footer->_updateForLockStateDidChange(true);
    });
    center->addObserverForName(weak, PWContentSizeCategoryDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
        if (auto footer = weak.lock()) {
            footer->button_->updateForContentCategorySizeChange();
            footer->newWidgetsButton_->updateForContentCategorySizeChange();
            footer->setNeedsLayout();
        }
    });
    _updateForLockStateDidChange(false);
}

bool HTTodayTableFooterView::isLocked()
{
    auto aggregator = HTLockStateAggregator::sharedInstance();
    return aggregator && (aggregator->lockState() & HTAggregateLockStatePasscodeLocked);
}

void HTTodayTableFooterView::addTargetAction(const std::shared_ptr<FNObject>& target, PWControl::Action action)
{
    button_->addTargetActionForControlEvents(target, action, PWControlEventTouchUpInside);
    newWidgetsButton_->addTargetActionForControlEvents(target, action, PWControlEventTouchUpInside);
}

void HTTodayTableFooterView::setLayoutMode(int mode)
{
    if (mode == layoutMode_)
        return;
    layoutMode_ = mode;
    setNeedsLayout();
}

double HTTodayTableFooterView::_buttonBottomPadding() const
{
    return htTodayFooterRound(
        PWFontScaledValueForTextStyle(PWFontTextStyle::Footnote, 35 - HTNewWidgetsButton::_textFont()->gxFont().ascender()));
}

double HTTodayTableFooterView::_editButtonWidth() const
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 275 : 224;
}

double HTTodayTableFooterView::_editButtonHeight() const
{
    // Scaled as the title's footnote style is at the user's text size.
    return htTodayFooterRound(PWFontScaledValueForTextStyle(PWFontTextStyle::Footnote, 29));
}

double HTTodayTableFooterView::_attributionOriginY() const
{
    if (isLocked())
        return kAttributionSpacing;
    const FNRect below = newWidgetsButton_->badgeNumber() != 0 ? newWidgetsButton_->frame() : button_->frame();
    return below.maxY() + kAttributionSpacing;
}

FNSize HTTodayTableFooterView::sizeThatFits(FNSize size) const
{
    double content = 0;
    if (!isLocked()) {
        content = _editButtonHeight() + kButtonTop;
        if (newWidgetsButton_->badgeNumber() != 0)
            content += _buttonBottomPadding() + newWidgetsButton_->sizeThatFits(size).height;
    }
    // No widget data names an attribution yet: it takes no height.
    return {size.width, content + kAttributionSpacing + kBottomSpacing};
}

void HTTodayTableFooterView::layoutSubviews()
{
    PWView::layoutSubviews();
    const double width = bounds().size.width;
    separatorView_->setFrame(FNRect::make(0, 0, width, separatorView_->frame().size.height));
    const double buttonWidth = _editButtonWidth();
    button_->setFrame(FNRect::make(htTodayFooterRound((width - buttonWidth) / 2), kButtonTop, buttonWidth, _editButtonHeight()));
    const FNSize fitting = newWidgetsButton_->sizeThatFits(bounds().size);
    newWidgetsButton_->setFrame(FNRect::make(htTodayFooterRound((width - fitting.width) / 2), button_->frame().maxY() + _buttonBottomPadding(),
                                 fitting.width, fitting.height));
}

void HTTodayTableFooterView::_updateForLockStateDidChange(bool animated)
{
    const bool locked = isLocked();
    const double newWidgetsAlpha = !locked && newWidgetsButton_->badgeNumber() != 0 ? 1 : 0;
    PWView::animateWithDurationAnimations(animated ? kFadeDuration : 0, [this, locked, newWidgetsAlpha] {
        button_->setAlpha(locked ? 0 : 1);
        newWidgetsButton_->setAlpha(newWidgetsAlpha);
    });
    setNeedsLayout();
}

void HTTodayTableFooterView::_availableWidgetsUpdated(std::uint32_t count)
{
    newWidgetsButton_->setBadgeNumber(count);
    setNeedsLayout();
    if (isLocked())
        return;
    PWView::animateWithDurationAnimations(kFadeDuration, [this, count] { newWidgetsButton_->setAlpha(count != 0 ? 1 : 0); });
}
