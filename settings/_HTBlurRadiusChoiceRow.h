#pragma once

#include "tunables/TNSChoiceRow.h"

// A choice among the blur radii of the wallpaper styles, by name.
class _HTBlurRadiusChoiceRow : public TNSChoiceRow {
public:
    using TNSChoiceRow::TNSChoiceRow;

    static std::shared_ptr<TNSChoiceRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);
};
