#pragma once

#include "foundation/FNDate.h"

#include <memory>

class FNLocale;
class FNTimeZone;

// The period of the day a date falls in, by the locale's rules (the day-period data of the
// locale library, found for the locale or the nearest language it names; a locale it does not
// cover follows the plain periods), on a Gregorian calendar: 0 morning, 1 late morning,
// 2 afternoon, 3 late afternoon, 4 evening, 5 late evening, 6 night, 7 late night, 8 noon,
// 9 midnight (noon and midnight only in locales that name them, for their first minute).
int FNDayPeriodForDate(FNDate date, const std::shared_ptr<FNLocale>& locale, const std::shared_ptr<FNTimeZone>& timeZone);
