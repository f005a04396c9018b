/*
 * Builds the content of one banner from its context's item and places it with computed frames.
 * withContext constructs the view and then runs _addViews, which reads the item's icon, texts,
 * date and attachment and creates image views for the images that exist. Layout and measuring
 * share a chain of frame helpers: the thumbnail's width narrows the content area, the content area
 * gives the icon and text frames, and the measured text height places the secondary view. Pulling
 * down changes alphas and leaves the frames alone.
 */
#include "bulletins/HTDefaultBannerView.h"

#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTDefaultBannerTextView.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDate.h"
#include "hearthui/HTUIBannerContext.h"
#include "compositing/GXImage.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {


bool htIsRightToLeft() { return PWApplication::userInterfaceLayoutDirectionIsRightToLeft(); }

// The comparison is strict, so a tablet whose screen is exactly 1024 high does not count as large;
// neither does one with no main screen.
bool htIsLargeTablet()
{
    auto screen = PWScreen::mainScreen();
    return HTDeviceIsTablet() && screen && screen->bounds().size.height > 1024;
}

} // namespace

// Adds no subviews itself. viewSource_ is a raw pointer into the object item_ owns, so the two
// must stay together for the life of the view.
HTDefaultBannerView::HTDefaultBannerView(const std::shared_ptr<HTUIBannerContext>& context)
    : context_(context),
      item_(context ? context->item() : nullptr),
      textView_(HTDefaultBannerTextView::withFrame({}))
{
    // Any item that tells the default banner what to show will do (the lock screen's own too).
    viewSource_ = dynamic_cast<const HTDefaultBannerViewSource*>(item_.get());
    // A null context ends here too: it gives a null item, and the cast of null is null. The other
    // methods use viewSource_ without checking it.
    FN_ASSERT(viewSource_ != nullptr, "expected item to be subclass of HTBulletinBannerItem");
}

std::shared_ptr<HTDefaultBannerView> HTDefaultBannerView::withContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    auto view = std::make_shared<HTDefaultBannerView>(context);
    view->_addViews();
    return view;
}

void HTDefaultBannerView::_addViews()
{
    // Without an icon the image view stays null, but the text keeps its kTextInset, so titles line
    // up from banner to banner.
    if (auto icon = viewSource_->iconImage()) {
        iconImageView_ = std::make_shared<PWImageView>(PWImage::imageWithBitmap(icon));
        addSubview(iconImageView_);
    }
    textView_->setPrimaryText(viewSource_->title());
    if (auto mask = viewSource_->accessoryIconMask()) {
        double red = 0, green = 0, blue = 0, alpha = 1;
        PWColor::systemBlueColor()->getRedGreenBlueAlpha(&red, &green, &blue, &alpha);
        textView_->setPrimaryTextAccessoryImage(mask->flatImageWithColor({red, green, blue, alpha}));
    }
    const std::string subtitle = viewSource_->subtitle();
    textView_->setSubtitleText(subtitle.empty() ? std::nullopt : std::optional<std::string>(subtitle));
    // With a message there are two texts to fade between: the message, and either the suppressed
    // message or the attachment text in italics. The second starts at alpha 0 and is raised by
    // setPercentPulledDown. Without a message the attachment text takes the message's place.
    if (const auto message = viewSource_->message(); message && !message->empty()) {
        textView_->setSecondaryTextItalicized(message, false);
        if (const auto suppressed = viewSource_->suppressedMessage(); suppressed && !suppressed->empty())
            textView_->setAlternateSecondaryTextItalicized(suppressed, false);
        else
            textView_->setAlternateSecondaryTextItalicized(viewSource_->attachmentText(), true);
        textView_->setAlternateSecondaryTextAlpha(0);
    } else {
        textView_->setSecondaryTextItalicized(viewSource_->attachmentText(), true);
    }
    const auto date = viewSource_->sourceDate();
    textView_->setRelevanceDate(date ? FNDate{*date} : FNDate::now());
    addSubview(textView_);
    // At full quality, unless the background's contrast is enhanced, the date blends into the
    // banner's backdrop as an overlay.
    if (const auto& label = textView_->relevanceDateLabel(); label && _relevanceDateBlendsIntoTheBackdrop()) {
        label->setTextColor(_defaultRelevanceDateColor());
        label->setDrawsAsBackdropOverlayWithBlendMode(3);
    }
    if (auto attachment = viewSource_->attachmentImage()) {
        attachmentImageView_ = std::make_shared<PWImageView>(PWImage::imageWithBitmap(attachment));
        // The view is stored before this call because _showAttachmentPreview answers false while
        // attachmentImageView_ is null.
        attachmentImageView_->setAlpha(_showAttachmentPreview() ? 1.0 : 0.0);
        addSubview(attachmentImageView_);
    }
}

bool HTDefaultBannerView::_relevanceDateBlendsIntoTheBackdrop()
{
    return HTGraphicsQuality() == 100 && !PWAccessibilityIsEnhanceBackgroundContrastEnabled();
}

std::shared_ptr<PWColor> HTDefaultBannerView::_defaultRelevanceDateColor()
{
    return PWColor::colorWithWhiteAlpha(0.85, 1);
}

std::shared_ptr<PWColor> HTDefaultBannerView::defaultColorForElement(int element) const
{
    return element == HTVibrantBannerElementRelevanceDate ? _defaultRelevanceDateColor() : nullptr;
}

// Null means the colour is not on offer: another element, no date label, or a date that does not
// blend at the moment. The label itself holds the current colour, so there is no second copy to
// keep in step.
std::shared_ptr<PWColor> HTDefaultBannerView::colorForElement(int element) const
{
    const auto label = textView_ ? textView_->relevanceDateLabel() : nullptr;
    if (element != HTVibrantBannerElementRelevanceDate || !label || !_relevanceDateBlendsIntoTheBackdrop())
        return nullptr;
    return label->textColor();
}

void HTDefaultBannerView::setColorForElement(const std::shared_ptr<PWColor>& color, int element)
{
    if (element != HTVibrantBannerElementRelevanceDate || !textView_)
        return;
    if (const auto& label = textView_->relevanceDateLabel())
        label->setTextColor(color);
}

bool HTDefaultBannerView::_showAttachmentPreview() const
{
    return attachmentImageView_ && viewSource_->showMessagePreview();
}

// Replaces the earlier view, which leaves the hierarchy before the pointer to it is overwritten.
// Null just removes it. The caller gives the view its height beforehand, as layout keeps that
// height.
void HTDefaultBannerView::setSecondaryContentView(const std::shared_ptr<PWView>& view)
{
    if (secondaryContentView_)
        secondaryContentView_->removeFromSuperview();
    secondaryContentView_ = view;
    if (view)
        addSubview(view);
    setNeedsLayout();
}

// Despite its name the value is a fraction used directly as an alpha: at 0.25 the message is at
// 0.75 and the alternate text and thumbnail at 0.25. When previews are shown the thumbnail is
// already opaque, so pulling changes nothing.
void HTDefaultBannerView::setPercentPulledDown(double percent)
{
    if (viewSource_->showMessagePreview())
        return;
    textView_->setSecondaryTextAlpha(1 - percent);
    textView_->setAlternateSecondaryTextAlpha(percent);
    if (attachmentImageView_)
        attachmentImageView_->setAlpha(percent);
}

// The thumbnail is centred vertically and never taller than the bounds. A 100 by 80 image in a 320
// by 40 banner becomes 50 by 40 with its left edge at 270; a 30 high image in a 64 high banner
// keeps its size and starts at 17. With no image the rectangle is empty, so callers can subtract
// its width unconditionally.
FNRect HTDefaultBannerView::_attachmentImageViewFrameForBounds(const FNRect& bounds) const
{
    auto image = attachmentImageView_ ? attachmentImageView_->image() : nullptr;
    if (!image)
        return {};
    const FNSize size = image->size();
    const double height = std::min(size.height, bounds.size.height);
    // Banner attachments are made at the banner's height; a taller one keeps its aspect ratio.
    const double width = size.height <= bounds.size.height || size.height <= 0 ? size.width : size.width * height / size.height;
    const double left = htIsRightToLeft() ? 0 : bounds.origin.x + bounds.size.width - width;
    return {{left, bounds.origin.y + std::floor((bounds.size.height - height) / 2)}, {width, height}};
}

// The area left for icon and text. On a phone 320 wide with a 50 wide thumbnail, 270 remains and
// the insets make it 240 starting at 15. The insets are skipped at a width of 30 or less, where
// they would leave nothing or a negative width.
FNRect HTDefaultBannerView::_contentFrameForBounds(const FNRect& bounds) const
{
    const double thumbnailWidth = _attachmentImageViewFrameForBounds(bounds).size.width;
    FNRect content = bounds;
    content.size.width -= thumbnailWidth;
    if (HTDeviceIsTablet()) {
        if (attachmentImageView_)
            content.size.width -= kTabletAttachmentGap;
    } else if (content.size.width > 2 * kPhoneContentInset) {
        content.origin.x += kPhoneContentInset;
        content.size.width -= 2 * kPhoneContentInset;
    }
    if (htIsRightToLeft())
        content.origin.x += thumbnailWidth;
    return content;
}

// Distance of the icon from the top of the content. The half-point values fall on whole pixels at
// scale 2: 7.5 points are 15 pixels. On smaller tablets the icon moves up when the text wraps,
// tested with the same width that _textViewFrameForBounds gives the text, so the two must change
// together.
double HTDefaultBannerView::_iconInsetY() const
{
    const bool scale2 = HTScreenScaleOrOne() == 2.0;
    if (!HTDeviceIsTablet())
        return scale2 ? 7.5 : 8.0;
    if (htIsLargeTablet())
        return 12.0;
    if (textView_->textWillWrapForWidth(_contentFrameForBounds(bounds()).size.width - kTextInset))
        return scale2 ? 6.5 : 7.0;
    return 15.0;
}

FNRect HTDefaultBannerView::_iconImageViewFrame() const
{
    const FNRect content = _contentFrameForBounds(bounds());
    const double left = htIsRightToLeft() ? content.origin.x + content.size.width - kIconSize : content.origin.x;
    return {{left, content.origin.y + _iconInsetY()}, {kIconSize, kIconSize}};
}

// Leaves 31 points for the 20 point icon and an 11 point gap. Content at 15 and 290 wide gives
// text at 46 and 259 wide. Right to left, the origin stays and the narrower width alone frees the
// icon's side.
FNRect HTDefaultBannerView::_textViewFrameForBounds(const FNRect& bounds) const
{
    FNRect text = _contentFrameForBounds(bounds);
    if (!htIsRightToLeft())
        text.origin.x += kTextInset;
    text.size.width -= kTextInset;
    text.size.height -= kTextHeightInset;
    return text;
}

FNRect HTDefaultBannerView::_secondaryContentFrameForBounds(const FNRect& bounds) const
{
    if (!secondaryContentView_)
        return {};
    const FNRect text = _textViewFrameForBounds(bounds);
    // The top follows the measured text, not the text view's frame: text 40 high puts the
    // secondary view at 44.
    const double top = textView_->sizeThatFits(text.size).height + kSecondaryContentInset;
    return {{text.origin.x, top}, {bounds.size.width - text.origin.x, secondaryContentView_->frame().size.height}};
}

void HTDefaultBannerView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    if (attachmentImageView_)
        attachmentImageView_->setFrame(_attachmentImageViewFrameForBounds(bounds));
    textView_->setFrame(_textViewFrameForBounds(bounds));
    if (iconImageView_)
        iconImageView_->setFrame(_iconImageViewFrame());
    // Must come before the secondary frame is computed. That frame is measured from the text, and
    // with the message still set it would start below lines that the secondary view replaces.
    if (secondaryContentView_ && !secondaryContentView_->isHidden())
        textView_->setSecondaryTextItalicized(std::nullopt, false);
    if (secondaryContentView_)
        secondaryContentView_->setFrame(_secondaryContentFrameForBounds(bounds));
}

// A banner with an attachment takes the thumbnail's height and ignores the text's. Otherwise the
// heights add up: text of 40 with a secondary view of 60 gives 40 + 4 + 60 = 104, and without one
// just 40. The secondary rectangle is used for its height alone, which does not depend on the
// bounds passed.
FNSize HTDefaultBannerView::sizeThatFits(FNSize size) const
{
    const FNRect text = _textViewFrameForBounds({{0, 0}, size});
    const FNSize fitting = textView_->sizeThatFits(text.size);
    if (attachmentImageView_)
        return {fitting.width, _attachmentImageViewFrameForBounds({{0, 0}, size}).size.height};
    const double inset = secondaryContentView_ ? kSecondaryContentInset : 0;
    return {fitting.width, fitting.height + inset + _secondaryContentFrameForBounds({{0, 0}, fitting}).size.height};
}
