#pragma once

#include "tunables/TNSChoiceRow.h"

// A choice among the wallpaper styles the wallpaper subsystem draws (13 is not offered).
class _HTWallpaperStyleChoiceRow : public TNSChoiceRow {
public:
    using TNSChoiceRow::TNSChoiceRow;

    static std::shared_ptr<TNSChoiceRow> rowWithTitleValueKeyPath(const std::string& title, const std::string& valueKeyPath);
};
