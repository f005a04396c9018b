/*
 * Builds a choice row over ten fixed saturation factors and their titles. "None" is 1.0, which
 * leaves colours unchanged, while 0.0 takes all colour out.
 */
#include "settings/_HTSaturationDeltaChoiceRow.h"

std::shared_ptr<TNSChoiceRow> _HTSaturationDeltaChoiceRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                                    const std::string& valueKeyPath)
{
    return std::make_shared<_HTSaturationDeltaChoiceRow>(title, valueKeyPath)
        ->possibleNumbersTitled({{0.0, "Desaturate"}, {0.7, "DesaturateLight"}, {1.0, "None"}, {1.2, "ExtraLight"}, {1.3, "Light"}, {1.4, "MediumLight"}, {1.5, "Medium"}, {1.6, "MediumStrong"}, {1.8, "Strong"}, {2.0, "ExtraStrong"}});
}
