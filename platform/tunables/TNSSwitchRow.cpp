#include "tunables/TNSSwitchRow.h"

std::shared_ptr<TNSSwitchRow> TNSSwitchRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                     const std::string& valueKeyPath)
{
    return std::make_shared<TNSSwitchRow>(title, valueKeyPath);
}

bool TNSSwitchRow::setValue(const FNValue& value)
{
    return value.isNumber() && TNSRow::setValue(value.boolValue());
}

std::string TNSSwitchRow::defaultDisplayedValue(const FNValue& value) const
{
    return value.boolValue() ? "On" : "Off";
}
