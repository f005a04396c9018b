#pragma once

#include "tunables/TNSRow.h"

// A row that slides a number key between a minimum and a maximum; what it stores stays within
// them.
class TNSSliderRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<TNSSliderRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);

    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    std::shared_ptr<TNSSliderRow> minValueMaxValue(double minValue, double maxValue);

    // A number, moved into the range; anything else is refused.
    bool setValue(const FNValue& value) override;
    bool isEditable() const override { return true; }

protected:
    // The number within the range, for kinds that store it elsewhere.
    FNValue clampedValue(const FNValue& value) const;

private:
    double minValue_ = 0;
    double maxValue_ = 1;
};
