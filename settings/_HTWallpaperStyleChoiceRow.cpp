/*
 * Builds a choice row whose values are wallpaper style numbers, taken from the positions of the
 * titles in one table. Null entries are left out of both lists, which therefore stay the same
 * length.
 */
#include "settings/_HTWallpaperStyleChoiceRow.h"

#include <iterator>

namespace {

// The position is the style number that the row offers, so the order must not change and the null
// at 13 must stay. Without it "Dark (Tinted Blur)" would become 13 instead of 14, and each later
// style would shift too.
constexpr const char* kTitles[] = {
    "Normal", "Hidden", "Black", "Blur", "UltraLight (Blur only)", "SemiLight (Blur only)",
    "FlatSemiLight (Blur only)", "Light (Blur only)", "Dark (Blur only)", "UltraLight (Tinted Blur)",
    "SemiLight (Tinted Blur)", "FlatSemiLight (Tinted Blur)", "Light (Tinted Blur)", nullptr, "Dark (Tinted Blur)",
    "UltraLight (Tint only)", "SemiLight (Tint only)", "FlatSemiLight (Tint only)", "Light (Tint only)",
    "Dark (Tint only)", "Background Light (Blur only)", "Background Light (Tinted Blur)",
    "Background Light (Tint only)", "Foreground Light (Blur only)", "Foreground Light (Tinted Blur)",
    "Foreground Light (Tint only)", "Switcher Background Light (Blur only)",
    "Switcher Background Light (Tinted Blur)", "Switcher Background Light (Tint only)",
    "Switcher Foreground Light (Blur only)", "Switcher Foreground Light (Tinted Blur)",
    "Switcher Foreground Light (Tint only)",
};

} // namespace

std::shared_ptr<TNSChoiceRow> _HTWallpaperStyleChoiceRow::rowWithTitleValueKeyPath(const std::string& title,
                                                                                   const std::string& valueKeyPath)
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (std::int64_t style = 0; style < std::int64_t(std::size(kTitles)); ++style)
        if (kTitles[style]) {
            values.emplace_back(style);
            titles.emplace_back(kTitles[style]);
        }
    return std::make_shared<_HTWallpaperStyleChoiceRow>(title, valueKeyPath)->possibleValuesTitles(std::move(values), std::move(titles));
}
