#pragma once

#include "foundation/FNValue.h"

#include <memory>
#include <string>

class FNQueue;

// Where an icon is shown; the image format and name an icon gives depend on it. 0 is no
// particular place (descriptions, sorting), 8 the name as an alert gives it.
enum HTIconLocation : int {
    HTIconLocationNone = 0,
    HTIconLocationHomeScreen = 1,
    HTIconLocationCarDisplay = 2,
    HTIconLocationDock = 3,
    HTIconLocationSwitcherCardTitle = 4,
    HTIconLocationIconSwitcher = 5,
    HTIconLocationIconSwitcherAlternate = 6,
    HTIconLocationFolder = 7,
    HTIconLocationAlert = 8,
};

// Application-icon image formats: 14 of them (0 to 13); 2 is the home screen's, 8 the car display's.
inline constexpr int kHTIconImageFormatCount = 14;
inline constexpr int kHTIconImageFormatHomeScreen = 2;
inline constexpr int kHTIconImageFormatCarDisplay = 8;

bool HTIconLocationIsCarDisplay(int location);
// The serial queue icon images are made on in the background, made on first use.
std::shared_ptr<FNQueue> HTIconGenerationSerialQueue();
// The scale a format is drawn at: the car screen's for 8 and 9, the main screen's otherwise.
double HTScaleForIconImageFormat(int format);
// The main screen's scale, also before the shell cached it.
double HTIconMainScreenScale();
bool HTIconIsTabletDevice();
// The number in the current locale's decimal style.
std::string HTIconFormattedDecimalString(double number);
// The shell's text for the key (string table "Hearth"); the key itself when the table lacks it.
std::string HTIconLocalizedShellString(const std::string& key);
