#pragma once

#include "tunables/TNSRow.h"

#include <optional>

// A row where a number is typed as text, optionally limited to a range and rounded to a number
// of decimal places.
class TNSEditFloatRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<TNSEditFloatRow> rowWithTitleValueKeyPath(const std::string& title,
                                                                     const std::string& valueKeyPath);

    std::shared_ptr<TNSEditFloatRow> minValueMaxValue(double minValue, double maxValue);
    std::shared_ptr<TNSEditFloatRow> precision(int decimals);
    std::optional<double> minValue() const { return minValue_; }
    std::optional<double> maxValue() const { return maxValue_; }
    std::optional<int> decimals() const { return decimals_; }

    // As a person types a number: text that is not a finite number is refused.
    bool enterText(const std::string& text);
    bool setValue(const FNValue& value) override;

protected:
    std::string defaultDisplayedValue(const FNValue& value) const override;

private:
    std::optional<double> minValue_;
    std::optional<double> maxValue_;
    std::optional<int> decimals_;
};
