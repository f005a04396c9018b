/*
 * Builds a choice row over seven fixed blur radii, each paired with the title shown for it;
 * picking "Large", for example, stands for 30.
 */
#include "settings/_HTBlurRadiusChoiceRow.h"

std::shared_ptr<TNSChoiceRow> _HTBlurRadiusChoiceRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                               const std::string& valueKeyPath)
{
    return std::make_shared<_HTBlurRadiusChoiceRow>(title, valueKeyPath)
        ->possibleNumbersTitled({{0.0, "None"}, {10.0, "Small"}, {20.0, "Medium"}, {30.0, "Large"}, {60.0, "ExtraLarge"}, {90.0, "ExtraExtraLarge"}, {120.0, "ExtraExtraExtraLarge"}});
}
