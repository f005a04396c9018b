#include "calendarui/EVMiniMonthView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cstdio>
#include <string>

namespace {

// Days since 1970-01-01 of a Gregorian date.
long evDaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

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

EVDateComponents EVDateComponents::componentsOfDate(FNDate date)
{
    FNDateFormatter formatter;
    formatter.setLocale(FNLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setDateFormat("y-M-d");
    EVDateComponents components;
    std::sscanf(formatter.stringFromDate(date).c_str(), "%d-%d-%d", &components.year, &components.month, &components.day);
    return components;
}

std::shared_ptr<EVMiniMonthView> EVMiniMonthView::make(const EVDateComponents& components)
{
    std::shared_ptr<EVMiniMonthView> view(new EVMiniMonthView(FNRect{}));
    view->setOpaque(false);
    view->setBackgroundColor(PWColor::clearColor());
    view->setDateComponents(components);
    return view;
}

int EVMiniMonthView::numberOfDaysInMonth(int year, int month)
{
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    return static_cast<int>(evDaysFromCivil(nextYear, nextMonth, 1) - evDaysFromCivil(year, month, 1));
}

int EVMiniMonthView::weekdayOfFirstDay(int year, int month)
{
    // 1 January 1970 was a Thursday.
    const long days = evDaysFromCivil(year, month, 1);
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int EVMiniMonthView::firstDayColumn() const
{
    return (weekdayOfFirstDay(components_.year, components_.month) - (firstWeekday_ - 1) + 7) % 7;
}

int EVMiniMonthView::numberOfWeeks() const
{
    const int cells = firstDayColumn() + numberOfDaysInMonth(components_.year, components_.month);
    return (cells + 6) / 7;
}

void EVMiniMonthView::setDateComponents(const EVDateComponents& components)
{
    if (titleLabel_ && components == components_)
        return;
    // A day outside its month would make no grid: keep what shows.
    if (components.month < 1 || components.month > 12 || components.day < 1 ||
        components.day > numberOfDaysInMonth(components.year, components.month))
        return;
    components_ = components;
    rebuild();
}

void EVMiniMonthView::rebuild()
{
    // A copy: each removal changes the list being walked.
    const auto views = subviews();
    for (const auto& view : views)
        view->removeFromSuperview();
    weekdayLabels_.clear();
    dayLabels_.clear();
    FNDateFormatter formatter;
    formatter.setLocalizedDateFormatFromTemplate("MMMM");
    char first[32];
    std::snprintf(first, sizeof first, "%04d-%02d-15 12:00", components_.year, components_.month);
    FNDateFormatter parser;
    parser.setLocale(FNLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    parser.setDateFormat("yyyy-MM-dd HH:mm");
    const auto middle = parser.dateFromString(first);
    titleLabel_ = evMiniMonthLabel(middle ? formatter.stringFromDate(*middle) : std::to_string(components_.month),
                                   PWFont::boldSystemFontOfSize(15));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Left);
    addSubview(titleLabel_);
    firstWeekday_ = FNLocale::currentLocale()->firstWeekday();
    const std::vector<std::string> symbols = formatter.standaloneWeekdaySymbols();
    for (std::size_t column = 0; column < symbols.size(); ++column) {
        const std::string& symbol = symbols[(column + static_cast<std::size_t>(firstWeekday_ - 1)) % symbols.size()];
        // The initial, whole UTF-8 character.
        std::size_t length = 1;
        while (length < symbol.size() && (static_cast<unsigned char>(symbol[length]) & 0xC0) == 0x80)
            ++length;
        auto label = evMiniMonthLabel(symbol.substr(0, length), PWFont::systemFontOfSize(11));
        label->setAlpha(0.6);
        weekdayLabels_.push_back(label);
        addSubview(label);
    }
    todayMarker_ = std::make_shared<PWView>(FNRect::make(0, 0, kCellHeight - 2, kCellHeight - 2));
    todayMarker_->setBackgroundColor(PWColor::systemRedColor());
    todayMarker_->layer()->setCornerRadius((kCellHeight - 2) / 2);
    addSubview(todayMarker_);
    for (int day = 1; day <= numberOfDaysInMonth(components_.year, components_.month); ++day) {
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
    return {7 * kCellWidth, kTitleHeight + kCellHeight * (1 + numberOfWeeks())};
}

void EVMiniMonthView::layoutSubviews()
{
    PWView::layoutSubviews();
    titleLabel_->setFrame(FNRect::make(6, 0, 7 * kCellWidth - 12, kTitleHeight));
    for (std::size_t column = 0; column < weekdayLabels_.size(); ++column)
        weekdayLabels_[column]->setFrame(FNRect::make(column * kCellWidth, kTitleHeight, kCellWidth, kCellHeight));
    const int offset = firstDayColumn();
    for (std::size_t index = 0; index < dayLabels_.size(); ++index) {
        const int cell = offset + static_cast<int>(index);
        const FNRect frame = FNRect::make((cell % 7) * kCellWidth, kTitleHeight + kCellHeight * (1 + cell / 7), kCellWidth, kCellHeight);
        dayLabels_[index]->setFrame(frame);
        if (static_cast<int>(index) + 1 == components_.day)
            todayMarker_->setFrame(FNRect::make(frame.midX() - (kCellHeight - 2) / 2, frame.midY() - (kCellHeight - 2) / 2, kCellHeight - 2,
                                                kCellHeight - 2));
    }
}
