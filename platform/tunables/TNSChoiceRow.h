#pragma once

#include "tunables/TNSRow.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// A row whose key takes one of a list of values, each shown by its title.
class TNSChoiceRow : public TNSRow {
public:
    using TNSRow::TNSRow;

    static std::shared_ptr<TNSChoiceRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);

    // The values and their titles, in the same order (a missing title shows the value).
    std::shared_ptr<TNSChoiceRow> possibleValuesTitles(FNValue::Array values, std::vector<std::string> titles);
    // The same for numbers, each with its title.
    std::shared_ptr<TNSChoiceRow> possibleNumbersTitled(std::initializer_list<std::pair<double, const char*>> choices);
    const FNValue::Array& possibleValues() const { return possibleValues_; }
    const std::vector<std::string>& possibleTitles() const { return possibleTitles_; }

    // The index of the current value among the possible ones (numbers compare by amount).
    std::optional<std::size_t> selectedIndex() const;
    // As a person picks a choice; false for an index out of the list.
    bool selectChoiceAtIndex(std::size_t index);
    // Only one of the possible values is taken.
    bool setValue(const FNValue& value) override;

protected:
    std::string defaultDisplayedValue(const FNValue& value) const override;

private:
    std::optional<std::size_t> indexOfValue(const FNValue& value) const;
    std::string titleAtIndex(std::size_t index) const;

    FNValue::Array possibleValues_;
    std::vector<std::string> possibleTitles_;
};
