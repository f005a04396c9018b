/*
 * Turns typed text or a given number into the value to store. Text is parsed by enterText and
 * passed to setValue, which limits and then rounds it before storing; display uses the same number
 * of decimals.
 */
#include "tunables/TNSEditFloatRow.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::shared_ptr<TNSEditFloatRow> TNSEditFloatRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                           const std::string& valueKeyPath)
{
    return std::make_shared<TNSEditFloatRow>(title, valueKeyPath);
}

std::shared_ptr<TNSEditFloatRow> TNSEditFloatRow::minValueMaxValue(double minValue, double maxValue)
{
    // Bounds given in the wrong order are swapped, as std::clamp needs low before high.
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    return std::static_pointer_cast<TNSEditFloatRow>(shared_from_this());
}

std::shared_ptr<TNSEditFloatRow> TNSEditFloatRow::precision(int decimals)
{
    // A negative count becomes 0, which rounds to whole numbers.
    decimals_ = std::max(decimals, 0);
    return std::static_pointer_cast<TNSEditFloatRow>(shared_from_this());
}

bool TNSEditFloatRow::enterText(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    while (end && *end == ' ')
        ++end;
    // Trailing spaces were skipped, so "2.5 " passes while "2.5 kg" leaves text over and is
    // refused. strtod also accepts "inf" and "nan", hence the finite check.
    if (end == start || *end != '\0' || !std::isfinite(number))
        return false;
    return setValue(number);
}

bool TNSEditFloatRow::setValue(const FNValue& value)
{
    if (!value.isNumber() || !std::isfinite(value.doubleValue()))
        return false;
    double number = value.doubleValue();
    // Both bounds are set together, so testing one is enough.
    if (minValue_)
        number = std::clamp(number, *minValue_, *maxValue_);
    if (decimals_) {
        const double scale = std::pow(10.0, *decimals_);
        // With 2 decimals, 1.257 becomes 125.7, then 126, then 1.26.
        number = std::round(number * scale) / scale;
    }
    return storeValue(number);
}

std::string TNSEditFloatRow::defaultDisplayedValue(const FNValue& value) const
{
    if (!value.isNumber())
        return TNSRow::defaultDisplayedValue(value);
    return decimals_ ? FNFormat("%.*f", *decimals_, value.doubleValue()) : FNFormat("%g", value.doubleValue());
}
