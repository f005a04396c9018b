/*
 * Measures and places the date line and the line for the overlay calendar. sizeThatFits() and
 * layoutSubviews() both reach dateLabelFrameForBounds(), which puts font and text on the date
 * label, works out its frame and keeps it until the flag is dropped or the size asks for more. The
 * overlay line hangs below the date label's frame, so the date is laid out first and a new date
 * frame discards the other one. A change of layout mode or of the user's text size drops the
 * cached state and asks for layout. The metrics depend on both the layout mode and the device:
 * phone, tablet or large tablet.
 */
#include "notificationcenter/HTTodayTableHeaderView.h"

#include "calendar/CalendarPrefsStore.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNCalendar.h"
#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/LocaleUtility.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTTodayTableDateHeader.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// With no main screen the answer is no, and the phone metrics apply.
bool htTodayHeaderIsPadIdiom()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

// The idiom test comes first because it also proves that the screen exists before it is
// dereferenced. The bound is exclusive: a height of 1024 is not large, 1366 is.
bool htTodayHeaderIsLargePad()
{
    return htTodayHeaderIsPadIdiom() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
}

// Both lines start at the interface's leading edge, a lunar date in a script of the other
// direction too.
PWLabel::Alignment naturalAlignment()
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? PWLabel::Alignment::Right : PWLabel::Alignment::Left;
}

bool htTodayHeaderIsPadMode(int mode) { return mode == HTModalLayoutModePadTall || mode == HTModalLayoutModePadWide; }

} // namespace

std::shared_ptr<HTTodayTableHeaderView> HTTodayTableHeaderView::make(const FNRect& frame)
{
    // The constructor is private, which rules out make_shared, and build() calls
    // shared_from_this(), which works only once a shared_ptr owns the view.
    std::shared_ptr<HTTodayTableHeaderView> header(new HTTodayTableHeaderView(frame));
    header->build();
    return header;
}

HTTodayTableHeaderView::~HTTodayTableHeaderView() { FNNotificationCenter::defaultCenter()->removeObserver(this); }

void HTTodayTableHeaderView::build()
{
    setBackgroundColor(defaultBackgroundColor());
    setOpaque(false);
    auto makeLabel = [] {
        auto label = std::make_shared<PWLabel>();
        // No line limit: the date can take a second line when the one-line form does not fit.
        label->setNumberOfLines(0);
        label->setTextColor(defaultTextColor());
        label->setBackgroundColor(PWColor::clearColor());
        return label;
    };
    dateLabel_ = makeLabel();
    lunarDateLabel_ = makeLabel();
    lunarDateLabel_->setHidden(true);
    addSubview(dateLabel_);
    addSubview(lunarDateLabel_);
    std::weak_ptr<HTTodayTableHeaderView> weak = std::static_pointer_cast<HTTodayTableHeaderView>(shared_from_this());
    // The block holds the view weakly, so the registration does not keep it alive and a late
    // notification finds nothing to do.
    FNNotificationCenter::defaultCenter()->addObserverForName(weak, PWContentSizeCategoryDidChangeNotification, nullptr, nullptr,
                                                             [weak](const auto&) {
                                                                 if (auto header = weak.lock())
                                                                     header->invalidateContent();
                                                             });
}

std::shared_ptr<PWColor> HTTodayTableHeaderView::defaultBackgroundColor() { return PWColor::clearColor(); }

std::shared_ptr<PWColor> HTTodayTableHeaderView::defaultTextColor() { return PWColor::colorWithWhiteAlpha(1, 1); }

std::shared_ptr<PWFont> HTTodayTableHeaderView::defaultDateFontForMode(int layoutMode)
{
    // 50 needs both a tablet mode and a large tablet; a large tablet in a phone mode still gets
    // 36.
    const double size = htTodayHeaderIsPadMode(layoutMode) && htTodayHeaderIsLargePad() ? 50 : 36;
    return PWFont::thinSystemFontOfSize(size)->fontWithNumberSpacing(GXNumberSpacing::Proportional);
}

std::shared_ptr<PWFont> HTTodayTableHeaderView::defaultLunarDateFont()
{
    return HTTodayTableViewCell::defaultFont()->fontWithNumberSpacing(GXNumberSpacing::Proportional);
}

double HTTodayTableHeaderView::lunarDateBaselineOffset()
{
    // Scaled as the lunar line's callout style is at the user's text size.
    return HTFloatFloorForMainScreenScale(PWFontScaledValueForTextStyle(PWFontTextStyle::Callout, 26.5));
}

// Only a phone looks at the mode, 40 when wide and 52 otherwise; a tablet goes by its screen size
// alone.
double HTTodayTableHeaderView::firstBaselineForMode(int layoutMode)
{
    if (!htTodayHeaderIsPadIdiom())
        return layoutMode == HTModalLayoutModePhoneWide ? 40 : 52;
    return htTodayHeaderIsLargePad() ? 51 : 41;
}

void HTTodayTableHeaderView::setLayoutMode(int mode)
{
    if (mode == layoutMode_)
        return;
    layoutMode_ = mode;
    // Clearing the flag is enough. It forces the next date layout by itself, and that layout
    // discards the overlay line's frame.
    isContentValid_ = false;
    setNeedsLayout();
}

void HTTodayTableHeaderView::invalidateContent()
{
    isContentValid_ = false;
    calculatedDateLabelFrame_ = {};
    calculatedLunarDateLabelFrame_ = {};
    setNeedsLayout();
}

double HTTodayTableHeaderView::visibleMinY() const
{
    // The cap height is that of the font now on the label, which dateLabelFrameForBounds() sets,
    // so the answer follows the last layout.
    return HTFloatFloorForMainScreenScale(firstBaselineForMode(layoutMode_) - dateLabel_->font()->capHeight());
}

std::shared_ptr<HTTodayTableDateHeader> HTTodayTableHeaderView::dateHeaderOnSingleLine(bool singleLine) const
{
    return HTTodayTableDateHeader::dateHeaderWithDateLocaleSingleLine(FNDate::now(), *FNLocale::currentLocale(), singleLine);
}

PWAttributedString HTTodayTableHeaderView::dateHeaderAttributedStringOnSingleLine(bool singleLine) const
{
    // Today is read at the call. While the cached frame holds, nothing calls here and the label
    // keeps its text, so a new day shows only after the cache is dropped, as invalidateContent()
    // does.
    const auto header = dateHeaderOnSingleLine(singleLine);
    const bool large = htTodayHeaderIsPadMode(layoutMode_) && htTodayHeaderIsLargePad();
    PWParagraphStyle paragraph;
    if (large)
        paragraph.lineSpacing = 5;
    else
        paragraph.maximumLineHeight = 40;
    PWAttributedString text(header->dateString(), {.paragraphStyle = paragraph});
    if (header->shouldSuperscriptOrdinal()) {
        const auto range = header->ordinalRange();
        // Only the suffix gets a font of its own; the rest takes the label's. In a date with
        // "3rd", the "rd" is set at 21 and raised by 11, beside digits at 36.
        text.setAttributes({.font = PWFont::lightSystemFontOfSize(large ? 28 : 21), .baselineOffset = large ? 16 : 11}, range.location,
                           range.length);
    }
    return text;
}

double HTTodayTableHeaderView::_dateLabelWidthForSize(FNSize size, int layoutMode) const
{
    double width = size.width - HTNotificationListTextLeadingInset(layoutMode);
    // Reads the mini month's present frame, so that view must have its size before the header is
    // measured. With 700 left after the inset and a mini month 300 wide, the date gets 384.
    if (layoutMode == HTModalLayoutModePadWide && miniMonthView_)
        width -= miniMonthView_->frame().size.width + 16;
    return width;
}

bool HTTodayTableHeaderView::_dateLabelNeedsLayoutForSize(FNSize size) const
{
    // Nothing can be laid out in an empty size, so it never asks for a new layout.
    if (size.width <= 0 || size.height <= 0)
        return false;
    const FNSize cached = calculatedDateLabelFrame_.size;
    // Smaller in either dimension is smaller.
    if (!isContentValid_ || calculatedDateLabelFrame_.isEmpty() || size.width < cached.width || size.height < cached.height)
        return true;
    // The cached width is that of the text, not of the room it had: 250 cached with 300 available
    // asks for a new layout.
    return cached.width < _dateLabelWidthForSize(size, layoutMode_);
}

bool HTTodayTableHeaderView::_isCachedSizeThatFitsValidForSize(FNSize size) const
{
    // Holds the whole view's size as sizeThatFits() last worked it out. It is not reused after the
    // date fell back from its one-line form, since a wider size may let that form fit.
    const FNSize cached = sizeThatFitsCalculatedDateLabelFrame_;
    return !(cached == FNSize{}) && achievedPreferredDateLabelLayout_ && size.width >= cached.width && size.height >= cached.height;
}

double HTTodayTableHeaderView::_originXForWidth(const FNRect& bounds, double width) const
{
    const double inset = HTNotificationListTextLeadingInset(layoutMode_);
    // With bounds 375 wide, an inset of 16 and a width of 200, x is 16 from left to right and 159
    // from right to left.
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? bounds.maxX() - inset - width : inset;
}

double HTTodayTableHeaderView::_legacyRTLAdjustedWidth(double available, double fitting) const
{
    if (!PWView::_legacyRTLPreferenceEnabled())
        return fitting;
    const auto localizations = FNBundle::mainBundle()->preferredLocalizations();
    // Only the first preferred localization decides, and an empty list counts as left to right.
    if (localizations.empty() || !LocaleUtility::isRightToLeftLanguage(localizations.front()))
        return fitting;
    return available - HTNotificationListTrailingMargin(layoutMode_);
}

FNRect HTTodayTableHeaderView::dateLabelFrameForBounds(const FNRect& bounds, bool force) const
{
    if (!force && !_dateLabelNeedsLayoutForSize(bounds.size)) {
        isContentValid_ = true;
        return calculatedDateLabelFrame_;
    }
    dateLabel_->setTextAlignment(naturalAlignment());
    // The font goes on before any measuring, because the attributed text names one only for the
    // ordinal suffix.
    dateLabel_->setFont(defaultDateFontForMode(layoutMode_));
    const bool singleLine = layoutMode_ == HTModalLayoutModePhoneWide;
    // Taken as achieved until the one-line form proves too wide. Other modes ask for the wrapping
    // form at once, so for them it stays true.
    achievedPreferredDateLabelLayout_ = true;
    dateLabel_->setAttributedText(dateHeaderAttributedStringOnSingleLine(singleLine));
    const double width = _dateLabelWidthForSize(bounds.size, layoutMode_);
    // The label wraps to any width, so whether the one line fits is its unbounded width.
    if (singleLine && width < dateLabel_->sizeThatFits({0, bounds.size.height}).width) {
        // For example, one line measuring 560 in a room of 500 ends here, and the wrapping form
        // replaces it before the final measuring.
        achievedPreferredDateLabelLayout_ = false;
        dateLabel_->setAttributedText(dateHeaderAttributedStringOnSingleLine(false));
    }
    FNSize fitting = dateLabel_->sizeThatFits({width, bounds.size.height});
    fitting.width = _legacyRTLAdjustedWidth(width, fitting.width);
    const double x = _originXForWidth(bounds, fitting.width);
    // Measured as drawn: a raised suffix on the first line moves its baseline.
    PWStringDrawingContext context;
    // Called for the baseline it leaves in the context; the rectangle it returns is not needed.
    dateLabel_->attributedText()->boundingRectWithSize({width, bounds.size.height}, *dateLabel_->font(), &context);
    // The label's top is placed so that the first baseline lands on the mode's line: 52 with a
    // baseline 36 down the text gives a y of 16.
    const double y = HTFloatRoundForMainScreenScale(firstBaselineForMode(layoutMode_) - context.firstBaselineOffset);
    calculatedDateLabelFrame_ = FNRect::make(x, y, fitting.width, fitting.height);
    // The overlay line is positioned from the date label, so its old frame no longer holds. That
    // member is not mutable, hence the cast.
    const_cast<HTTodayTableHeaderView*>(this)->calculatedLunarDateLabelFrame_ = {};
    isContentValid_ = true;
    return calculatedDateLabelFrame_;
}

FNSize HTTodayTableHeaderView::sizeThatFits(FNSize size) const
{
    if (!_dateLabelNeedsLayoutForSize(size) && _isCachedSizeThatFitsValidForSize(size))
        return bounds().size;
    // Forced, because the size may have passed the date check and failed the second one; an
    // unforced call would then return the old frame.
    const FNRect frame = dateLabelFrameForBounds(FNRect::make(0, 0, size.width, size.height), true);
    const bool phone = !htTodayHeaderIsPadIdiom();
    const double k = phone ? (layoutMode_ == HTModalLayoutModePhoneWide ? 31 : 49) : (htTodayHeaderIsLargePad() ? 73 : 49);
    double height = std::round(frame.maxY() + std::ceil(dateLabel_->font()->gxFont().descender()));
    if (showsLunarDate())
        height += lunarDateBaselineOffset();
    // k is the distance down to the first baseline of the row below, less the part which that row
    // already has above its baseline. With 60 so far, a k of 49 and a row part of 20, the height
    // is 89.
    height += k - HTSnippetRowInfo::topBaselineToCellTopInLayoutMode(layoutMode_);
    // The header is at least as tall as the mini month and 32 of margin: a month 280 high asks for
    // 312.
    if (layoutMode_ == HTModalLayoutModePadWide && miniMonthView_)
        height = std::max(height, miniMonthView_->frame().size.height + 32);
    sizeThatFitsCalculatedDateLabelFrame_ = {std::max(size.width, frame.size.width), height};
    return sizeThatFitsCalculatedDateLabelFrame_;
}

void HTTodayTableHeaderView::layoutSubviews()
{
    PWView::layoutSubviews();
    // The date goes first: the overlay line reads its frame, and a fresh date layout is what
    // empties the overlay line's cached one.
    _layoutDateLabel();
    _layoutLunarDateLabel();
}

void HTTodayTableHeaderView::_layoutDateLabel()
{
    // Forces only when a fitting size was worked out earlier and does not hold for the present
    // bounds. A view that was never measured leaves the decision to the check in
    // dateLabelFrameForBounds().
    const bool force = !(sizeThatFitsCalculatedDateLabelFrame_ == FNSize{}) && !_isCachedSizeThatFitsValidForSize(bounds().size);
    dateLabel_->setFrame(dateLabelFrameForBounds(bounds(), force));
}

FNRect HTTodayTableHeaderView::_lunarDateLabelFrameForBounds(const FNRect& bounds)
{
    if (!calculatedLunarDateLabelFrame_.isEmpty())
        return calculatedLunarDateLabelFrame_;
    const double available = _dateLabelWidthForSize(bounds.size, layoutMode_);
    const double height = lunarDateLabel_->sizeThatFits({available, bounds.size.height}).height;
    const double width = available - HTNotificationListTrailingMargin(layoutMode_);
    const double y = ht_yPositionForLayoutAfterLabel(*lunarDateLabel_, dateLabel_.get(), lunarDateBaselineOffset());
    calculatedLunarDateLabelFrame_ = FNRect::make(_originXForWidth(bounds, width), y, width, height);
    return calculatedLunarDateLabelFrame_;
}

void HTTodayTableHeaderView::_layoutLunarDateLabel()
{
    // Tests the same condition as sizeThatFits(), so the line and the height reserved for it come
    // and go together.
    if (!showsLunarDate()) {
        lunarDateLabel_->setHidden(true);
        return;
    }
    // Alignment, font and text are set before the frame is asked for, because its height is
    // measured from the label.
    lunarDateLabel_->setTextAlignment(naturalAlignment());
    lunarDateLabel_->setFont(defaultLunarDateFont());
    lunarDateLabel_->setText(lunarDateHeaderString());
    lunarDateLabel_->setFrame(_lunarDateLabelFrameForBounds(bounds()));
    lunarDateLabel_->setHidden(false);
}

std::string HTTodayTableHeaderView::lunarCalendarIdentifier()
{
    return CalendarPrefsStore::sharedPreferences()->overlayCalendarID();
}

std::optional<std::string> HTTodayTableHeaderView::lunarDateHeaderString()
{
    const std::string calendar = lunarCalendarIdentifier();
    if (calendar.empty() || !FNCalendar::calendarWithIdentifier(calendar))
        return std::nullopt;
    // The text is written in the locale that goes with the calendar, not the user's own, so its
    // script may run against the interface's direction.
    const auto identifier = LocaleUtility::localeForCalendarID(calendar);
    if (!identifier)
        return std::nullopt;
    auto locale = FNLocale::localeWithLocaleIdentifier(*identifier);
    FNDateFormatter formatter;
    formatter.setDateStyle(FNDateFormatterStyle::Medium);
    // Cyclic year, full month and day; a zone field in the skeleton would print an offset after the date.
    formatter.setDateFormat(FNDateFormatter::dateFormatFromTemplate("UMMMMd", *locale));
    formatter.setLocale(locale);
    return formatter.stringFromDate(FNDate::now());
}
