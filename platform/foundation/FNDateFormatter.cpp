/*
 * Formats and parses dates through an ICU format built on demand from the locale, the time zone
 * and either a pattern or a pair of styles, whichever was set last. Setters store their value and
 * drop the built format; the next call that needs one gets it from formatter(). One mutex per
 * object guards the settings and the format together. formatter() and settingsChanged() do not
 * lock, so their callers must already hold it. Patterns made from templates are kept in a separate
 * table with its own mutex, shared by all formatters.
 */
#include "foundation/FNDateFormatter.h"

#include "foundation/FNICU.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <utility>

struct FNDateFormatter::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {

icu::DateFormat::EStyle icuStyle(FNDateFormatterStyle style)
{
    switch (style) {
    case FNDateFormatterStyle::None:
        return icu::DateFormat::kNone;
    case FNDateFormatterStyle::Short:
        return icu::DateFormat::kShort;
    case FNDateFormatterStyle::Medium:
        return icu::DateFormat::kMedium;
    case FNDateFormatterStyle::Long:
        return icu::DateFormat::kLong;
    case FNDateFormatterStyle::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

// With styles in force the pattern is ignored, and two None styles give an empty pattern, which
// formats as nothing.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::Locale& locale, const std::string& pattern,
                                                  bool usesStyles, FNDateFormatterStyle dateStyle,
                                                  FNDateFormatterStyle timeStyle)
{
    UErrorCode status = U_ZERO_ERROR;
    if (usesStyles && (dateStyle != FNDateFormatterStyle::None || timeStyle != FNDateFormatterStyle::None)) {
        std::unique_ptr<icu::DateFormat> styled(
            icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
        // The cast gives null both for a null result and for another kind of DateFormat; styled
        // then still owns whatever there is, and the empty pattern below is used. Ownership is
        // released only after the cast has succeeded.
        if (auto simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
            styled.release();
            return std::unique_ptr<icu::SimpleDateFormat>(simple);
        }
    }
    auto format = std::make_unique<icu::SimpleDateFormat>(FNICUString(usesStyles ? "" : pattern), locale, status);
    if (U_FAILURE(status)) // a pattern ICU refuses formats as nothing
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
    return format;
}

} // namespace

FNDateFormatter::FNDateFormatter()
    : locale_(FNLocale::currentLocale()), timeZone_(FNTimeZone::systemTimeZone())
{
}

FNDateFormatter::~FNDateFormatter() = default;

std::shared_ptr<FNLocale> FNDateFormatter::locale() const
{
    std::lock_guard lock(mutex_);
    return locale_;
}

void FNDateFormatter::setLocale(std::shared_ptr<FNLocale> locale)
{
    std::lock_guard lock(mutex_);
    // Null selects the current locale, so formatter() can use locale_ without a check of its own;
    // setTimeZone treats null the same way with the system zone.
    locale_ = locale ? std::move(locale) : FNLocale::currentLocale();
    settingsChanged();
}

std::shared_ptr<FNTimeZone> FNDateFormatter::timeZone() const
{
    std::lock_guard lock(mutex_);
    return timeZone_;
}

void FNDateFormatter::setTimeZone(std::shared_ptr<FNTimeZone> timeZone)
{
    std::lock_guard lock(mutex_);
    timeZone_ = timeZone ? std::move(timeZone) : FNTimeZone::systemTimeZone();
    settingsChanged();
}

std::string FNDateFormatter::dateFormat() const
{
    std::lock_guard lock(mutex_);
    icu::UnicodeString pattern;
    // Read back from the ICU format and not from pattern_, so with styles in force the caller sees
    // the pattern they resolve to in this locale.
    formatter().format->toPattern(pattern);
    return FNStringFromICU(pattern);
}

void FNDateFormatter::setDateFormat(const std::string& pattern)
{
    std::lock_guard lock(mutex_);
    pattern_ = pattern;
    // The styles keep their values while a pattern governs; the next style setter brings both back
    // into force.
    usesStyles_ = false;
    settingsChanged();
}

std::string FNDateFormatter::dateFormatFromTemplate(const std::string& formatTemplate, const FNLocale& locale)
{
    // A pattern generator reads a large part of the locale's data (about 2 M instructions) and
    // its answer for a locale and a template never changes in a process, so answers are kept;
    // the few templates and locales in use keep the table small, and a full one starts again.
    // The table is never destroyed: formatting may still run while statics go at exit.
    static std::mutex mutex;
    static auto& patterns = *new std::map<std::pair<std::string, std::string>, std::string>;
    constexpr std::size_t kMaximumKeptPatterns = 256;
    std::pair<std::string, std::string> key(locale.icuIdentifier(), formatTemplate);
    {
        std::lock_guard lock(mutex);
        if (auto found = patterns.find(key); found != patterns.end())
            return found->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(key.first.c_str()), status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(FNICUString(formatTemplate), status);
    if (U_FAILURE(status))
        return {};
    std::string result = FNStringFromICU(pattern);
    // The table was unlocked while the pattern was worked out, so another thread may have stored
    // this key meanwhile; emplace then keeps that entry. Failures have returned earlier and are
    // not kept, so a later call tries again.
    std::lock_guard lock(mutex);
    // Checked before inserting: with 256 patterns kept, the 257th empties the table and is stored
    // alone.
    if (patterns.size() >= kMaximumKeptPatterns)
        patterns.clear();
    patterns.emplace(std::move(key), result);
    return result;
}

void FNDateFormatter::setLocalizedDateFormatFromTemplate(const std::string& formatTemplate)
{
    // locale() and setDateFormat() each take mutex_, so it is not held here. The resulting pattern
    // is stored, not the template, so a later setLocale() keeps this field order until the
    // template is applied again.
    setDateFormat(dateFormatFromTemplate(formatTemplate, *locale()));
}

FNDateFormatterStyle FNDateFormatter::dateStyle() const
{
    std::lock_guard lock(mutex_);
    return dateStyle_;
}

FNDateFormatterStyle FNDateFormatter::timeStyle() const
{
    std::lock_guard lock(mutex_);
    return timeStyle_;
}

void FNDateFormatter::setDateStyle(FNDateFormatterStyle style)
{
    setStyle(dateStyle_, style);
}

void FNDateFormatter::setTimeStyle(FNDateFormatterStyle style)
{
    setStyle(timeStyle_, style);
}

// The field is one of the two style members and is written only under the lock. Even None switches
// from the pattern to styles, so setting it while the other style is None makes dates format as
// nothing.
void FNDateFormatter::setStyle(FNDateFormatterStyle& field, FNDateFormatterStyle style)
{
    std::lock_guard lock(mutex_);
    field = style;
    usesStyles_ = true;
    settingsChanged();
}

std::string FNDateFormatter::stringFromDate(FNDate date) const
{
    std::lock_guard lock(mutex_);
    icu::UnicodeString text;
    // The lock covers both getting the format and using it, since a setter on another thread would
    // otherwise destroy it in mid-use.
    formatter().format->format(FNICUDate(date), text);
    return FNStringFromICU(text);
}

std::vector<std::string> FNDateFormatter::standaloneWeekdaySymbols() const
{
    std::lock_guard lock(mutex_);
    // The symbols belong to the format, so the names are copied out before the lock is released.
    // Sunday is ICU's day 1 and so comes first in the result.
    const icu::DateFormatSymbols* symbols = formatter().format->getDateFormatSymbols();
    std::vector<std::string> names;
    if (!symbols)
        return names;
    int32_t count = 0;
    const icu::UnicodeString* weekdays =
        symbols->getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    // ICU's list starts with an empty entry so that its index is the calendar's day number.
    for (int32_t index = 1; index < count; ++index)
        names.push_back(FNStringFromICU(weekdays[index]));
    return names;
}

std::optional<FNDate> FNDateFormatter::dateFromString(const std::string& text) const
{
    std::lock_guard lock(mutex_);
    const icu::UnicodeString input = FNICUString(text);
    icu::ParsePosition position(0);
    const UDate date = formatter().format->parse(input, position);
    // ICU stops without an error after a valid beginning, so the whole text must be used up: with
    // the pattern "yyyy", "2026x" stops at 4 of 5 and is refused. Empty text needs its own test,
    // because its end is also position 0.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length() || input.isEmpty())
        return std::nullopt;
    return FNDateFromICU(date);
}

// Builds the format if a setter has dropped it. The reference holds only until the next
// settingsChanged(), so it must not be used after the caller releases mutex_.
FNDateFormatter::Formatter& FNDateFormatter::formatter() const
{
    if (!formatter_) {
        auto formatter = std::make_unique<Formatter>();
        formatter->format =
            makeFormat(icu::Locale(locale_->icuIdentifier().c_str()), pattern_, usesStyles_, dateStyle_, timeStyle_);
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(FNICUString(timeZone_->name())));
        // The format takes ownership of the zone, hence the release().
        formatter->format->adoptTimeZone(zone.release());
        // Lenient parsing would roll February 30 over into March; strict parsing makes
        // dateFromString() refuse it.
        formatter->format->setLenient(false);
        formatter_ = std::move(formatter);
    }
    return *formatter_;
}

// Rebuilding is left to the next use, so several setters in a row cost one build.
void FNDateFormatter::settingsChanged()
{
    formatter_.reset();
}
