/*
 * Lays out a footer with a separator, an edit button, a sentence announcing new widgets with its
 * count in a pill, and an optional attribution view. Notifications about the widget count, the
 * lock state and the text size drive it: they update titles or alpha and then ask for layout. The
 * lock state and the badge number together decide what shows, how tall the footer is and where the
 * attribution goes, so measuring, layout and fading must apply the same conditions. The sentence
 * is drawn by two stacked buttons, one blended with the backdrop and one plain, which are kept in
 * the same state.
 */
#include "notificationcenter/HTTodayTableFooterView.h"

#include "notificationcenter/HTAttributionWrapperViewController.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextLayout.h"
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
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <cmath>
#include <limits>

// Rounds to whole screen pixels: at scale 2, 10.3 becomes round(20.6) / 2 = 10.5.
static double htTodayFooterRound(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

// Goes up to the next whole pixel, so measured text is not cut off: at scale 2, 10.1 becomes 10.5.
static double htTodayFooterCeil(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::ceil(value * scale) / scale;
}

// New-widgets button

namespace {

// The blend mode the vibrant copy of the sentence draws with: an overlay on what lies beneath.
constexpr int kNewWidgetsVibrantBlendMode = 3;
// With all bits set, an action registered for this mask matches any control event.
constexpr unsigned kNewWidgetsAllEvents = std::numeric_limits<unsigned>::max();

} // namespace

// Stacks the overlay button above the vibrant one; the overlay takes the touches and this button
// passes them on.
std::shared_ptr<HTNewWidgetsButton> HTNewWidgetsButton::withColorSettings(const std::shared_ptr<HTNotificationControlColorSettings>& settings)
{
    auto button = std::make_shared<HTNewWidgetsButton>();
    button->colorSettings_ = settings;
    button->vibrantButton_ = std::make_shared<PWButton>();
    button->vibrantButton_->setDrawsAsBackdropOverlayWithBlendMode(kNewWidgetsVibrantBlendMode);
    button->vibrantButton_->setUserInteractionEnabled(false);
    button->addSubview(button->vibrantButton_);
    button->overlayButton_ = std::make_shared<PWButton>();
    button->addSubview(button->overlayButton_);
    // This button owns the overlay button, which holds these actions. Capturing a strong pointer
    // in them would form a cycle that keeps the button alive.
    std::weak_ptr<HTNewWidgetsButton> weak = button;
    button->overlayButton_->addTargetActionForControlEvents(
        button, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_buttonStateChanged();
        },
        kNewWidgetsAllEvents);
    // Touches land on the overlay, but callers register their targets on the outer button, so the
    // tap is sent again from there.
    button->overlayButton_->addTargetActionForControlEvents(
        button, [weak](const auto&) {
            if (auto self = weak.lock())
                self->sendActionsForControlEvents(PWControlEventTouchUpInside);
        },
        PWControlEventTouchUpInside);
    // Comes last because it builds the titles of both inner buttons, which must exist by now.
    button->setBadgeNumber(0);
    return button;
}

std::shared_ptr<PWFont> HTNewWidgetsButton::_textFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Footnote, 0);
}

std::shared_ptr<PWFont> HTNewWidgetsButton::_numberFont() { return _textFont()->fontWithNumberSpacing(GXNumberSpacing::Proportional); }

// At scale 2, a digit measuring 7.2 by 15.3 gives a 15.5 by 15.5 circle. Two digits 14.4 wide with
// a cap height of 9.3 give a pill 24 wide, from 23.7 rounded up.
FNSize HTNewWidgetsButton::_numberLabelSizeForText(const std::string& numberText)
{
    const auto font = _numberFont();
    const FNSize text = font->sizeOfString(numberText);
    const double height = htTodayFooterCeil(text.height);
    // One digit is a circle; more are wider by the cap height.
    const double width = numberText.size() == 1 ? height : htTodayFooterCeil(text.width + font->capHeight());
    return {width, height};
}

// Changes the number and the sentence but not the visibility; the footer fades the button in or
// out by itself.
void HTNewWidgetsButton::setBadgeNumber(std::uint32_t number)
{
    badgeNumber_ = number;
    setNumberText(FNFormat("%u", number));
    setText(FNLocalizedPluralStringForCount(*FNBundle::mainBundle(), "NOTIFICATION_CENTER_NEW_WIDGETS_AVAILABLE_FORMAT", "HearthPlurals", number));
    _updateButtons();
}

void HTNewWidgetsButton::updateForContentCategorySizeChange()
{
    // Fonts are looked up afresh whenever a title is built, so rebuilding the titles is enough to
    // pick up the new text size.
    _updateButtons();
}

// Draws black digits on a filled shape whose corner radius is half its height, which makes a
// circle or a pill. A colour that can't be converted falls back to opaque white.
std::shared_ptr<PWImage> HTNewWidgetsButton::_numberImageWithColor(const std::shared_ptr<PWColor>& color) const
{
    const FNSize size = _numberLabelSizeForText(numberText_);
    GXContext context(size, HTScreenScaleOrOne(), false);
    context.fillRoundedRect({{0, 0}, size}, size.height / 2, PWColorToGXColor(color).value_or(GXColor{1, 1, 1, 1}));
    GXTextLayout digits(numberText_, {_numberFont()->gxFont(), GXColor{0, 0, 0, 1}});
    const FNSize drawn = digits.sizeForWidth(0);
    // One digit sits a half point left, two or more a point right, to look centred.
    const double nudge = badgeNumber_ == 1 ? -0.5 : badgeNumber_ >= 10 ? 1 : 0;
    digits.drawInRect(context, FNRect::make(htTodayFooterRound((size.width - drawn.width) / 2 + nudge),
                                            htTodayFooterRound((size.height - drawn.height) / 2), drawn.width, drawn.height));
    return PWImage::imageWithBitmap(context.takeImage());
}

// Splits the sentence around the first place where the digits occur and puts the pill image there.
// "You have 3 new widgets" becomes "You have ", the pill, and " new widgets".
PWAttributedString HTNewWidgetsButton::_attributedStringWithColor(const std::shared_ptr<PWColor>& color) const
{
    const PWTextAttributes plain{.font = _textFont(), .color = color};
    const auto at = numberText_.empty() ? std::string::npos : text_.find(numberText_);
    // A translation may write the number in other numerals or leave it out; the sentence is then
    // shown as plain text without a pill.
    if (at == std::string::npos)
        return PWAttributedString(text_, plain);
    PWAttributedString composed(text_.substr(0, at), plain);
    // The pill stands on the line with its bottom at the number font's descender.
    auto image = _numberImageWithColor(color);
    const double scale = HTScreenScaleOrOne();
    // Rounding down lands on the pixel below: at scale 2, a descender of -3.3 gives -3.5.
    const double descender = std::floor(_numberFont()->gxFont().descender() * scale) / scale;
    composed.appendAttributedString(PWAttributedString::attributedStringWithAttachment(
        std::make_shared<PWTextAttachment>(image, FNRect::make(0, descender, image->size().width, image->size().height))));
    composed.appendAttributedString(PWAttributedString(text_.substr(at + numberText_.size()), plain));
    return composed;
}

// The pill is a bitmap with its colour drawn in, so a state with another colour needs its own
// string and image. Highlighted and selected share one. Without settings, white serves for all
// three states.
void HTNewWidgetsButton::_setAttributedTitleForButtonWithSettings(PWButton& button,
                                                                  const std::shared_ptr<HTControlColorSettings>& settings) const
{
    const auto tint = settings ? settings->tintColor() : PWColor::colorWithWhiteAlpha(1, 1);
    const auto selected = settings ? settings->selectedTintColor() : tint;
    button.setAttributedTitleForState(_attributedStringWithColor(tint), PWControlStateNormal);
    const PWAttributedString lit = _attributedStringWithColor(selected);
    button.setAttributedTitleForState(lit, PWControlStateHighlighted);
    button.setAttributedTitleForState(lit, PWControlStateSelected);
}

void HTNewWidgetsButton::_updateButtons()
{
    _setAttributedTitleForButtonWithSettings(*vibrantButton_, colorSettings_ ? colorSettings_->vibrantSettings() : nullptr);
    _setAttributedTitleForButtonWithSettings(*overlayButton_, colorSettings_ ? colorSettings_->overlaySettings() : nullptr);
    setNeedsLayout();
}

// Carries the state from the overlay to the vibrant copy beneath, which takes no touches and would
// otherwise keep its normal colours.
void HTNewWidgetsButton::_buttonStateChanged()
{
    vibrantButton_->setSelected(overlayButton_->isSelected());
    vibrantButton_->setHighlighted(overlayButton_->isHighlighted());
}

// The opposite direction: highlighting the outer button from code reaches both inner ones.
void HTNewWidgetsButton::setHighlighted(bool highlighted)
{
    PWButton::setHighlighted(highlighted);
    vibrantButton_->setHighlighted(highlighted);
    overlayButton_->setHighlighted(highlighted);
}

FNSize HTNewWidgetsButton::sizeThatFits(FNSize size) const
{
    // Both inner buttons carry the same text and fonts, so measuring one is enough.
    return overlayButton_->sizeThatFits(size);
}

void HTNewWidgetsButton::layoutSubviews()
{
    PWButton::layoutSubviews();
    for (const auto& button : {vibrantButton_, overlayButton_}) {
        button->setFrame({{0, 0}, bounds().size});
        // Laying out at once settles both titles in the new frame before this pass ends.
        button->layoutIfNeeded();
    }
}

// Footer

std::shared_ptr<HTTodayTableFooterView> HTTodayTableFooterView::make(const FNRect& frame)
{
    std::shared_ptr<HTTodayTableFooterView> footer(new HTTodayTableFooterView(frame));
    // Building is a separate step because it calls shared_from_this, which needs a shared pointer
    // to own the footer already; the constructor would be too early.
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
    // Starts hidden, as the badge number is 0 until a count arrives.
    newWidgetsButton_->setAlpha(0);
    separatorView_ = HTNotificationSeparatorView::separatorForCurrentState();
    addSubview(separatorView_);
    addSubview(button_);
    addSubview(newWidgetsButton_);

    // The observers hold the footer weakly, so being registered does not keep it alive, and a
    // notification that finds it gone does nothing.
    std::weak_ptr<HTTodayTableFooterView> weak = std::static_pointer_cast<HTTodayTableFooterView>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    center->addObserverForName(weak, HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>& notification) {
                                   // A notification without a count is taken as 0, which hides the
                                   // sentence.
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
    // Sets the first alpha values from the current lock state without a visible fade.
    _updateForLockStateDidChange(false);
}

bool HTTodayTableFooterView::isLocked()
{
    auto aggregator = HTLockStateAggregator::sharedInstance();
    // Tests one bit of the state, so other bits may be set as well. Without an aggregator the
    // footer counts as unlocked.
    return aggregator && (aggregator->lockState() & HTAggregateLockStatePasscodeLocked);
}

// Both buttons get the same action, so tapping the sentence does what tapping the edit button
// does.
void HTTodayTableFooterView::addTargetAction(const std::shared_ptr<FNObject>& target, PWControl::Action action)
{
    button_->addTargetActionForControlEvents(target, action, PWControlEventTouchUpInside);
    newWidgetsButton_->addTargetActionForControlEvents(target, action, PWControlEventTouchUpInside);
}

void HTTodayTableFooterView::setAttributionViewController(const std::shared_ptr<HTAttributionWrapperViewController>& controller)
{
    if (controller == attributionViewController_)
        return;
    // The old view is removed only if it was loaded and still sits in this footer. Asking for it
    // this way does not load it, and a view that has since moved elsewhere stays there.
    if (attributionViewController_ && attributionViewController_->isViewLoaded() &&
        attributionViewController_->viewIfLoaded()->superview().get() == this)
        attributionViewController_->viewIfLoaded()->removeFromSuperview();
    attributionViewController_ = controller;
    if (controller)
        addSubview(controller->view());
    setNeedsLayout();
}

void HTTodayTableFooterView::setVisibleWidgetsIDs(const std::vector<std::string>& identifiers)
{
    // Without a controller the identifiers are dropped, not kept for one set later.
    if (attributionViewController_)
        attributionViewController_->setVisibleWidgetsIDs(identifiers);
}

void HTTodayTableFooterView::_updateAttributionFrame()
{
    if (!attributionViewController_ || !attributionViewController_->isViewLoaded())
        return;
    const auto& view = attributionViewController_->viewIfLoaded();
    const FNSize size = view->frame().size;
    // Only the origin is set here; the view keeps the size it already has.
    view->setFrame(FNRect::make(0, _attributionOriginY(), size.width, size.height));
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
    // With an ascender of 12, the value scaled for the text style is 35 - 12 = 23. The result is
    // rounded to whole pixels.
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

// While locked the buttons are hidden, so the attribution moves up to the top. Otherwise it
// follows the lowest visible button. This reads the buttons' frames, so they must be placed first.
double HTTodayTableFooterView::_attributionOriginY() const
{
    if (isLocked())
        return kAttributionSpacing;
    const FNRect below = newWidgetsButton_->badgeNumber() != 0 ? newWidgetsButton_->frame() : button_->frame();
    return below.maxY() + kAttributionSpacing;
}

// Adds up the same pieces that layout stacks: button top and edit button, then padding and
// sentence if the badge is not 0, then the attribution with its spacing. While locked, only the
// attribution part and the bottom spacing count. A change to the layout has to be made here too.
FNSize HTTodayTableFooterView::sizeThatFits(FNSize size) const
{
    double content = 0;
    if (!isLocked()) {
        content = _editButtonHeight() + kButtonTop;
        if (newWidgetsButton_->badgeNumber() != 0)
            content += _buttonBottomPadding() + newWidgetsButton_->sizeThatFits(size).height;
    }
    const double attribution = attributionViewController_ ? attributionViewController_->preferredContentSize().height : 0;
    return {size.width, content + attribution + kAttributionSpacing + kBottomSpacing};
}

void HTTodayTableFooterView::layoutSubviews()
{
    PWView::layoutSubviews();
    const double width = bounds().size.width;
    separatorView_->setFrame(FNRect::make(0, 0, width, separatorView_->frame().size.height));
    const double buttonWidth = _editButtonWidth();
    // In a width of 320, a button 224 wide starts at (320 - 224) / 2 = 48.
    button_->setFrame(FNRect::make(htTodayFooterRound((width - buttonWidth) / 2), kButtonTop, buttonWidth, _editButtonHeight()));
    const FNSize fitting = newWidgetsButton_->sizeThatFits(bounds().size);
    // Placed from the edit button's frame, so that frame must be set first. The sentence gets a
    // frame even with a badge of 0, when its alpha hides it.
    newWidgetsButton_->setFrame(FNRect::make(htTodayFooterRound((width - fitting.width) / 2), button_->frame().maxY() + _buttonBottomPadding(),
                                 fitting.width, fitting.height));
    _updateAttributionFrame();
}

void HTTodayTableFooterView::_updateForLockStateDidChange(bool animated)
{
    const bool locked = isLocked();
    const double newWidgetsAlpha = !locked && newWidgetsButton_->badgeNumber() != 0 ? 1 : 0;
    PWView::animateWithDurationAnimations(animated ? kFadeDuration : 0, [this, locked, newWidgetsAlpha] {
        button_->setAlpha(locked ? 0 : 1);
        newWidgetsButton_->setAlpha(newWidgetsAlpha);
        // Moving the attribution inside the animation makes it slide while the buttons fade.
        _updateAttributionFrame();
    });
    setNeedsLayout();
}

void HTTodayTableFooterView::_availableWidgetsUpdated(std::uint32_t count)
{
    // The number is stored even while locked. The fade below is skipped then, and unlocking reads
    // the stored number to decide whether the sentence appears.
    newWidgetsButton_->setBadgeNumber(count);
    setNeedsLayout();
    if (isLocked())
        return;
    // The attribution takes its new place with the layout the count asked for.
    PWView::animateWithDurationAnimations(kFadeDuration, [this, count] { newWidgetsButton_->setAlpha(count != 0 ? 1 : 0); });
}
