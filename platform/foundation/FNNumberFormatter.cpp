/*
 * Turns numbers into text through an ICU formatter that is built on demand and kept. The setters
 * drop it, and the next stringFromNumber builds another from the style and locale held by then.
 * One mutex guards all three, so threads sharing a formatter take turns.
 */
#include "foundation/FNNumberFormatter.h"

#include "foundation/FNICU.h"

#include <unicode/numfmt.h>

struct FNNumberFormatter::Formatter {
    std::unique_ptr<icu::NumberFormat> format;
};

FNNumberFormatter::FNNumberFormatter() : locale_(FNLocale::currentLocale()) {}

// Defaulted here, where Formatter is complete, because unique_ptr must see the whole type to
// delete it.
FNNumberFormatter::~FNNumberFormatter() = default;

FNNumberFormatterStyle FNNumberFormatter::numberStyle() const
{
    std::lock_guard lock(mutex_);
    return style_;
}

void FNNumberFormatter::setNumberStyle(FNNumberFormatterStyle style)
{
    std::lock_guard lock(mutex_);
    style_ = style;
    formatter_.reset();
}

std::shared_ptr<FNLocale> FNNumberFormatter::locale() const
{
    std::lock_guard lock(mutex_);
    return locale_;
}

void FNNumberFormatter::setLocale(std::shared_ptr<FNLocale> locale)
{
    std::lock_guard lock(mutex_);
    locale_ = locale ? std::move(locale) : FNLocale::currentLocale();
    formatter_.reset();
}

std::string FNNumberFormatter::stringFromNumber(double number) const
{
    std::lock_guard lock(mutex_);
    if (!formatter_) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<Formatter>();
        formatter->format.reset(icu::NumberFormat::createInstance(
            icu::Locale(locale_->icuIdentifier().c_str()),
            style_ == FNNumberFormatterStyle::Percent ? UNUM_PERCENT : UNUM_DECIMAL, status));
        // A failed build is not kept: the caller gets an empty string and the next call tries
        // again.
        if (U_FAILURE(status) || !formatter->format)
            return {};
        formatter_ = std::move(formatter);
    }
    icu::UnicodeString text;
    formatter_->format->format(number, text);
    return FNStringFromICU(text);
}
