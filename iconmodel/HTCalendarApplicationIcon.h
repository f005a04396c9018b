#pragma once

#include "device/HTDateTimeOverrideObserver.h"
#include "foundation/FNGeometry.h"
#include "iconmodel/HTApplicationIcon.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class FNLocale;
class FNNotificationObservation;
class HTFBitmapContext;
class PWColor;
class PWFont;

// The calendar application's icon: today's weekday and day number drawn over the application's
// artwork on the home screen. Today is the date-time controller's date, so an override pins it;
// without one the face is drawn anew at midnight and on any other significant time change, and on
// a locale change.
class HTCalendarApplicationIcon : public HTApplicationIcon, public HTDateTimeOverrideObserver {
public:
    using HTApplicationIcon::HTApplicationIcon;
    // Registers with the date-time controller once the icon is shared.
    static std::shared_ptr<HTCalendarApplicationIcon> withApplication(const std::shared_ptr<HTApplication>& application);
    ~HTCalendarApplicationIcon() override;

    // HTDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                 const std::optional<FNDate>& previousOverrideDate) override;

    void localeChanged() override;
    std::shared_ptr<PWImage> generateIconImage(int format) override;
    std::shared_ptr<PWImage> getUnmaskedIconImage(int format) override;

    static const std::set<std::string>& countriesRequiringBlackDayOfWeek();
    static bool isBlackDayOfWeekRequiredForLocale(const FNLocale& locale);
    std::shared_ptr<PWColor> colorForDayOfWeek() const;
    std::shared_ptr<PWFont> numberFont() const;

    bool isListeningForSignificantTimeChangesForTesting() const { return significantTimeObservation_ != nullptr; }

private:
    void _startListeningForSignificantTimeChanges();
    void _stopListeningForSignificantTimeChanges();
    std::shared_ptr<PWImage> _compositedIconImageForFormatWithBaseImageProvider(
        int format, const std::function<std::shared_ptr<PWImage>()>& baseImageProvider);
    void _drawIconIntoCurrentContextWithImageSizeIconBase(HTFBitmapContext& context, FNSize size,
                                                          const std::shared_ptr<PWImage>& base) const;

    std::shared_ptr<FNNotificationObservation> significantTimeObservation_;
};
