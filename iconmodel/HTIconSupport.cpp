/*
 * Answers small questions for icon code about screens, the device and localised text, and hands
 * out one shared queue. Where a screen, device class or bundle is absent, the functions give a
 * usable default instead of failing.
 */
#include "iconmodel/HTIconSupport.h"

#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNumberFormatter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWScreen.h"

#include <mutex>

bool HTIconLocationIsCarDisplay(int location)
{
    return location == HTIconLocationCarDisplay;
}

std::shared_ptr<FNQueue> HTIconGenerationSerialQueue()
{
    // Callers are on the main thread; the queue lives for the process.
    static const std::shared_ptr<FNQueue> queue = FNQueue::serial("HTIconGenerationSerialQueue");
    return queue;
}

double HTIconMainScreenScale()
{
    // The cached scale counts only when it is above 0; until then the main screen is asked, and
    // with no screen the scale is 1.0.
    if (const float cached = HTScreenScale(); cached > 0)
        return cached;
    const std::shared_ptr<PWScreen> screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1.0;
}

double HTScaleForIconImageFormat(int format)
{
    // With no car screen, formats 8 and 9 fall through to the main screen's scale, just as format
    // 2 does.
    if (format == 8 || format == 9) {
        if (const std::shared_ptr<PWScreen> car = PWScreen::_carScreen())
            return car->scale();
    }
    return HTIconMainScreenScale();
}

bool HTIconIsTabletDevice()
{
    const std::optional<std::string> deviceClass = HTPlatformController::sharedInstance()->deviceClass();
    return deviceClass && *deviceClass == "tablet";
}

std::string HTIconFormattedDecimalString(double number)
{
    static FNProcessWide<FNNumberFormatter> formatter;
    return formatter.get()->stringFromNumber(number);
}

std::string HTIconLocalizedShellString(const std::string& key)
{
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "Hearth") : key;
}
