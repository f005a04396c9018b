#include "settings/HTHomeButtonSettings.h"

#include "settings/HTHomeButtonTimingSettings.h"
#include "settings/HTSettingsRows.h"
#include "toolkit/_PWSettingsGroup.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSRowAction.h"
#include "tunables/TNSRowTemplate.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSwitchRow.h"

#include <algorithm>

HTHomeButtonSettings::HTHomeButtonSettings()
{
    declareKey("doubleTapOnMenuDown", _PWSettingsKeyType::Bool);
    declareKey("useDynamicTapTiming", _PWSettingsKeyType::Bool);
    declareGroup<HTHomeButtonTimingSettings>("tapTimingGroup");
}

void HTHomeButtonSettings::setDefaultValues()
{
    setDoubleTapOnMenuDown(true);
    setUseDynamicTapTiming(false);
    auto group = tapTimingGroup();
    for (const auto& [duration, delay] : {std::pair{100.0, 0.3}, {0.12, 0.15}, {0.1, 0.12}, {0.085, 0.11}})
        group->addSettings(HTHomeButtonTimingSettings::createWithDurationDelay(duration, delay));
}

std::shared_ptr<_PWSettingsGroup> HTHomeButtonSettings::tapTimingGroup() const
{
    return groupForKey("tapTimingGroup");
}

std::optional<double> HTHomeButtonSettings::tapDelayForPressDuration(double pressDuration) const
{
    std::vector<std::shared_ptr<HTHomeButtonTimingSettings>> points;
    for (const auto& member : tapTimingGroup()->settings())
        if (auto point = std::dynamic_pointer_cast<HTHomeButtonTimingSettings>(member))
            points.push_back(point);
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a->tapDuration() < b->tapDuration(); });
    for (const auto& point : points)
        if (point->tapDuration() >= pressDuration)
            return point->delay();
    return std::nullopt;
}

std::shared_ptr<TNSModule> HTHomeButtonSettings::settingsControllerModule()
{
    auto points = TNSRowTemplate::rowTemplateWithValueKeyPathTitleKeyPathGroupKeyPath(
        "tapTimingGroup.@#", "tapTimingGroup.@#.displayName", "tapTimingGroup",
        [](const std::string& title, const std::string& childKeyPath) -> std::shared_ptr<TNSRow> {
            return TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(title, childKeyPath,
                                                                          &HTHomeButtonTimingSettings::settingsControllerModule);
        });
    auto add = TNSButtonRow::rowWithTitleAction(
        "Add Timing", TNSRowAction::actionWithHandler([](TNSRow&, const std::shared_ptr<_PWSettings>& settings) {
            auto group = settings ? settings->groupForKey("tapTimingGroup") : nullptr;
            if (!group)
                return false;
            group->addSettings(group->newSettings());
            return true;
        }));
    return TNSModule::moduleWithTitleContents(
        "Settings",
        {HTSettingsRows::section({}, {TNSSwitchRow::rowWithTitleValueKeyPath("Double tap on menu down", "doubleTapOnMenuDown"),
                                      TNSSwitchRow::rowWithTitleValueKeyPath("Dynamic Tap Timing", "useDynamicTapTiming")}),
         TNSModule::section(TNSSection::sectionWithRowsTitleCondition(
             {points, add}, "Tap Timing Control Points", TNSPredicate::predicateWithText("useDynamicTapTiming == YES"))),
         HTSettingsRows::restoreDefaultsSection()});
}
