#include "bulletins/HTDefaultBannerTextView.h"

#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextSize = 13;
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

FNRect HTDefaultBannerTextView::_primaryTextRectForBounds(const FNRect& bounds) const
{
    if (htIsEmpty(title_->text()))
        return {{bounds.origin.x, bounds.origin.y}, {0, 0}};
    FNSize size = title_->textRectForBoundsLimitedToNumberOfLines({{0, 0}, {1e6, 1e6}}, 1).size;
    size.width = std::min(size.width, std::max(0.0, bounds.size.width));
    const double ascender = title_->font()->gxFont().ascender();
    return htLeadingRect(bounds, bounds.origin.y + std::round(kPrimaryTextBaseline - ascender), size);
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
    title_->setFrame(_primaryTextRectForBounds(bounds));
    subtitle_->setFrame(_subtitleTextRectForBounds(bounds));
    secondary_->setFrame(_secondaryTextRectForBoundsLabel(bounds, *secondary_));
    alternate_->setFrame(_secondaryTextRectForBoundsLabel(bounds, *alternate_));
}
