#pragma once

#include "foundation/FNLocale.h"
#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <string>

// The values are the usual style numbers, so a stored style reads back as the same style.
enum class FNNumberFormatterStyle { Decimal = 1, Percent = 3 };

// Writes numbers for a locale: decimal (grouping, up to three fraction digits) or percent (a
// fraction, 0.37 for "37%", rounded to a whole percent).
class FNNumberFormatter : public FNObject {
public:
    // Decimal style in the current locale until set.
    FNNumberFormatter();
    ~FNNumberFormatter() override;

    FNNumberFormatterStyle numberStyle() const;
    void setNumberStyle(FNNumberFormatterStyle style);
    std::shared_ptr<FNLocale> locale() const;
    void setLocale(std::shared_ptr<FNLocale> locale);

    std::string stringFromNumber(double number) const;

private:
    struct Formatter;

    mutable std::mutex mutex_;
    FNNumberFormatterStyle style_ = FNNumberFormatterStyle::Decimal;
    std::shared_ptr<FNLocale> locale_;
    // Made on first use after a change.
    mutable std::unique_ptr<Formatter> formatter_;
};
