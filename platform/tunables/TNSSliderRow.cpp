#include "tunables/TNSSliderRow.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TNSSliderRow> TNSSliderRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                     const std::string& valueKeyPath)
{
    return std::make_shared<TNSSliderRow>(title, valueKeyPath);
}

std::shared_ptr<TNSSliderRow> TNSSliderRow::minValueMaxValue(double minValue, double maxValue)
{
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    return std::static_pointer_cast<TNSSliderRow>(shared_from_this());
}

FNValue TNSSliderRow::clampedValue(const FNValue& value) const
{
    if (!value.isNumber() || std::isnan(value.doubleValue()))
        return FNValue();
    return std::clamp(value.doubleValue(), minValue_, maxValue_);
}

bool TNSSliderRow::setValue(const FNValue& value)
{
    const FNValue clamped = clampedValue(value);
    return !clamped.isNull() && storeValue(clamped);
}
