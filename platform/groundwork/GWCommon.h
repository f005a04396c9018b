#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// Tolerant comparisons of coordinates, durations and angles: two values are equal when they
// differ by at most one part in a million of the larger (and by 1e-6 at least), so the rounding
// of float and double arithmetic does not decide a comparison. NaN equals nothing.
bool GWFloatEqualToFloat(double a, double b);
bool GWFloatIsZero(double value);
bool GWFloatLessThanFloat(double a, double b); // less, and not equal
bool GWFloatGreaterThanFloat(double a, double b); // greater, and not equal
bool GWFloatLessThanOrEqualToFloat(double a, double b);
bool GWFloatGreaterThanOrEqualToFloat(double a, double b);

// Both present and equal (isEqual), or both absent.
bool GWEqualObjects(const FNObject* a, const FNObject* b);
template <typename T, typename U> bool GWEqualObjects(const std::shared_ptr<T>& a, const std::shared_ptr<U>& b)
{
    return GWEqualObjects(static_cast<const FNObject*>(a.get()), static_cast<const FNObject*>(b.get()));
}

// "YES" or "NO".
const char* GWStringFromBOOL(bool value);

// A duration as "HH:MM:SS" (hours are not wrapped at a day); fractions are dropped, negative and
// NaN durations read as zero.
std::string GWFormattedTimeFromSeconds(double seconds);

// Whether a debugger is attached to this process.
// Seconds from now (the foundation's clock) to the start of the next minute.
double GWTimeUntilNextClockMinute();

bool GWIsBeingDebugged();
// Makes GWIsBeingDebugged answer the given value; std::nullopt brings back the real answer.
void GWSetIsBeingDebuggedForTesting(std::optional<bool> answer);
