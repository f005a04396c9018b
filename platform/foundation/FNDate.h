#pragma once

#include <compare>
#include <string>

// Seconds between 1970-01-01 and the reference date 2001-01-01, both UTC.
inline constexpr double kFNTimeIntervalSince1970 = 978307200.0;

// An absolute point in time, as seconds since the reference date 2001-01-01 00:00:00 UTC.
struct FNDate {
    double timeIntervalSinceReferenceDate = 0;

    static FNDate withTimeIntervalSince1970(double seconds) { return {seconds - kFNTimeIntervalSince1970}; }
    static FNDate distantPast() { return {-63114076800.0}; }
    static FNDate distantFuture() { return {63113904000.0}; }
    // The clock's current time (virtual in tests).
    static FNDate now();

    double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + kFNTimeIntervalSince1970; }
    double timeIntervalSinceDate(FNDate other) const
    {
        return timeIntervalSinceReferenceDate - other.timeIntervalSinceReferenceDate;
    }
    FNDate dateByAddingTimeInterval(double seconds) const { return {timeIntervalSinceReferenceDate + seconds}; }

    // ISO 8601 in UTC with whole seconds ("2026-12-21T13:46:08Z"), the property-list form.
    std::string iso8601String() const;
    // Parses the property-list form; false when the text is not one.
    static bool fromISO8601String(const std::string& text, FNDate& out);

    auto operator<=>(const FNDate&) const = default;
};
