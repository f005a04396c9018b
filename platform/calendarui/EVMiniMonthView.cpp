/*
 * Builds a month grid out of labels for any calendar and places them by arithmetic on the first
 * day's column. A new date is validated first, then rebuild() replaces the subviews and captures
 * the month's length, first weekday and the locale's week start. Sizing and layout work from those
 * captured numbers, so they agree with the labels until the next rebuild.
 */
#include "calendarui/EVMiniMonthView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <string>

namespace {

std::shared_ptr<PWLabel> evMiniMonthLabel(const std::string& text, const std::shared_ptr<PWFont>& font)
{
    auto label = std::make_shared<PWLabel>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label->setTextAlignment(PWLabel::Alignment::Center);
    return label;
}

} // namespace

std::shared_ptr<EVMiniMonthView> EVMiniMonthView::make(std::shared_ptr<FNCalendar> calendar, const EVDateComponents& components)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<EVMiniMonthView> view(new EVMiniMonthView(FNRect{}));
    view->calendar_ = calendar ? std::move(calendar) : FNCalendar::currentCalendar();
    view->setOpaque(false);
    view->setBackgroundColor(PWColor::clearColor());
    // Comes after the calendar is set, because validating and building both use it.
    view->setDateComponents(components);
    return view;
}

int EVMiniMonthView::firstDayColumn() const
{
    // Adding 7 keeps the difference from going negative: a month starting on Sunday (1) in a week
    // starting on Monday (2) gives (1 - 2 + 7) % 7 = 6, the last column.
    return (weekdayOfFirstDay_ - firstWeekday_ + 7) % 7;
}

int EVMiniMonthView::numberOfWeeks() const
{
    // Adding 6 rounds the division up to whole weeks. June 2015 with Sunday first gives (1 + 30 +
    // 6) / 7 = 5; March 2015 with Monday first gives (6 + 31 + 6) / 7 = 6.
    return (firstDayColumn() + daysInMonth_ + 6) / 7;
}

void EVMiniMonthView::setDateComponents(const EVDateComponents& components)
{
    // The title exists once a month has been built, so the first call goes on even if the
    // components equal the default ones.
    if (titleLabel_ && components == components_)
        return;
    // A day outside the calendar would make no grid: keep what shows.
    EVDateComponents first = components;
    first.day = 1;
    const auto firstDay = calendar_->dateFromComponents(first);
    if (!firstDay || !calendar_->dateFromComponents(components))
        return;
    // Stored before rebuilding, which reads them for the month's length and for the bold day.
    components_ = components;
    rebuild(*firstDay);
}

void EVMiniMonthView::rebuild(FNDate firstDay)
{
    // A copy: each removal changes the list being walked.
    const auto views = subviews();
    for (const auto& view : views)
        view->removeFromSuperview();
    weekdayLabels_.clear();
    dayLabels_.clear();
    daysInMonth_ = calendar_->numberOfDaysInMonthOfComponents(components_);
    weekdayOfFirstDay_ = calendar_->weekdayOfDate(firstDay);
    // The month's name as its own calendar has it, in the device's language.
    FNDateFormatter formatter;
    formatter.setLocale(calendar_->localeWritingLocale(*FNLocale::currentLocale()));
    formatter.setTimeZone(calendar_->timeZone());
    formatter.setLocalizedDateFormatFromTemplate("MMMM");
    titleLabel_ = evMiniMonthLabel(formatter.stringFromDate(firstDay), PWFont::boldSystemFontOfSize(15));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Left);
    addSubview(titleLabel_);
    firstWeekday_ = FNLocale::currentLocale()->firstWeekday();
    const std::vector<std::string> symbols = formatter.standaloneWeekdaySymbols();
    for (std::size_t column = 0; column < symbols.size(); ++column) {
        // Turns the list of names, Sunday first, to the locale's week start: with Monday (2),
        // column 0 takes index 1 and column 6 wraps round to index 0.
        const std::string& symbol = symbols[(column + static_cast<std::size_t>(firstWeekday_ - 1)) % symbols.size()];
        // The initial, whole UTF-8 character.
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut never falls inside
        // one.
        while (length < symbol.size() && (static_cast<unsigned char>(symbol[length]) & 0xC0) == 0x80)
            ++length;
        auto label = evMiniMonthLabel(symbol.substr(0, length), PWFont::systemFontOfSize(11));
        label->setAlpha(0.6);
        weekdayLabels_.push_back(label);
        addSubview(label);
    }
    todayMarker_ = std::make_shared<PWView>(FNRect::make(0, 0, kCellHeight - 2, kCellHeight - 2));
    todayMarker_->setBackgroundColor(PWColor::systemRedColor());
    // The marker is 24 points square, and a radius of 12 makes it a circle.
    todayMarker_->layer()->setCornerRadius((kCellHeight - 2) / 2);
    // Added before the day labels, so the number is drawn over the circle.
    addSubview(todayMarker_);
    for (int day = 1; day <= daysInMonth_; ++day) {
        auto label = evMiniMonthLabel(std::to_string(day), day == components_.day ? PWFont::boldSystemFontOfSize(13) : PWFont::systemFontOfSize(13));
        dayLabels_.push_back(label);
        addSubview(label);
    }
    setNeedsLayout();
}

std::shared_ptr<PWLabel> EVMiniMonthView::labelForDay(int day) const
{
    if (day < 1 || day > static_cast<int>(dayLabels_.size()))
        return nullptr;
    return dayLabels_[static_cast<std::size_t>(day - 1)];
}

FNSize EVMiniMonthView::sizeThatFits(FNSize) const
{
    // The extra row is for the weekday initials. Five weeks give 210 by 30 + 26 * 6 = 186.
    return {7 * kCellWidth, kTitleHeight + kCellHeight * (1 + numberOfWeeks())};
}

void EVMiniMonthView::layoutSubviews()
{
    PWView::layoutSubviews();
    // A view whose first date was refused has neither labels nor marker to place.
    if (!titleLabel_)
        return;
    titleLabel_->setFrame(FNRect::make(6, 0, 7 * kCellWidth - 12, kTitleHeight));
    for (std::size_t column = 0; column < weekdayLabels_.size(); ++column)
        weekdayLabels_[column]->setFrame(FNRect::make(column * kCellWidth, kTitleHeight, kCellWidth, kCellHeight));
    const int offset = firstDayColumn();
    for (std::size_t index = 0; index < dayLabels_.size(); ++index) {
        // Cells count from the grid's top left, blanks included. With Sunday first, 15 June 2015
        // has offset 1 and index 14, so cell 15: column 1, third week, at x 30 and y 30 + 26 * 3 =
        // 108.
        const int cell = offset + static_cast<int>(index);
        const FNRect frame = FNRect::make((cell % 7) * kCellWidth, kTitleHeight + kCellHeight * (1 + cell / 7), kCellWidth, kCellHeight);
        dayLabels_[index]->setFrame(frame);
        // The marker is centred on the day's cell, not aligned to its corner: for that cell its
        // left edge is 45 - 12 = 33.
        if (static_cast<int>(index) + 1 == components_.day)
            todayMarker_->setFrame(FNRect::make(frame.midX() - (kCellHeight - 2) / 2, frame.midY() - (kCellHeight - 2) / 2, kCellHeight - 2,
                                                kCellHeight - 2));
    }
}
