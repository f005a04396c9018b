#include "settings/HTSettingsRows.h"

#include "tunables/TNSButtonRow.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSRestoreDefaultSettingsRowAction.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"

namespace HTSettingsRows {

std::shared_ptr<TNSChoiceRow> choice(const std::string& title, const std::string& keyPath,
                                     std::initializer_list<std::pair<FNValue, const char*>> choices)
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (const auto& [value, choiceTitle] : choices) {
        values.push_back(value);
        titles.emplace_back(choiceTitle);
    }
    return TNSChoiceRow::rowWithTitleValueKeyPath(title, keyPath)->possibleValuesTitles(std::move(values), std::move(titles));
}

std::shared_ptr<TNSSliderRow> slider(const std::string& title, const std::string& keyPath, double minValue,
                                     double maxValue)
{
    return TNSSliderRow::rowWithTitleValueKeyPath(title, keyPath)->minValueMaxValue(minValue, maxValue);
}

TNSModule::Entry section(const std::string& title, std::vector<std::shared_ptr<TNSRow>> rows)
{
    return TNSModule::section(TNSSection::sectionWithRowsTitle(std::move(rows), title));
}

TNSModule::Entry restoreDefaultsSection()
{
    return section({}, {TNSButtonRow::rowWithTitleAction("Restore Defaults",
                                                         TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath({}))});
}

} // namespace HTSettingsRows
