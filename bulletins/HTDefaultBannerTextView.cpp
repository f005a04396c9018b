#include "bulletins/HTDefaultBannerTextView.h"

#include "compositing/GXImage.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNTimeZone.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextSize = 13;
constexpr double kRelevanceDateTextSize = 11;
// The start label's style that adds the time of day to a day.
constexpr int kRelevanceDateStyle = 1;
// The line break mode that cuts the tail of a text too long.
constexpr int kTruncateTail = 4;

bool htIsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

std::shared_ptr<PWLabel> htBannerLabel(std::shared_ptr<PWFont> font, int lines)
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(std::move(font));
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(kTruncateTail);
    return label;
}

// The natural one-line size of a label's text.
FNSize htBannerTextNaturalSize(const PWLabel& label)
{
    return label.textRectForBoundsLimitedToNumberOfLines({{0, 0}, {1e6, 1e6}}, 1).size;
}

FNRect htLeadingRect(const FNRect& bounds, double top, FNSize size)
{
    const double left = PWApplication::userInterfaceLayoutDirectionIsRightToLeft()
                            ? bounds.origin.x + bounds.size.width - size.width
                            : bounds.origin.x;
    return {{left, top}, size};
}

} // namespace

HTDefaultBannerTextView::HTDefaultBannerTextView()
    : title_(htBannerLabel(PWFont::boldSystemFontOfSize(kTextSize), 1)),
      subtitle_(htBannerLabel(PWFont::systemFontOfSize(kTextSize), 1)),
      secondary_(htBannerLabel(PWFont::systemFontOfSize(kTextSize), 0)),
      alternate_(htBannerLabel(PWFont::systemFontOfSize(kTextSize), 0))
{
    alternate_->setAlpha(0);
}

std::shared_ptr<HTDefaultBannerTextView> HTDefaultBannerTextView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTDefaultBannerTextView>();
    view->setFrame(frame);
    for (const auto& label : {view->title_, view->subtitle_, view->secondary_, view->alternate_})
        view->addSubview(label);
    return view;
}

std::optional<std::string> HTDefaultBannerTextView::primaryText() const { return title_->text(); }

void HTDefaultBannerTextView::setPrimaryText(std::optional<std::string> text)
{
    title_->setText(std::move(text));
    setNeedsLayout();
}

void HTDefaultBannerTextView::setPrimaryTextAccessoryImage(std::shared_ptr<GXImage> image)
{
    if (image == accessoryImage_)
        return;
    accessoryImage_ = std::move(image);
    if (!accessoryImage_) {
        if (accessoryImageView_)
            accessoryImageView_->removeFromSuperview();
        accessoryImageView_ = nullptr;
    } else if (accessoryImageView_) {
        accessoryImageView_->setImage(PWImage::imageWithBitmap(accessoryImage_));
    } else {
        accessoryImageView_ = std::make_shared<PWImageView>(PWImage::imageWithBitmap(accessoryImage_));
        addSubview(accessoryImageView_);
    }
    setNeedsLayout();
}

double HTDefaultBannerTextView::_accessoryWidth() const
{
    // The image follows the title's text only: an empty title shows no image either.
    if (!accessoryImage_ || htIsEmpty(title_->text()))
        return 0;
    auto space = std::make_shared<PWLabel>();
    space->setFont(title_->font());
    space->setText(std::string("\u00a0"));
    return htBannerTextNaturalSize(*space).width + accessoryImage_->size().width;
}

void HTDefaultBannerTextView::setRelevanceDate(std::optional<FNDate> date)
{
    if (!date) {
        if (relevanceDateLabel_)
            relevanceDateLabel_->removeFromSuperview();
        relevanceDateLabel_ = nullptr;
        setNeedsLayout();
        return;
    }
    if (!relevanceDateLabel_) {
        relevanceDateLabel_ = NZNotificationDateLabelFactory::sharedInstance()->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
            *date, *date, FNTimeZone::systemTimeZone(), false, kRelevanceDateStyle);
        relevanceDateLabel_->setFont(PWFont::systemFontOfSize(kRelevanceDateTextSize));
        relevanceDateLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        addSubview(relevanceDateLabel_);
    } else {
        relevanceDateLabel_->setStartDateWithTimeZone(*date, FNTimeZone::systemTimeZone());
        relevanceDateLabel_->setEndDateWithTimeZone(*date, FNTimeZone::systemTimeZone());
    }
    relevanceDateLabel_->updateText();
    relevanceDateLabel_->sizeToFit();
    setNeedsLayout();
}

std::optional<std::string> HTDefaultBannerTextView::subtitleText() const { return subtitle_->text(); }

void HTDefaultBannerTextView::setSubtitleText(std::optional<std::string> text)
{
    _setSecondaryText(*subtitle_, std::move(text), false);
}

std::optional<std::string> HTDefaultBannerTextView::secondaryText() const { return secondary_->text(); }

void HTDefaultBannerTextView::setSecondaryTextItalicized(std::optional<std::string> text, bool italicized)
{
    _setSecondaryText(*secondary_, std::move(text), italicized);
}

std::optional<std::string> HTDefaultBannerTextView::alternateSecondaryText() const { return alternate_->text(); }

void HTDefaultBannerTextView::setAlternateSecondaryTextItalicized(std::optional<std::string> text, bool italicized)
{
    _setSecondaryText(*alternate_, std::move(text), italicized);
}

void HTDefaultBannerTextView::_setSecondaryText(PWLabel& label, std::optional<std::string> text, bool italicized)
{
    // The one face has no italic: an italicized text is told apart by its dimmer colour.
    label.setTextColor(PWColor::colorWithWhiteAlpha(1, italicized ? 0.5 : 1.0));
    label.setText(std::move(text));
    setNeedsLayout();
}

double HTDefaultBannerTextView::secondaryTextAlpha() const { return secondary_->alpha(); }
void HTDefaultBannerTextView::setSecondaryTextAlpha(double alpha) { secondary_->setAlpha(alpha); }
double HTDefaultBannerTextView::alternateSecondaryTextAlpha() const { return alternate_->alpha(); }
void HTDefaultBannerTextView::setAlternateSecondaryTextAlpha(double alpha) { alternate_->setAlpha(alpha); }

bool HTDefaultBannerTextView::textWillWrapForWidth(double width) const
{
    const auto& label = htIsEmpty(secondary_->text()) ? *alternate_ : *secondary_;
    if (htIsEmpty(label.text()))
        return false;
    return label.textRectForBoundsLimitedToNumberOfLines({{0, 0}, {1e6, 1e6}}, 1).size.width > width;
}

double HTDefaultBannerTextView::_primaryTextTop(const FNRect& bounds) const
{
    return bounds.origin.y + std::round(kPrimaryTextBaseline - title_->font()->gxFont().ascender());
}

FNSize HTDefaultBannerTextView::_primaryTextSizeForBounds(const FNRect& bounds) const
{
    if (htIsEmpty(title_->text()))
        return {0, 0};
    FNSize size = htBannerTextNaturalSize(*title_);
    size.width += _accessoryWidth();
    const double date = relevanceDateLabel_ ? relevanceDateLabel_->frame().size.width : 0;
    if (bounds.size.width < date + size.width + kTitleDateGap)
        size.width = std::max(0.0, bounds.size.width - date - kTitleDateGap);
    return size;
}

FNRect HTDefaultBannerTextView::_primaryTextRectForBounds(const FNRect& bounds) const
{
    if (htIsEmpty(title_->text()))
        return {{bounds.origin.x, _primaryTextTop(bounds)}, {0, 0}};
    return htLeadingRect(bounds, _primaryTextTop(bounds), _primaryTextSizeForBounds(bounds));
}

FNRect HTDefaultBannerTextView::_subtitleTextRectForBounds(const FNRect& bounds) const
{
    const FNRect title = _primaryTextRectForBounds(bounds);
    const double top = title.origin.y + title.size.height;
    if (htIsEmpty(subtitle_->text()))
        return {{bounds.origin.x, top}, {0, 0}};
    FNSize size = subtitle_->textRectForBoundsLimitedToNumberOfLines({{0, 0}, {bounds.size.width, 1e6}}, 1).size;
    return htLeadingRect(bounds, top, size);
}

FNRect HTDefaultBannerTextView::_secondaryTextRectForBoundsLabel(const FNRect& bounds, const PWLabel& label) const
{
    const FNRect above = htIsEmpty(subtitle_->text()) ? _primaryTextRectForBounds(bounds) : _subtitleTextRectForBounds(bounds);
    const double top = above.origin.y + above.size.height;
    if (htIsEmpty(label.text()))
        return {{bounds.origin.x, top}, {0, 0}};
    const double room = std::max(0.0, bounds.origin.y + bounds.size.height - top);
    const FNSize size = label.textRectForBoundsLimitedToNumberOfLines({{0, 0}, {bounds.size.width, room}}, 0).size;
    return htLeadingRect(bounds, top, size);
}

FNSize HTDefaultBannerTextView::sizeThatFits(FNSize size) const
{
    const FNRect bounds{{0, 0}, size};
    FNRect lowest = _primaryTextRectForBounds(bounds);
    double width = lowest.size.width;
    for (const FNRect& rect : {_subtitleTextRectForBounds(bounds), _secondaryTextRectForBoundsLabel(bounds, *secondary_),
                               _secondaryTextRectForBoundsLabel(bounds, *alternate_)}) {
        if (rect.size.height <= 0)
            continue;
        width = std::max(width, rect.size.width);
        if (rect.origin.y + rect.size.height > lowest.origin.y + lowest.size.height)
            lowest = rect;
    }
    return {width, lowest.origin.y + lowest.size.height};
}

void HTDefaultBannerTextView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const FNRect title = _primaryTextRectForBounds(bounds);
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const double accessory = std::min(_accessoryWidth(), title.size.width);
    // A title cut short keeps its image: the text gives way before it.
    FNRect text = title;
    text.size.width -= accessory;
    if (rightToLeft)
        text.origin.x += accessory;
    title_->setFrame(text);
    if (accessoryImageView_) {
        accessoryImageView_->setHidden(accessory <= 0);
        const FNSize image = accessoryImage_->size();
        const double left = rightToLeft ? title.origin.x : title.origin.x + title.size.width - image.width;
        const double top = title.origin.y + std::round((title.size.height - image.height) / 2);
        accessoryImageView_->setFrame({{left, top}, image});
    }
    if (relevanceDateLabel_) {
        const FNSize size = relevanceDateLabel_->frame().size;
        const double top = bounds.origin.y + std::round(kPrimaryTextBaseline - relevanceDateLabel_->font()->gxFont().ascender());
        const double titleWidth = _primaryTextSizeForBounds(bounds).width;
        const double right = bounds.origin.x + bounds.size.width;
        double left;
        if (HTDeviceIsTablet())
            left = rightToLeft ? bounds.origin.x : right - size.width;
        else
            left = rightToLeft ? right - titleWidth - kTitleDateGap - size.width : bounds.origin.x + titleWidth + kTitleDateGap;
        relevanceDateLabel_->setFrame({{left, top}, size});
    }
    subtitle_->setFrame(_subtitleTextRectForBounds(bounds));
    secondary_->setFrame(_secondaryTextRectForBoundsLabel(bounds, *secondary_));
    alternate_->setFrame(_secondaryTextRectForBoundsLabel(bounds, *alternate_));
}
