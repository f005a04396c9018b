/*
 * Keeps two parallel lists, values and titles, and ties the row's stored value to a position in
 * them. Reading, showing and setting a value all look it up with indexOfValue, and a setting is
 * stored through selectChoiceAtIndex.
 */
#include "tunables/TNSChoiceRow.h"

std::shared_ptr<TNSChoiceRow> TNSChoiceRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                     const std::string& valueKeyPath)
{
    return std::make_shared<TNSChoiceRow>(title, valueKeyPath);
}

std::shared_ptr<TNSChoiceRow> TNSChoiceRow::possibleValuesTitles(FNValue::Array values, std::vector<std::string> titles)
{
    possibleValues_ = std::move(values);
    possibleTitles_ = std::move(titles);
    // Returning the row lets calls be chained; shared_from_this needs the row to be owned by a
    // shared_ptr already, as the factory arranges.
    return std::static_pointer_cast<TNSChoiceRow>(shared_from_this());
}

std::shared_ptr<TNSChoiceRow>
TNSChoiceRow::possibleNumbersTitled(std::initializer_list<std::pair<double, const char*>> choices)
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (const auto& [value, title] : choices) {
        values.emplace_back(value);
        titles.emplace_back(title);
    }
    return possibleValuesTitles(std::move(values), std::move(titles));
}

std::optional<std::size_t> TNSChoiceRow::indexOfValue(const FNValue& value) const
{
    // The first match wins, so a duplicate value further down is never reported as selected.
    for (std::size_t index = 0; index < possibleValues_.size(); ++index) {
        const FNValue& possible = possibleValues_[index];
        // A float key holds its choice only to float precision (1.8 reads back as 1.79999995).
        if (possible.isNumber() && value.isNumber()
                ? possible.doubleValue() == value.doubleValue() ||
                      static_cast<float>(possible.doubleValue()) == static_cast<float>(value.doubleValue())
                : possible == value)
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> TNSChoiceRow::selectedIndex() const
{
    return indexOfValue(value());
}

bool TNSChoiceRow::selectChoiceAtIndex(std::size_t index)
{
    return index < possibleValues_.size() && storeValue(possibleValues_[index]);
}

bool TNSChoiceRow::setValue(const FNValue& value)
{
    auto index = indexOfValue(value);
    // The list's own entry is stored, not the value passed in: given 1.79999995 with 1.8 listed,
    // 1.8 is stored.
    return index && selectChoiceAtIndex(*index);
}

std::string TNSChoiceRow::titleAtIndex(std::size_t index) const
{
    // Only the title lookup is bounds-checked, so index must be valid for possibleValues_. The
    // call is qualified because the override would come back here for the same value without end.
    return index < possibleTitles_.size() ? possibleTitles_[index] : TNSRow::defaultDisplayedValue(possibleValues_[index]);
}

std::string TNSChoiceRow::defaultDisplayedValue(const FNValue& value) const
{
    auto index = indexOfValue(value);
    return index ? titleAtIndex(*index) : TNSRow::defaultDisplayedValue(value);
}
