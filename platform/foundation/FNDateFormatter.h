#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNLocale.h"
#include "foundation/FNObject.h"
#include "foundation/FNTimeZone.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class FNDateFormatterStyle { None = 0, Short = 1, Medium = 2, Long = 3, Full = 4 };

// Turns dates into text and back for a locale and a time zone, either by date and time styles
// or by an ICU pattern ("yyyy-MM-dd HH:mm"). Setting a style replaces a pattern and the reverse.
class FNDateFormatter : public FNObject {
public:
    // The current locale and the system time zone until set, no styles and no pattern.
    FNDateFormatter();
    ~FNDateFormatter() override;

    std::shared_ptr<FNLocale> locale() const;
    void setLocale(std::shared_ptr<FNLocale> locale);
    std::shared_ptr<FNTimeZone> timeZone() const;
    void setTimeZone(std::shared_ptr<FNTimeZone> timeZone);

    // The pattern in use, also when styles made it.
    std::string dateFormat() const;
    void setDateFormat(const std::string& pattern);
    // The locale's own pattern for the fields of a template ("jm" gives "h:mm a" in en_US).
    void setLocalizedDateFormatFromTemplate(const std::string& formatTemplate);
    static std::string dateFormatFromTemplate(const std::string& formatTemplate, const FNLocale& locale);

    FNDateFormatterStyle dateStyle() const;
    void setDateStyle(FNDateFormatterStyle style);
    FNDateFormatterStyle timeStyle() const;
    void setTimeStyle(FNDateFormatterStyle style);

    // The locale's weekday names as they stand alone (not inside a date), Sunday first.
    std::vector<std::string> standaloneWeekdaySymbols() const;

    std::string stringFromDate(FNDate date) const;
    // Nothing unless the whole text matches the format.
    std::optional<FNDate> dateFromString(const std::string& text) const;

private:
    struct Formatter;
    // The ICU formatter for the current settings, made on first use after a change.
    Formatter& formatter() const;
    void setStyle(FNDateFormatterStyle& field, FNDateFormatterStyle style);
    void settingsChanged();

    mutable std::mutex mutex_;
    std::shared_ptr<FNLocale> locale_;
    std::shared_ptr<FNTimeZone> timeZone_;
    std::string pattern_;
    bool usesStyles_ = false;
    FNDateFormatterStyle dateStyle_ = FNDateFormatterStyle::None;
    FNDateFormatterStyle timeStyle_ = FNDateFormatterStyle::None;
    mutable std::unique_ptr<Formatter> formatter_;
};
