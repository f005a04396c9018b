#include "settings/_HTBlurRadiusChoiceRow.h"

#include <utility>

namespace {

constexpr std::pair<double, const char*> kChoices[] = {{0.0, "None"}, {10.0, "Small"}, {20.0, "Medium"}, {30.0, "Large"}, {60.0, "ExtraLarge"}, {90.0, "ExtraExtraLarge"}, {120.0, "ExtraExtraExtraLarge"}};

} // namespace

std::shared_ptr<TNSChoiceRow> _HTBlurRadiusChoiceRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                  const std::string& valueKeyPath)
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (const auto& [value, choiceTitle] : kChoices) {
        values.emplace_back(value);
        titles.emplace_back(choiceTitle);
    }
    return std::make_shared<_HTBlurRadiusChoiceRow>(title, valueKeyPath)->possibleValuesTitles(std::move(values), std::move(titles));
}
