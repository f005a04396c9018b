#include "iconmodel/HTCalendarApplicationIcon.h"

#include "HTIconShellTestCase.h"
#include "HTIconTestSupport.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNLocale.h"
#include "foundation/FNUserDefaults.h"
#include "car/HTAurigaIconImageView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/icons/HTClockApplicationIconImageView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "iconmodel/HTApplicationIconClass.h"
#include "iconmodel/HTClockApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTWeatherApplicationIcon.h"
#include "support/HTTestImages.h"
#include "toolkit/PWBitmapImage.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

// 2027-01-01, a Friday, at the New York local time given.
FNDate newYorkNewYear(int hour, int minute, int second)
{
    return FNDate::withTimeIntervalSince1970(1798761600.0 + 5 * 3600 + hour * 3600 + minute * 60 + second);
}

// Pixels of a picture that a reader sees as ink of one kind, cut to the box they fill.
struct HTInk {
    int width = 0;
    int height = 0;
    std::vector<bool> mask;
    int count() const { return int(std::count(mask.begin(), mask.end(), true)); }
};

bool isBlackInk(const GXColor& pixel)
{
    return pixel.alpha > 0.5 && std::max({pixel.red, pixel.green, pixel.blue}) < 0.45;
}

bool isRedInk(const GXColor& pixel)
{
    return pixel.alpha > 0.5 && pixel.red > 0.6 && pixel.green < 0.5 && pixel.blue < 0.5;
}

// The ink of a kind inside a band of rows (points).
HTInk inkOf(const GXImage& image, bool (*kind)(const GXColor&), double top = 0, double bottom = 1e9)
{
    const int firstRow = std::max(0, int(top * image.scale()));
    const int lastRow = std::min(image.pixelHeight(), int(bottom * image.scale()));
    int minX = image.pixelWidth(), minY = image.pixelHeight(), maxX = -1, maxY = -1;
    for (int y = firstRow; y < lastRow; ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (kind(image.pixelAt(x, y))) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    HTInk ink;
    if (maxX < 0)
        return ink;
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
            ink.mask.push_back(kind(image.pixelAt(x, y)));
    return ink;
}

// The share of ink pixels of either that the other has nowhere within a pixel, their boxes laid
// top-left on each other (so antialiasing at another sub-pixel offset does not count).
double inkDifference(const HTInk& a, const HTInk& b)
{
    auto at = [](const HTInk& ink, int x, int y) {
        return x >= 0 && y >= 0 && x < ink.width && y < ink.height && ink.mask[std::size_t(y * ink.width + x)];
    };
    auto near = [&](const HTInk& ink, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(ink, x + dx, y + dy))
                    return true;
        return false;
    };
    int differing = 0;
    for (int y = 0; y < std::max(a.height, b.height); ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x)
            differing += (at(a, x, y) && !near(b, x, y)) + (at(b, x, y) && !near(a, x, y));
    return double(differing) / std::max(1, a.count() + b.count());
}

// Which of the texts the ink reads as, set in any of the attributes: a reader's guess, by shape
// alone.
std::string readInk(const HTInk& ink, const std::vector<std::string>& texts,
                 const std::vector<GXTextAttributes>& variants, bool (*kind)(const GXColor&), double scale)
{
    std::string best;
    double bestDifference = 1e9;
    for (const GXTextAttributes& attributes : variants)
    for (const std::string& text : texts) {
        const GXTextLayout layout(text, attributes);
        const FNSize size = layout.sizeForWidth(0);
        GXContext context(FNSize{size.width + 4, size.height + 4}, scale);
        context.fill({1, 1, 1, 1});
        layout.drawInRect(context, FNRect::make(2, 2, size.width, size.height));
        const HTInk candidate = inkOf(*context.image(), kind);
        const double difference = inkDifference(ink, candidate);
        if (difference < bestDifference)
            best = text, bestDifference = difference;
    }
    return bestDifference < 0.15 ? best : "(unreadable)";
}

std::vector<std::string> dayNumbers()
{
    std::vector<std::string> days;
    for (int day = 1; day <= 31; ++day)
        days.push_back(std::to_string(day));
    return days;
}

const std::vector<std::string> kEnglishWeekdays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The day number on a calendar face, its ultra-light digits set at the size, read below the
// weekday's band.
std::string readDay(const GXImage& face, double size, double top)
{
    GXTextAttributes digits{GXFont::systemFont(size, GXFontWeight::UltraLight).withNumberSpacing(GXNumberSpacing::Proportional)};
    return readInk(inkOf(face, isBlackInk, top), dayNumbers(), {digits}, isBlackInk, face.scale());
}

// The red weekday on a calendar face, set at the size or, for a long name, tighter and smaller.
std::string readWeekday(const GXImage& face, const std::vector<std::string>& names, double size)
{
    std::vector<GXTextAttributes> sizes;
    for (double each = size; each >= size / 2; each -= 0.5)
        for (double kerning : {0.0, -0.1})
            sizes.push_back({GXFont::systemFont(each), {1, 59 / 255.0, 48 / 255.0, 1}, kerning});
    return readInk(inkOf(face, isRedInk), names, sizes, isRedInk, face.scale());
}

// The demo phone booted in New York on the virtual clock, unlocked, with the model's date icons.
class HTDateApplicationIconsTest : public HTIconShellTestCase {
protected:
    void SetUp() override
    {
        auto global = FNUserDefaults::globalDomain();
        global->setObjectForKey("America/New_York", "TimeZone");
        global->setObjectForKey("en_US", kFNGlobalPreferencesLocaleKey);
        ASSERT_TRUE(global->synchronize());
        clock_.clock().setNow(newYorkNewYear(23, 59, 50));
        bootToHomeScreen();
    }
    static std::shared_ptr<HTIcon> icon(const std::string& bundleIdentifier)
    {
        return HTIconController::sharedInstance()->model()->leafIconForIdentifier(bundleIdentifier);
    }
    static std::shared_ptr<HTCalendarApplicationIcon> calendar()
    {
        return std::dynamic_pointer_cast<HTCalendarApplicationIcon>(icon("com.varnel.calendar"));
    }
    // The calendar's home-screen face as a person sees it, kept under the name.
    static std::shared_ptr<GXImage> face(const std::string& name)
    {
        auto image = PWImageDisplayBitmap(calendar()->getIconImage(kHTIconImageFormatHomeScreen));
        EXPECT_NE(HTWriteTestImage(image, name), nullptr);
        return image;
    }
    static std::string dayOn(const GXImage& face) { return readDay(face, 39.5, 17); }
    static std::string weekdayOn(const GXImage& face, const std::vector<std::string>& names = kEnglishWeekdays)
    {
        return readWeekday(face, names, 11);
    }
    void changeLocale(const std::string& identifier)
    {
        auto global = FNUserDefaults::globalDomain();
        global->setObjectForKey(identifier, kFNGlobalPreferencesLocaleKey);
        ASSERT_TRUE(global->synchronize());
        FNNotificationCenter::defaultCenter()->postNotificationName(FNCurrentLocaleDidChangeNotification);
        advance(1.5);
        runUntilIdle();
    }
};

} // namespace

// The calendar shows today's day and weekday; five seconds after midnight it shows the next day's.
TEST_F(HTDateApplicationIconsTest, CalendarFollowsMidnight)
{
    ASSERT_NE(calendar(), nullptr);
    auto before = face("calendar-2027-01-01");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(dayOn(*before), "1");
    EXPECT_EQ(weekdayOn(*before), "Friday");
    EXPECT_EQ(weekdayOn(*before, {"Sunday", "Monday", "Tuesday"}), "(unreadable)") << "the reader guesses nothing";

    auto observer = std::make_shared<HTRecordingIconObserver>();
    calendar()->addObserver(observer);
    advance(12);
    runUntilIdle();
    EXPECT_EQ(observer->count("image"), 0u) << "nothing changes before midnight has passed";
    advance(5);
    runUntilIdle();
    EXPECT_EQ(observer->count("image"), 1u);
    auto after = face("calendar-2027-01-02");
    EXPECT_EQ(dayOn(*after), "2");
    EXPECT_EQ(weekdayOn(*after), "Saturday");
}

// The model makes each date-driven application's own icon class from its information.
TEST_F(HTDateApplicationIconsTest, ModelMakesTheIconClassTheInformationNames)
{
    EXPECT_NE(std::dynamic_pointer_cast<HTCalendarApplicationIcon>(icon("com.varnel.calendar")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HTClockApplicationIcon>(icon("com.varnel.clockapp")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<HTWeatherApplicationIcon>(icon("com.varnel.Daywise")), nullptr);
    auto notes = icon(kNotes);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->className(), "HTApplicationIcon");
    EXPECT_FALSE(HTApplicationIconClass::named("HTNoSuchIcon").has_value());
}

// A locale change redraws the face in the new language; Japan and Korea draw the weekday in black,
// and the day alone is drawn where the locale's pattern writes more around it ("d日").
TEST_F(HTDateApplicationIconsTest, CalendarFollowsTheLocale)
{
    changeLocale("de_DE");
    auto german = face("calendar-de");
    EXPECT_EQ(dayOn(*german), "1");
    EXPECT_EQ(weekdayOn(*german, {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}), "Freitag");

    changeLocale("ja_JP");
    auto japanese = face("calendar-ja");
    EXPECT_EQ(inkOf(*japanese, isRedInk).count(), 0) << "no red weekday";
    EXPECT_GT(inkOf(*japanese, isBlackInk, 0, 17).count(), 0) << "a black weekday";
    EXPECT_EQ(dayOn(*japanese), "1");

    struct Case {
        const char* locale;
        bool black;
    };
    for (const Case& c : {Case{"ja_JP", true}, Case{"ko_KR", true}, Case{"en_US", false}, Case{"zh_CN", false}, Case{"ja", false}})
        EXPECT_EQ(HTCalendarApplicationIcon::isBlackDayOfWeekRequiredForLocale(*FNLocale::localeWithLocaleIdentifier(c.locale)), c.black)
            << c.locale;
}

// A clock set by the user (a significant time change) redraws the face for the new date.
TEST_F(HTDateApplicationIconsTest, CalendarFollowsASignificantTimeChange)
{
    clock_.clock().setNow(newYorkNewYear(24 * 13, 10, 0)); // 14 January, a Thursday
    runUntilIdle();
    advance(0.2);
    runUntilIdle();
    auto moved = face("calendar-2027-01-14");
    EXPECT_EQ(dayOn(*moved), "14");
    EXPECT_EQ(weekdayOn(*moved), "Thursday");
}

// An override date redraws at once and holds through midnight; clearing it goes back to the real
// date and follows midnight again.
TEST_F(HTDateApplicationIconsTest, OverrideDatePinsTheCalendar)
{
    auto controller = HTDateTimeController::sharedInstance();
    controller->setOverrideDate(newYorkNewYear(24 * 30, 12, 0)); // 31 January, a Sunday
    EXPECT_FALSE(calendar()->isListeningForSignificantTimeChangesForTesting());
    auto pinned = face("calendar-override-2027-01-31");
    EXPECT_EQ(dayOn(*pinned), "31");
    EXPECT_EQ(weekdayOn(*pinned), "Sunday");

    advance(20); // past the real midnight
    runUntilIdle();
    EXPECT_EQ(dayOn(*face("calendar-override-after-midnight")), "31");

    controller->setOverrideDate(std::nullopt);
    EXPECT_TRUE(calendar()->isListeningForSignificantTimeChangesForTesting());
    EXPECT_EQ(dayOn(*face("calendar-override-cleared")), "2");
    advance(24 * 3600);
    runUntilIdle();
    EXPECT_EQ(dayOn(*face("calendar-2027-01-03")), "3");
}

// An icon made while an override is set starts pinned, not listening for time changes.
TEST_F(HTDateApplicationIconsTest, IconMadeUnderAnOverrideStartsPinned)
{
    HTDateTimeController::sharedInstance()->setOverrideDate(newYorkNewYear(24 * 3, 12, 0));
    auto application = calendar()->application();
    auto made = HTCalendarApplicationIcon::withApplication(application);
    EXPECT_FALSE(made->isListeningForSignificantTimeChangesForTesting());
    EXPECT_EQ(dayOn(*PWImageDisplayBitmap(made->getIconImage(kHTIconImageFormatHomeScreen))), "4");
}

// The weather icon draws its artwork anew on a locale change; the clock is shown by the live clock
// view everywhere unless live icons are turned off.
TEST_F(HTDateApplicationIconsTest, WeatherReloadsAndClockChoosesItsView)
{
    auto weather = icon("com.varnel.Daywise");
    auto first = weather->getIconImage(kHTIconImageFormatHomeScreen);
    auto observer = std::make_shared<HTRecordingIconObserver>();
    weather->addObserver(observer);
    changeLocale("fr_FR");
    EXPECT_EQ(observer->events, (std::vector<std::string>{"image", "accessories"}));
    EXPECT_NE(weather->getIconImage(kHTIconImageFormatHomeScreen), first) << "the cache was purged";

    auto clock = icon("com.varnel.clockapp");
    const std::type_index live(typeid(HTClockApplicationIconImageView));
    for (int location : {HTIconLocationHomeScreen, HTIconLocationCarDisplay, HTIconLocationDock})
        EXPECT_EQ(clock->iconImageViewClassForLocation(location).type, live) << location;
    FNUserDefaults::standardUserDefaults()->setObjectForKey(true, "HTDisableLiveIcons");
    runUntilIdle();
    EXPECT_EQ(clock->iconImageViewClassForLocation(HTIconLocationCarDisplay).type, std::type_index(typeid(HTAurigaIconImageView)));
    EXPECT_EQ(clock->iconImageViewClassForLocation(HTIconLocationHomeScreen).type, std::type_index(typeid(HTIconImageView)));
}

// The demo tablet's home-screen icons are phone-sized, so its face takes the phone's sizes and
// nothing is cut off.
class HTTabletCalendarIconTest : public HTShellTestCase {
protected:
    HTTabletCalendarIconTest() : HTShellTestCase("demo-tablet") {}
};

TEST_F(HTTabletCalendarIconTest, LargeTabletFace)
{
    auto global = FNUserDefaults::globalDomain();
    global->setObjectForKey("America/New_York", "TimeZone");
    global->setObjectForKey("en_US", kFNGlobalPreferencesLocaleKey);
    ASSERT_TRUE(global->synchronize());
    clock_.clock().setNow(newYorkNewYear(24 * 20, 9, 0)); // 21 January, a Thursday
    boot();
    auto calendar = std::dynamic_pointer_cast<HTCalendarApplicationIcon>(
        HTIconController::sharedInstance()->model()->leafIconForIdentifier("com.varnel.calendar"));
    ASSERT_NE(calendar, nullptr);
    auto face = PWImageDisplayBitmap(calendar->getIconImage(kHTIconImageFormatHomeScreen));
    ASSERT_NE(HTWriteTestImage(face, "calendar-tablet-2027-01-21"), nullptr);
    EXPECT_EQ(readDay(*face, 39.5, 17), "21");
    EXPECT_EQ(readWeekday(*face, kEnglishWeekdays, 11), "Thursday");
}
