/*
 * Draws today's weekday and day number over the calendar's artwork and asks for a new image when
 * the date or locale changes. Both image getters pass their base image through one compositing
 * step, which leaves formats other than home screen and car display untouched. The drawing takes
 * its measures from the face width and its date from the date-time controller. While that
 * controller has an override date the icon does not listen for significant time changes; the
 * override observer switches the listening on and off.
 */
#include "iconmodel/HTCalendarApplicationIcon.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "core/HTNotifications.h"
#include "device/HTDateTimeController.h"
#include "applications/HTApplication.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>

namespace {

enum class CalendarFaceSize { Phone, SmallTablet, LargeTablet };

// The face's size class: a phone's 60-point icon, a small tablet's 76 or a large tablet's 83.5.
// It follows the face drawn into, so a device whose home-screen icons are phone-sized draws the
// phone's face instead of cutting the large tablet's digits off.
CalendarFaceSize calendarFaceSize(double faceWidth)
{
    if (faceWidth >= 83)
        return CalendarFaceSize::LargeTablet;
    return faceWidth >= 76 ? CalendarFaceSize::SmallTablet : CalendarFaceSize::Phone;
}

// One quantity of the face for phone, small tablet and large tablet.
double calendarFaceMetric(double faceWidth, double phone, double smallTablet, double largeTablet)
{
    switch (calendarFaceSize(faceWidth)) {
    case CalendarFaceSize::Phone:
        return phone;
    case CalendarFaceSize::SmallTablet:
        return smallTablet;
    case CalendarFaceSize::LargeTablet:
        return largeTablet;
    }
    return phone;
}

// The day number's font for a face of the width (the one face stands for the light style).
GXFont calendarNumberFont(double faceWidth)
{
    return GXFont::systemFont(calendarFaceMetric(faceWidth, 39.5, 49.5, 53.0), GXFontWeight::UltraLight)
        .withNumberSpacing(GXNumberSpacing::Proportional);
}

double calendarScreenScale()
{
    // Callers divide by the scale to get the size of a device pixel, so a scale of zero or less is
    // replaced by 1.
    const double scale = PWScreen::mainScreen()->scale();
    return scale > 0 ? scale : 1;
}

// The locale's pattern for the day alone, without what it writes around the day ("d日" gives "d").
std::string calendarDayFormat(const FNLocale& locale)
{
    // Keeps the span from the first to the last 'd': "dd." has them at 0 and 1, giving length 2
    // and "dd". A pattern without a 'd' gives an empty format.
    const std::string pattern = FNDateFormatter::dateFormatFromTemplate("d", locale);
    const std::size_t first = pattern.find('d');
    if (first == std::string::npos)
        return {};
    return pattern.substr(first, pattern.rfind('d') - first + 1);
}

GXColor calendarGXColor(const std::shared_ptr<PWColor>& color)
{
    // A colour that cannot be converted falls back to opaque black, so the text still shows.
    return PWColorToGXColor(color).value_or(GXColor{0, 0, 0, 1});
}

} // namespace

std::shared_ptr<HTCalendarApplicationIcon> HTCalendarApplicationIcon::withApplication(
    const std::shared_ptr<HTApplication>& application)
{
    auto icon = _makeWithApplication<HTCalendarApplicationIcon>(application);
    const std::shared_ptr<HTDateTimeController> controller = HTDateTimeController::sharedInstance();
    controller->addObserver(icon);
    // With an override already set, the observer method is called by hand with no previous date,
    // as if the override had just begun. It then finds no observation to drop and only reloads the
    // image.
    if (controller->overrideDate())
        icon->controllerDidChangeOverrideDateFromDate(*controller, std::nullopt);
    else
        icon->_startListeningForSignificantTimeChanges();
    return icon;
}

HTCalendarApplicationIcon::~HTCalendarApplicationIcon()
{
    // Asks for the controller only if it exists, so destroying an icon does not create one. The
    // raw pointer is used because no shared pointer to this object can be had in its destructor.
    if (std::shared_ptr<HTDateTimeController> controller = HTDateTimeController::sharedInstanceIfExists())
        controller->removeObserver(this);
}

void HTCalendarApplicationIcon::controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                                        const std::optional<FNDate>& previousOverrideDate)
{
    const bool hasOverride = controller.overrideDate().has_value();
    // Only the start or end of an override changes the listening. Going from one override date to
    // another touches neither branch and just redraws.
    if (hasOverride && !previousOverrideDate)
        _stopListeningForSignificantTimeChanges();
    else if (!hasOverride && previousOverrideDate)
        _startListeningForSignificantTimeChanges();
    reloadIconImage();
}

void HTCalendarApplicationIcon::_startListeningForSignificantTimeChanges()
{
    // The icon holds the observation, so the block keeps only a weak pointer and does not extend
    // the icon's life.
    std::weak_ptr<HTCalendarApplicationIcon> weakSelf =
        std::static_pointer_cast<HTCalendarApplicationIcon>(sharedIcon());
    significantTimeObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTSignificantTimeChangedNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock())
                self->reloadIconImage();
        });
}

void HTCalendarApplicationIcon::_stopListeningForSignificantTimeChanges()
{
    significantTimeObservation_.reset();
}

void HTCalendarApplicationIcon::localeChanged()
{
    reloadIconImage();
    HTApplicationIcon::localeChanged();
}

std::shared_ptr<PWImage> HTCalendarApplicationIcon::generateIconImage(int format)
{
    // The qualified call reaches the base class's version; an unqualified one would come back here
    // and recurse without end.
    return _compositedIconImageForFormatWithBaseImageProvider(
        format, [this, format] { return HTApplicationIcon::generateIconImage(format); });
}

std::shared_ptr<PWImage> HTCalendarApplicationIcon::getUnmaskedIconImage(int format)
{
    return _compositedIconImageForFormatWithBaseImageProvider(
        format, [this, format] { return HTApplicationIcon::getUnmaskedIconImage(format); });
}

const std::set<std::string>& HTCalendarApplicationIcon::countriesRequiringBlackDayOfWeek()
{
    static const std::set<std::string> countries = {"JP", "KR"};
    return countries;
}

bool HTCalendarApplicationIcon::isBlackDayOfWeekRequiredForLocale(const FNLocale& locale)
{
    return countriesRequiringBlackDayOfWeek().count(locale.countryCode()) > 0;
}

std::shared_ptr<PWColor> HTCalendarApplicationIcon::colorForDayOfWeek() const
{
    return isBlackDayOfWeekRequiredForLocale(*FNLocale::currentLocale()) ? PWColor::blackColor()
                                                                          : PWColor::systemRedColor();
}

std::shared_ptr<PWFont> HTCalendarApplicationIcon::numberFont() const
{
    // Sized for the default home-screen icon, whereas the drawing code picks its font from the
    // width it is given.
    return std::make_shared<PWFont>(calendarNumberFont(HTIconView::defaultIconImageSize().width));
}

std::shared_ptr<PWImage> HTCalendarApplicationIcon::_compositedIconImageForFormatWithBaseImageProvider(
    int format, const std::function<std::shared_ptr<PWImage>()>& baseImageProvider)
{
    // The base image is made for every format, and formats without a calendar face return it as it
    // is.
    const std::shared_ptr<PWImage> base = baseImageProvider();
    if (format != kHTIconImageFormatHomeScreen && format != kHTIconImageFormatCarDisplay)
        return base;
    // Without a base image the face is still drawn, at the format's own size and the screen's
    // scale.
    const FNSize size = base ? base->size() : HTIconImageSizeForFormat(format);
    const double scale = base ? base->scale() : calendarScreenScale();
    if (format == kHTIconImageFormatHomeScreen)
        return memoryMappedIconImageOfSizeScaleWithDrawing(size, scale, [&](HTFBitmapContext& context) {
            _drawIconIntoCurrentContextWithImageSizeIconBase(context, size, base);
        });
    // The car's icon shows the home screen's face scaled to its size, over its own base image.
    const FNSize face = HTIconView::defaultIconImageSize();
    return memoryMappedIconImageOfSizeScaleWithDrawing(size, scale, [&](HTFBitmapContext& context) {
        GXContext& graphics = context.graphics();
        if (const std::shared_ptr<GXImage> baseBitmap = PWImageDisplayBitmap(base))
            graphics.drawImage(*baseBitmap, FNRect{{0, 0}, size}, GXBlendMode::Copy);
        // An empty face would make the scale below divide by zero, so the image is left with the
        // base artwork alone.
        if (face.width < 1 || face.height < 1)
            return;
        graphics.save();
        // Lets the drawing code work in home-screen points: a 60-point face on a 90-point image is
        // scaled by 1.5, text and margins alike.
        graphics.concatTransform(FNAffineTransform::scale(size.width / face.width, size.height / face.height));
        // No base is passed because the artwork was drawn above at full size; drawing it again
        // would put the home screen's scaling on it.
        _drawIconIntoCurrentContextWithImageSizeIconBase(context, face, nullptr);
        graphics.restore();
    });
}

void HTCalendarApplicationIcon::_drawIconIntoCurrentContextWithImageSizeIconBase(
    HTFBitmapContext& context, FNSize size, const std::shared_ptr<PWImage>& base) const
{
    GXContext& graphics = context.graphics();
    const double width = size.width;
    const double devicePixel = 1 / calendarScreenScale();
    if (const std::shared_ptr<GXImage> baseBitmap = PWImageDisplayBitmap(base))
        graphics.drawImage(*baseBitmap, FNRect{{0, 0}, size}, GXBlendMode::Copy);

    const std::shared_ptr<FNLocale> locale = FNLocale::currentLocale();
    FNDateFormatter formatter;
    formatter.setLocale(locale);
    // Read from the controller and not the system clock, so that an override date shows on the
    // face.
    const FNDate today = HTDateTimeController::sharedInstance()->currentDate();

    // The day number, centred, with the digits whose shapes look off-centre nudged by a pixel.
    formatter.setDateFormat(calendarDayFormat(*locale));
    const std::string day = formatter.stringFromDate(today);
    const GXFont dayFont = calendarNumberFont(width);
    const GXTextLayout dayLayout(day, GXTextAttributes{dayFont, GXColor{0, 0, 0, 1}});
    const FNSize daySize = dayLayout.sizeForWidth(0);
    // Rounded up to a whole point: a 35-point number on a 60-point face gives 12.5, so it starts
    // at 13. The nudge that follows is one device pixel, 0.5 points on a 2x screen.
    double dayX = std::ceil((width - daySize.width) / 2);
    if (day == "21" || day == "31")
        dayX += devicePixel;
    else if (day == "4" || day == "14")
        dayX -= devicePixel;
    // The sums are baselines measured from the top, 50, 62 and 68 points. Taking off the ascender
    // turns the baseline into the top edge that drawInRect needs.
    const double dayTop = calendarFaceMetric(width, 33.5 + 16.5, 42 + 20, 45 + 23) - dayFont.ascender();
    dayLayout.drawInRect(graphics, FNRect{{dayX, dayTop}, daySize});

    // The weekday: full unless the longest name of the locale would not fit at a smaller size.
    const GXFont weekdayFont = GXFont::systemFont(calendarFaceMetric(width, 11.0, 13.5, 14.5));
    const double measuringScale = calendarFaceMetric(width, 0.75, 0.75, 0.86);
    const double margin = calendarFaceMetric(width, 12, 12, 16);
    GXFont measuringFont = weekdayFont;
    measuringFont.pointSize *= measuringScale;
    double widestName = 0;
    // All weekday names are measured, not just today's, so the face keeps to one form, full or
    // short, through the week. On a 60-point phone face the short form is chosen once a name is
    // wider than 48 points at 8.25-point size (11 × 0.75).
    for (const std::string& name : formatter.standaloneWeekdaySymbols())
        widestName = std::max(widestName, GXTextLayout(name, GXTextAttributes{measuringFont, {}, -0.2}).sizeForWidth(0).width);
    formatter.setDateFormat(widestName + margin > width ? "ccc" : "cccc");
    const std::string weekday = formatter.stringFromDate(today);

    GXTextAttributes weekdayAttributes{weekdayFont, calendarGXColor(colorForDayOfWeek())};
    weekdayAttributes.lineBreak = GXLineBreak::TruncateTail;
    const double available = width - margin;
    // Measured without kerning first; the letters are drawn closer only when the name does not
    // fit, and the shrinking below then starts from the tightened width.
    if (GXTextLayout(weekday, GXTextAttributes{weekdayFont}).sizeForWidth(0).width > available)
        weekdayAttributes.kerning = -0.1;

    // Too wide a name shrinks to at most half its size, on the pixel grid, then truncates.
    const double labelHeight = calendarFaceMetric(width, 16.5, 20.0, 23.0);
    const double naturalWidth = GXTextLayout(weekday, weekdayAttributes).sizeForWidth(0).width;
    const double factor = naturalWidth > available ? std::max(0.5, available / naturalWidth) : 1.0;
    // Rounding down keeps the name from growing past the room worked out for it. With 64 points of
    // text in 48 the factor is 0.75, so 11 points become 8.25, and then 8 on a 2x screen.
    weekdayAttributes.font.pointSize = std::floor(weekdayFont.pointSize * factor / devicePixel) * devicePixel;

    // The box ends where the label height says, so the weekday's line stands clear above the digits
    // of the one face (whose tops rise past the label height).
    const GXTextLayout weekdayLayout(weekday, weekdayAttributes);
    // Taken from the font after shrinking, so a smaller name gets a shorter box with the same
    // bottom edge, 16.5 points down on a phone.
    const double lineHeight = weekdayAttributes.font.lineHeight();
    const FNRect box = FNRect::make(calendarFaceMetric(width, 6.0, 6.0, 8.0), labelHeight - lineHeight, available, lineHeight);
    // Rounded up to a whole pixel so that a lost fraction does not truncate a name that fits, but
    // held to the available width.
    const double drawnWidth =
        std::min(std::ceil(weekdayLayout.sizeForWidth(available).width / devicePixel) * devicePixel, available);
    // Centres the name in the box: 40 points of text in the phone's 48 start at 6 + 4 = 10.
    weekdayLayout.drawInRect(graphics, FNRect::make(box.minX() + (available - drawnWidth) / 2, box.minY(),
                                                    drawnWidth, box.height()));
}
