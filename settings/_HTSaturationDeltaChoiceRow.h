#pragma once

#include "tunables/TNSChoiceRow.h"

// A choice among the saturation factors of the wallpaper styles, by name.
class _HTSaturationDeltaChoiceRow : public TNSChoiceRow {
public:
    using TNSChoiceRow::TNSChoiceRow;

    static std::shared_ptr<TNSChoiceRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);
};
