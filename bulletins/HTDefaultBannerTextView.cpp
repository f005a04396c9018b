/*
 * Turns the strings, image and date given to the setters into one picture handed to the layer,
 * plus a date label placed as a subview. Geometry is worked out from the top down and kept
 * nowhere: the title's rectangle places the subtitle, and whichever of them is lowest places the
 * secondary strings, so measuring, layout and drawing agree as long as they ask the same rectangle
 * methods. The built title line is the one cached result, and its setters drop it. Setters end in
 * setNeedsDisplay, which needs the view to be owned by a shared_ptr already.
 */
#include "bulletins/HTDefaultBannerTextView.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNTimeZone.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The nominal title baselines, before the text size scales them, and the baseline the small-size
// correction is measured against (20 on the large tablet too).
constexpr double kBannerTextPrimaryBaseline = 20;
constexpr double kBannerTextLargeTabletPrimaryBaseline = 28;
constexpr double kBannerTextBaselineCorrectionReference = 20;
// The start label's style that adds the time of day to a day.
constexpr int kBannerTextRelevanceDateStyle = 1;
constexpr const char* kBannerTextNoBreakSpace = "\u00a0";

// Strictly taller than 1024, so a tablet of exactly 1024 counts as a normal one, as does any
// device while there is no main screen.
bool htBannerTextIsLargeTablet()
{
    auto screen = PWScreen::mainScreen();
    return HTDeviceIsTablet() && screen && screen->_referenceBounds().size.height > 1024;
}

// Rounded to the main screen's pixel grid.
double htBannerTextRound(double value)
{
    // At scale 2, 7.6 becomes 15.2, then 15, then 7.5. Without a screen, or with a scale of 0, it
    // rounds to whole points rather than dividing by zero.
    const auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

bool htBannerTextIsRightToLeft() { return PWApplication::userInterfaceLayoutDirectionIsRightToLeft(); }

// Title, secondary fonts and baseline scaling all take their style from here, so they change
// together between normal and large tablets.
PWFontTextStyle htBannerTextStyle() { return htBannerTextIsLargeTablet() ? PWFontTextStyle::Body : PWFontTextStyle::Footnote; }

// An unset string and an empty one are alike for layout and drawing, though the getters still tell
// them apart.
bool htBannerTextIsEmpty(const std::optional<PWAttributedString>& text) { return !text || text->string().empty(); }

std::optional<std::string> htBannerTextPlain(const std::optional<PWAttributedString>& text)
{
    return text ? std::optional<std::string>(text->string()) : std::nullopt;
}

// How the text engine sets the string: at most the lines (0 as many as it needs), the last one cut.
GXTextAttributes htBannerTextAttributes(const PWAttributedString& text, int lines)
{
    const auto font = HTDefaultBannerTextView::_secondaryTextFont();
    return text.textAttributes(*font, {1, 1, 1, 1}, lines, GXLineBreak::TruncateTail);
}

// The box the string fills from its top left within the width and height: as many lines as fit,
// the last one cut.
FNSize htBannerTextMeasure(const PWAttributedString& text, double width, double height, int& lines)
{
    const double lineHeight = HTDefaultBannerTextView::_secondaryTextFont()->lineHeight();
    // The 0.01 absorbs floating-point error, so a height of 35.999 with 18-point lines still gives
    // two lines. A height of 40 with 16-point lines gives 2, and a height of 0 still gives 1.
    lines = std::max(1, static_cast<int>(std::floor((height + 0.01) / lineHeight)));
    GXTextLayout layout(text.string(), htBannerTextAttributes(text, lines));
    FNSize size = layout.sizeForWidth(width);
    // Rounding up keeps a fractional width from cutting the last glyph, while the cap keeps the
    // box inside the width offered. The height may exceed the one offered only to hold a single
    // full line.
    size.width = std::min(std::ceil(size.width), width);
    size.height = std::min(std::ceil(size.height), std::max(height, lineHeight));
    return size;
}

// The one-line size before any narrowing, rounded up to whole points; both the title's width and
// the wrap test start from it.
FNSize htBannerTextNaturalSize(const PWAttributedString& text)
{
    GXTextLayout layout(text.string(), htBannerTextAttributes(text, 1));
    const FNSize size = layout.sizeForWidth(0);
    return {std::ceil(size.width), std::ceil(size.height)};
}

FNRect htBannerTextLeadingRect(const FNRect& bounds, double top, FNSize size)
{
    if (size.width > bounds.size.width)
        return {{0, top}, {bounds.size.width, size.height}};
    // Right to left, the box ends at the right edge: 120 wide in bounds of 300 from 0, it starts
    // at 180.
    const double left = htBannerTextIsRightToLeft() ? bounds.origin.x + bounds.size.width - size.width : 0;
    return {{left, top}, size};
}

FNRect htBannerTextUnion(const FNRect& first, const FNRect& second)
{
    // An empty rectangle must not take part, as its zero origin would stretch the result: joined
    // with one at y 40 and 18 high, it would give a height of 58 instead of 18.
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    const double minX = std::min(first.minX(), second.minX());
    const double minY = std::min(first.minY(), second.minY());
    return FNRect::make(minX, minY, std::max(first.maxX(), second.maxX()) - minX, std::max(first.maxY(), second.maxY()) - minY);
}

// Draws the string in the rectangle at the opacity, its lines as many as the rectangle holds.
void htBannerTextDraw(GXContext& context, const std::optional<PWAttributedString>& text, const FNRect& rect, double alpha)
{
    // At an alpha of 0, the alternate text's initial value, the string is skipped before any
    // layout is made.
    if (htBannerTextIsEmpty(text) || rect.isEmpty() || alpha <= 0)
        return;
    const double lineHeight = HTDefaultBannerTextView::_secondaryTextFont()->lineHeight();
    // The same formula as in the measuring, so a rectangle measured for two lines is also drawn
    // with two and cut at the same place.
    const int lines = std::max(1, static_cast<int>(std::floor((rect.size.height + 0.01) / lineHeight)));
    GXTextLayout layout(text->string(), htBannerTextAttributes(*text, lines));
    // The string is painted whole into its own layer and faded once as a group, so overlapping
    // glyphs do not show through each other during a cross-fade.
    context.beginTransparencyLayer();
    layout.drawInRect(context, rect);
    context.endTransparencyLayer(alpha);
}

} // namespace

std::shared_ptr<PWFont> HTDefaultBannerTextView::_primaryTextFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(htBannerTextStyle(), PWFontSymbolicTraitBold);
}

std::shared_ptr<PWFont> HTDefaultBannerTextView::_secondaryTextFont()
{
    // This font's line height is the unit in which subtitle and secondary lines are counted, so
    // changing its traits changes how many lines fit.
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(htBannerTextStyle(), PWFontSymbolicTraitTightLeading);
}

std::shared_ptr<PWFont> HTDefaultBannerTextView::_secondaryItalicTextFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(htBannerTextStyle(),
                                                                 PWFontSymbolicTraitItalic | PWFontSymbolicTraitTightLeading);
}

std::shared_ptr<PWFont> HTDefaultBannerTextView::_defaultRelevanceDateFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Caption2, PWFontSymbolicTraitTightLeading);
}

HTDefaultBannerTextView::HTDefaultBannerTextView() {}

std::shared_ptr<HTDefaultBannerTextView> HTDefaultBannerTextView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTDefaultBannerTextView>();
    // Set only once the shared_ptr exists: a changed size reaches setNeedsDisplay, which calls
    // shared_from_this and so cannot run from the constructor.
    view->setFrame(frame);
    return view;
}

std::optional<std::string> HTDefaultBannerTextView::primaryText() const { return htBannerTextPlain(primaryComponent_); }

void HTDefaultBannerTextView::setPrimaryText(std::optional<std::string> text)
{
    if (text == primaryText())
        return;
    // Holds the bare title, without the space added for the image, so that primaryText() returns
    // just what was set.
    if (text)
        primaryComponent_ = PWAttributedString(*text, PWTextAttributes{_primaryTextFont(), PWColor::colorWithWhiteAlpha(1, 1)});
    else
        primaryComponent_.reset();
    _dropPrimaryTextAttributedString();
}

void HTDefaultBannerTextView::setPrimaryTextAccessoryImage(std::shared_ptr<GXImage> image)
{
    // Compared by pointer, so an image object altered in place and set again causes no redraw.
    if (image == accessoryImage_)
        return;
    accessoryImage_ = std::move(image);
    _dropPrimaryTextAttributedString();
}

// Both inputs of the title line, text and image, come through here. Layout is asked for as well as
// drawing, because on a phone the date label sits right after the title.
void HTDefaultBannerTextView::_dropPrimaryTextAttributedString()
{
    primaryLine_.reset();
    primaryLineMade_ = false;
    setNeedsLayout();
    setNeedsDisplay();
}

const std::optional<PWAttributedString>& HTDefaultBannerTextView::_primaryTextAttributedString() const
{
    // A flag of its own is needed because no line at all is a valid cached answer, which the
    // optional alone could not tell from one not yet built.
    if (primaryLineMade_)
        return primaryLine_;
    primaryLineMade_ = true;
    primaryLine_.reset();
    if (htBannerTextIsEmpty(primaryComponent_))
        return primaryLine_;
    // The image follows the title's text only; the space it keeps from it does not break.
    std::string line = primaryComponent_->string();
    // The space becomes part of the measured text, so the gap before the image needs no arithmetic
    // elsewhere. With an image, "Mail" becomes "Mail" and the space; without one it stays as it
    // is.
    if (accessoryImage_)
        line = htBannerTextIsRightToLeft() ? kBannerTextNoBreakSpace + line : line + kBannerTextNoBreakSpace;
    primaryLine_ = PWAttributedString(line, PWTextAttributes{_primaryTextFont(), PWColor::colorWithWhiteAlpha(1, 1)});
    return primaryLine_;
}

double HTDefaultBannerTextView::_accessoryWidth() const
{
    // Only the image's own width: the gap beside it is already in the title line's no-break space,
    // and adding it here would count it twice. Without a title the image takes no room and is not
    // drawn.
    return accessoryImage_ && !htBannerTextIsEmpty(primaryComponent_) ? accessoryImage_->size().width : 0;
}

std::optional<PWAttributedString> HTDefaultBannerTextView::_attributedStringForSecondaryTextItalicized(std::optional<std::string> text,
                                                                                                   bool italicized) const
{
    if (!text)
        return std::nullopt;
    // Italic text is also dimmed to half opacity in its own colour, apart from the alpha the whole
    // string is later drawn at.
    return PWAttributedString(*text, PWTextAttributes{italicized ? _secondaryItalicTextFont() : _secondaryTextFont(),
                                                      PWColor::colorWithWhiteAlpha(1, italicized ? 0.5 : 1.0)});
}

void HTDefaultBannerTextView::setRelevanceDate(std::optional<FNDate> date)
{
    if (!date) {
        // Taken out of the view before the pointer is dropped, as releasing this reference alone
        // would not remove it from the subviews.
        if (relevanceDateLabel_)
            relevanceDateLabel_->removeFromSuperview();
        relevanceDateLabel_ = nullptr;
        setNeedsLayout();
        setNeedsDisplay();
        return;
    }
    if (!relevanceDateLabel_) {
        // The date is one moment, so it serves as both start and end; the update path below
        // likewise sets both.
        relevanceDateLabel_ = NZNotificationDateLabelFactory::sharedInstance()->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
            *date, *date, FNTimeZone::systemTimeZone(), false, kBannerTextRelevanceDateStyle);
        relevanceDateLabel_->setFont(_defaultRelevanceDateFont());
        relevanceDateLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        // Through the delegate the label reports its own text changes to dateLabelDidChange, which
        // fits it again without a new date being set.
        relevanceDateLabel_->setDelegate(std::dynamic_pointer_cast<HTDateLabelDelegate>(shared_from_this()));
        addSubview(relevanceDateLabel_);
    } else {
        relevanceDateLabel_->setStartDateWithTimeZone(*date, FNTimeZone::systemTimeZone());
        relevanceDateLabel_->setEndDateWithTimeZone(*date, FNTimeZone::systemTimeZone());
    }
    // The text must be current before the fitting, since the label's size is taken from it.
    relevanceDateLabel_->updateText();
    _fitRelevanceDateLabel();
}

// Needs an existing label; both callers make sure of it.
void HTDefaultBannerTextView::_fitRelevanceDateLabel()
{
    // Fitted afresh: the size it had (the factory's, or an earlier text's) must not bound the text.
    relevanceDateLabel_->setBounds({{0, 0}, {0, 0}});
    relevanceDateLabel_->sizeToFit();
    // The label's width limits the title's, so a new size both moves the label and may cut the
    // title elsewhere.
    setNeedsLayout();
    setNeedsDisplay();
}

void HTDefaultBannerTextView::dateLabelDidChange(const std::shared_ptr<PWLabel>& label)
{
    // Ignores reports from a label already replaced or dropped. The null test matters too: with no
    // label held, a null argument would compare equal and the fitting would use a null pointer.
    if (label && label == relevanceDateLabel_)
        _fitRelevanceDateLabel();
}

std::optional<std::string> HTDefaultBannerTextView::subtitleText() const { return htBannerTextPlain(subtitle_); }

void HTDefaultBannerTextView::setSubtitleText(std::optional<std::string> text)
{
    setSubtitleTextAttributedString(_attributedStringForSecondaryTextItalicized(std::move(text), false));
}

std::optional<std::string> HTDefaultBannerTextView::secondaryText() const { return htBannerTextPlain(secondary_); }

void HTDefaultBannerTextView::setSecondaryTextItalicized(std::optional<std::string> text, bool italicized)
{
    setSecondaryTextAttributedString(_attributedStringForSecondaryTextItalicized(std::move(text), italicized));
}

std::optional<std::string> HTDefaultBannerTextView::alternateSecondaryText() const { return htBannerTextPlain(alternate_); }

void HTDefaultBannerTextView::setAlternateSecondaryTextItalicized(std::optional<std::string> text, bool italicized)
{
    setAlternateSecondaryTextAttributedString(_attributedStringForSecondaryTextItalicized(std::move(text), italicized));
}

void HTDefaultBannerTextView::setSubtitleTextAttributedString(std::optional<PWAttributedString> text)
{
    // No layout is asked for here or in the two setters below: the only subview is the date label,
    // and its place depends on the title alone.
    subtitle_ = std::move(text);
    setNeedsDisplay();
}

void HTDefaultBannerTextView::setSecondaryTextAttributedString(std::optional<PWAttributedString> text)
{
    secondary_ = std::move(text);
    setNeedsDisplay();
}

void HTDefaultBannerTextView::setAlternateSecondaryTextAttributedString(std::optional<PWAttributedString> text)
{
    alternate_ = std::move(text);
    setNeedsDisplay();
}

void HTDefaultBannerTextView::setSecondaryTextAlpha(double alpha)
{
    // Kept as given, with no clamping. The two alphas are independent, so a caller that
    // cross-fades has to set both.
    secondaryTextAlpha_ = alpha;
    setNeedsDisplay();
}

void HTDefaultBannerTextView::setAlternateSecondaryTextAlpha(double alpha)
{
    alternateSecondaryTextAlpha_ = alpha;
    setNeedsDisplay();
}

bool HTDefaultBannerTextView::textWillWrapForWidth(double width) const
{
    // The alternate text is looked at only when the secondary one is empty; the two are never
    // compared. Text exactly as wide as the width does not count as wrapping.
    const auto& text = htBannerTextIsEmpty(secondary_) ? alternate_ : secondary_;
    return !htBannerTextIsEmpty(text) && htBannerTextNaturalSize(*text).width > width;
}

// Measured from the top of the bounds, whose size plays no part, so callers add the origin
// themselves.
double HTDefaultBannerTextView::_primaryTextBaselineForBounds(const FNRect&) const
{
    const auto font = _primaryTextFont();
    const double nominal = htBannerTextIsLargeTablet() ? kBannerTextLargeTabletPrimaryBaseline : kBannerTextPrimaryBaseline;
    double baseline = PWFontScaledValueForTextStyle(htBannerTextStyle(), nominal);
    // Only text sizes that scale the baseline below its nominal value are corrected, by half of
    // what the line height differs from 20. For example, a nominal 20 scaled to 18 with a line
    // height of 16 gives 18 + 2 = 20; a line higher than 20 moves the baseline up instead.
    if (baseline < nominal)
        baseline += htBannerTextRound((kBannerTextBaselineCorrectionReference - font->lineHeight()) / 2);
    return baseline;
}

FNSize HTDefaultBannerTextView::_primaryTextSizeForBounds(const FNRect& bounds) const
{
    const auto& line = _primaryTextAttributedString();
    if (!line)
        return {0, 0};
    FNSize size = htBannerTextNaturalSize(*line);
    size.width += _accessoryWidth();
    const double date = relevanceDateLabel_ ? relevanceDateLabel_->frame().size.width : 0;
    // With bounds of 300, a date of 60 and a natural width of 250, the sum with the gap is 320, so
    // the title is narrowed to 300 - 60 - 10 = 230. The gap is counted even without a date, so the
    // title then takes at most 290. Bounds too narrow for the date give 0, not a negative width.
    if (bounds.size.width < date + size.width + kTitleDateGap)
        size.width = std::max(0.0, bounds.size.width - date - kTitleDateGap);
    return size;
}

FNRect HTDefaultBannerTextView::_primaryTextRectForBounds(const FNRect& bounds) const
{
    // The ascender is taken off so that the glyphs stand on the baseline: a baseline of 20 and an
    // ascender of 12 put the top at 8.
    const double top = bounds.origin.y +
                       htBannerTextRound(_primaryTextBaselineForBounds(bounds) - _primaryTextFont()->gxFont().ascender());
    const FNSize size = _primaryTextSizeForBounds(bounds);
    const double left = htBannerTextIsRightToLeft() ? bounds.origin.x + bounds.size.width - size.width : bounds.origin.x;
    return {{left, top}, size};
}

FNRect HTDefaultBannerTextView::_subtitleTextRectForBounds(const FNRect& bounds) const
{
    if (htBannerTextIsEmpty(subtitle_))
        return {};
    const FNRect title = _primaryTextRectForBounds(bounds);
    const double lineHeight = _secondaryTextFont()->lineHeight();
    int lines = 1;
    FNSize size = htBannerTextMeasure(*subtitle_, bounds.size.width, lineHeight, lines);
    // A full line height replaces the measured one, so the text below starts at the same place
    // whatever glyphs the subtitle holds.
    size.height = lineHeight;
    return htBannerTextLeadingRect(bounds, title.maxY(), size);
}

FNRect HTDefaultBannerTextView::_secondaryTextRectForBoundsAttributedString(const FNRect& bounds,
                                                                            const std::optional<PWAttributedString>& text) const
{
    if (htBannerTextIsEmpty(text))
        return {};
    // Without a title its rectangle has no height but keeps its top, so the secondary text then
    // starts where the title would have.
    const FNRect above = htBannerTextIsEmpty(subtitle_) ? _primaryTextRectForBounds(bounds) : _subtitleTextRectForBounds(bounds);
    const double top = above.maxY();
    // With bounds ending at 60 and a top of 24, the room is 36, which holds two lines of 16. When
    // no room is left the measuring still grants one line, which then reaches below the bounds.
    const double room = std::max(0.0, bounds.maxY() - top);
    int lines = 1;
    const FNSize size = htBannerTextMeasure(*text, bounds.size.width, room, lines);
    return htBannerTextLeadingRect(bounds, top, size);
}

FNRect HTDefaultBannerTextView::_maximumSecondaryTextRectForBounds(const FNRect& bounds) const
{
    const FNRect secondary = _secondaryTextRectForBoundsAttributedString(bounds, secondary_);
    const FNRect alternate = _secondaryTextRectForBoundsAttributedString(bounds, alternate_);
    // The one reaching lower wins, so the size suits both texts and does not change while one
    // fades into the other. With both empty the result is the subtitle's rectangle alone.
    const FNRect larger = alternate.maxY() < secondary.maxY() ? secondary : alternate;
    return htBannerTextUnion(larger, _subtitleTextRectForBounds(bounds));
}

bool HTDefaultBannerTextView::_hasSecondaryText() const
{
    return !htBannerTextIsEmpty(secondary_) || !htBannerTextIsEmpty(alternate_) || !htBannerTextIsEmpty(subtitle_);
}

FNSize HTDefaultBannerTextView::sizeThatFits(FNSize size) const
{
    const FNRect bounds{{0, 0}, size};
    const FNRect rect = _hasSecondaryText() ? _maximumSecondaryTextRectForBounds(bounds) : _primaryTextRectForBounds(bounds);
    // The height is the lower edge, not the rectangle's own height, so that the space above the
    // text is included: a top of 24 and a height of 32 need 56. The height passed in limits how
    // many secondary lines are counted.
    return {rect.size.width, rect.maxY()};
}

void HTDefaultBannerTextView::layoutSubviews()
{
    if (!relevanceDateLabel_)
        return;
    const FNRect bounds = this->bounds();
    const FNSize size = relevanceDateLabel_->frame().size;
    // The label's own ascender is used, so its smaller text shares the title's baseline instead of
    // its top.
    const double top = bounds.origin.y + htBannerTextRound(_primaryTextBaselineForBounds(bounds) -
                                                                        relevanceDateLabel_->font()->gxFont().ascender());
    const double titleWidth = _primaryTextSizeForBounds(bounds).width;
    const bool rightToLeft = htBannerTextIsRightToLeft();
    double left;
    // On a tablet the date is held at the far edge; elsewhere it follows the title, so a title 120
    // wide puts it at 130 from the left edge. Both cases are mirrored right to left.
    if (HTDeviceIsTablet())
        left = rightToLeft ? bounds.origin.x : bounds.maxX() - size.width;
    else
        left = rightToLeft ? bounds.maxX() - titleWidth - kTitleDateGap - size.width : bounds.origin.x + titleWidth + kTitleDateGap;
    relevanceDateLabel_->setFrame({{left, top}, size});
}

void HTDefaultBannerTextView::setFrame(const FNRect& frame)
{
    const FNSize before = bounds().size;
    PWView::setFrame(frame);
    // The size is compared after the base class has applied the frame, so a mere move keeps the
    // picture already drawn.
    if (bounds().size != before) {
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void HTDefaultBannerTextView::setBounds(const FNRect& bounds)
{
    const FNSize before = this->bounds().size;
    PWView::setBounds(bounds);
    // Likewise, a change of the bounds' origin alone leads to no new layout or drawing from here.
    if (this->bounds().size != before) {
        setNeedsLayout();
        setNeedsDisplay();
    }
}

std::shared_ptr<GXImage> HTDefaultBannerTextView::_drawnContentsForScale(double scale) const
{
    // The picture has its own coordinates starting at zero, so the bounds' origin is left out.
    const FNRect bounds{{0, 0}, this->bounds().size};
    if (bounds.size.width <= 0 || bounds.size.height <= 0)
        return nullptr;
    GXContext context(bounds.size, scale);
    // The title line: its text cut before the image, which keeps its place at the line's end.
    if (const auto& line = _primaryTextAttributedString()) {
        const FNRect title = _primaryTextRectForBounds(bounds);
        // Capped at the title's width, so the text's share cannot become negative: a title of 230
        // with a 16-point image leaves 214 for the text, and one narrowed to 10 leaves none.
        const double accessory = std::min(_accessoryWidth(), title.size.width);
        const bool rightToLeft = htBannerTextIsRightToLeft();
        FNRect text = title;
        text.size.width -= accessory;
        // Right to left the image stands at the left end, so the text's box starts after it.
        if (rightToLeft)
            text.origin.x += accessory;
        if (text.size.width > 0) {
            GXTextLayout layout(line->string(), line->textAttributes(*_primaryTextFont(), {1, 1, 1, 1}, 1, GXLineBreak::TruncateTail));
            layout.drawInRect(context, text);
        }
        if (accessory > 0) {
            const FNSize image = accessoryImage_->size();
            const double left = rightToLeft ? title.origin.x : title.maxX() - image.width;
            // Centred on the title line's height and rounded to whole points; an image taller than
            // the line extends equally above and below it, up to that rounding.
            const double top = title.origin.y + std::round((title.size.height - image.height) / 2);
            context.drawImage(*accessoryImage_, {{left, top}, image});
        }
    }
    // Both secondary strings start at the same top, so where they overlap in a cross-fade the
    // alternate one, drawn last, lies over the other.
    htBannerTextDraw(context, secondary_, _secondaryTextRectForBoundsAttributedString(bounds, secondary_), secondaryTextAlpha_);
    htBannerTextDraw(context, subtitle_, _subtitleTextRectForBounds(bounds), 1.0);
    htBannerTextDraw(context, alternate_, _secondaryTextRectForBoundsAttributedString(bounds, alternate_), alternateSecondaryTextAlpha_);
    return context.takeImage();
}

void HTDefaultBannerTextView::setNeedsDisplay()
{
    // Drawn from what holds when the layer asks: every change sets a new maker.
    std::weak_ptr<const HTDefaultBannerTextView> weakSelf = std::static_pointer_cast<const HTDefaultBannerTextView>(shared_from_this());
    // The maker is held by the view's own layer, so a strong reference would keep the view alive
    // through itself. Once the view is gone the maker yields no image. The scale is read at the
    // time of drawing, with 1 used when there is no screen.
    layer()->setContentsMaker([weakSelf]() -> std::shared_ptr<GXImage> {
        const auto self = weakSelf.lock();
        const auto screen = PWScreen::mainScreen();
        return self ? self->_drawnContentsForScale(screen ? screen->scale() : 1) : nullptr;
    });
}
