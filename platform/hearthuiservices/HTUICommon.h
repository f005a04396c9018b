#pragma once

#include "foundation/FNGeometry.h"

#include <memory>

class FNUserDefaults;

// The user-interface services' own settings domain.
inline constexpr const char* kHTUIServicesDefaultsDomain = "com.varnel.hearthuiservices";
// How richly the interface draws: a number, below 100 for the low level. Full quality unless set.
inline constexpr const char* kHTUIGraphicsQualityKey = "GraphicsQuality";

// The graphics-quality levels callers choose between: blurs, vibrancy and shadows at full
// quality, plain fills at the lowest.
inline constexpr int kHTUIGraphicsQualityLowest = 10;
inline constexpr int kHTUIGraphicsQualityFull = 100;

// Sets up the user-interface services for the process: registers their defaults (full graphics
// quality). Every call after the first does nothing; readers of these settings call it
// themselves, so the order of start-up cannot change what they read.
void HTUICommonInitialize();
// The one store of the services' settings, made by HTUICommonInitialize.
std::shared_ptr<FNUserDefaults> HTUIServicesDefaults();

// kHTUIGraphicsQualityLowest when the setting asks for less than full quality, else
// kHTUIGraphicsQualityFull; a setting that is not a number reads as full quality.
int HTUIGraphicsQuality();

// Whether two floats are equal within the single-precision epsilon, relative to their size.
bool HTFloatEqualsFloat(double a, double b);

// The width of a narrow side application in the split screen: one width for the whole device
// family.
double HTLayoutDefaultSideLayoutElementWidth();
// Whether the device lays an application out beside another (split screen).
bool HTLayoutSupportsSideLayoutRole();
// The size a phone-only application's launch images are made at on a tablet.
FNSize HTPhoneOnPadFallbackLaunchSize();
// The value rounded (floored, ceiled) to the main screen's pixel grid.
double HTFloatRoundForMainScreenScale(double value);
double HTFloatFloorForMainScreenScale(double value);
double HTFloatCeilForMainScreenScale(double value);

// Where a response to a bulletin came from: a banner, the notification list or the car display.
inline constexpr const char* HTBulletinResponseOriginBanner = "HTBulletinResponseOriginBanner";
inline constexpr const char* HTBulletinResponseOriginList = "HTBulletinResponseOriginList";
inline constexpr const char* HTBulletinResponseOriginAuriga = "HTBulletinResponseOriginAuriga";
